// Address ids stay unique, and the book's IdGen holds exactly the ids of the addresses that exist,
// through every way addresses come and go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "model_fixture.h"

using namespace model_test;

namespace {

// Walks AddressKeys in order and skips keys with no address, so a person without addresses gives
// an empty list.
std::vector<const Address*> addressesOf(const impl::Person& person)
{
    std::vector<const Address*> result;
    for (std::uint16_t key : impl::Person::AddressKeys) {
        if (auto* address = person.addressOf(key))
            result.push_back(address);
    }
    return result;
}

// Every address of the book and of the given outside copies has an id of its own, the IdGen
// holds each of them and nothing else.
void expectIdsAccountedFor(const impl::Book& book, const std::vector<std::shared_ptr<impl::Person>>& outside = {})
{
    std::vector<const Address*> all;
    for (Person* person : book.persons()) {
        // Each of the book's persons is taken to be an impl::Person; any other type would make the
        // reference cast throw std::bad_cast.
        for (auto* address : addressesOf(dynamic_cast<impl::Person&>(*person)))
            all.push_back(address);
    }
    for (const auto& person : outside) {
        for (auto* address : addressesOf(*person))
            all.push_back(address);
    }
    // A duplicate id fails the insert. Once n distinct ids are all in use, an IdGen size of n
    // proves it holds no others.
    std::set<std::uint16_t> ids;
    for (auto* address : all) {
        EXPECT_TRUE(ids.insert(address->id()).second) << "id " << address->id() << " held twice";
        EXPECT_TRUE(book.idGen()->inUse(address->id())) << "id " << address->id() << " not in the IdGen";
    }
    EXPECT_EQ(book.idGen()->size(), all.size()) << "the IdGen holds ids of addresses that are gone";
}

// Maps each name (key 0) to the id of its fax address; persons without a fax are left out, and a
// repeated name keeps the last id.
std::map<std::wstring, std::uint16_t> faxIdsByName(const impl::Book& book)
{
    std::map<std::wstring, std::uint16_t> ids;
    for (Person* person : book.persons()) {
        if (auto address = person->address(100))
            ids[person->get(0)] = address->id();
    }
    return ids;
}

}  // namespace

TEST(AddressIds, StayUniqueThroughCloneDiscardEmptyRemoveClearAndReload)
{
    // The process id keeps parallel runs of the suite out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("zab-model-ids-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto book = impl::Book::create(false, false, L"Book", (folder / "ids.zab").wstring());
    auto a = addPerson(*book, L"A", L"0101", L"a@example.com");
    auto b = addPerson(*book, L"B", L"0102");
    auto c = addPerson(*book, L"C", L"", L"c@example.com");
    auto group = addGroup(*book, L"Sales");
    group->addMember(fax(*a), 200);
    group->addMember(fax(*b), 0);
    expectIdsAccountedFor(*book);

    // A clone draws fresh ids, so its addresses are counted as outside the book; once it is
    // dropped, those ids must be free again.
    auto copy = std::static_pointer_cast<impl::Person>(a->clone());
    expectIdsAccountedFor(*book, {copy});
    copy.reset();
    expectIdsAccountedFor(*book);

    // Emptying A's mail through setAll drops that address, and its id has to leave the IdGen.
    ASSERT_TRUE(a->setAll(PersonValues().add(200, L"")));
    expectIdsAccountedFor(*book);
    EXPECT_EQ(a->set(300, L"not an address"), 1) << "a refused new address gives its id back at once";
    expectIdsAccountedFor(*book);

    // Removing B and then dropping the last reference must release B's fax id exactly once.
    book->removePerson(b.get());
    b.reset();
    expectIdsAccountedFor(*book);

    const auto saved = faxIdsByName(*book);
    // The saved file fixes the ids that the reload below must bring back.
    ASSERT_EQ(book->save(), file::Ok);
    // A copy made before the reload takes the id the file gives A's fax number.
    auto earlier = std::static_pointer_cast<impl::Person>(a->clone());
    earlier->replaceAddressId(100, saved.at(L"A"));
    a.reset();
    c.reset();
    group.reset();

    // Reloading rebuilds the persons from the file, and A's fax claims the stored id that the
    // earlier copy also holds.
    ASSERT_EQ(book->load(), file::Ok);
    EXPECT_EQ(faxIdsByName(*book), saved) << "stored ids come back";
    expectIdsAccountedFor(*book);
    earlier.reset();  // its id now belongs to the reloaded address: not given back
    EXPECT_TRUE(book->idGen()->inUse(saved.at(L"A")));
    expectIdsAccountedFor(*book);

    // A new address added after the reload must draw an id that none of the reloaded addresses
    // holds.
    auto d = addPerson(*book, L"D", L"0104");
    expectIdsAccountedFor(*book);
    auto* loadedGroup = dynamic_cast<impl::Group*>(book->groups()[0]);
    // B was removed before saving, so only A's fax remains in the reloaded group, still under its
    // stored id.
    EXPECT_EQ(memberIds(*loadedGroup), (std::vector<std::uint16_t>{saved.at(L"A")}));

    // clear empties both the book and the IdGen, and D's address is no longer counted.
    book->clear();
    expectIdsAccountedFor(*book);
    d.reset();  // cleared ids are not given back twice
    expectIdsAccountedFor(*book);
    std::filesystem::remove_all(folder);
}

TEST(AddressIds, WhenEveryIdIsTakenNoAddressCanBeMade)
{
    auto book = makeBook();
    // The counter is 32 bits wide, so it can reach DrawableIds without wrapping, and every
    // drawable id from 0 up is reserved.
    for (std::uint32_t id = 0; id < IdGen::DrawableIds; ++id)
        book->idGen()->reserve(static_cast<std::uint16_t>(id));
    auto person = book->newPerson();
    // A name needs no id, so it is accepted while no id is free; the fax number then fails with 6.
    ASSERT_EQ(person->set(0, L"Taro"), 0);
    EXPECT_EQ(person->set(100, L"0312"), 6);
    FieldErrors errors;
    EXPECT_FALSE(person->setAll(PersonValues().add(100, L"0312"), &errors));
    // The failed draw for key 100 is listed first, then key 100 again together with 200 and 300 as
    // missing, because no address came into being.
    EXPECT_EQ(errors, (FieldErrors{{100, 6}, {100, 2}, {200, 2}, {300, 2}}));

    // Freeing one id lets the next draw find exactly that one, so the new fax takes id 123.
    book->idGen()->release(123);
    EXPECT_EQ(person->set(100, L"0312"), 0);
    EXPECT_EQ(person->address(100)->id(), 123);
}

TEST(AddressIds, ACopyKeptAcrossAClearTakesAFreshIdWhenItJoinsTheBook)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"A", L"0101");
    auto copy = std::static_pointer_cast<impl::Person>(person->clone());
    const auto copyId = fax(*copy)->id();
    book->clear();

    auto other = makePerson(*book, PersonValues().add(0, L"B").add(100, L"0102"));
    // B now holds the id the copy still carries, though the clear has already taken that id from
    // the copy.
    other->replaceAddressId(100, copyId);  // as a file read after the clear could do
    ASSERT_TRUE(book->addPerson(other));
    // Joining the book, the copy finds its id held by B and moves to a fresh one, while B keeps
    // the stored id.
    ASSERT_TRUE(book->addPerson(copy));
    EXPECT_NE(fax(*copy)->id(), copyId);
    EXPECT_EQ(fax(*other)->id(), copyId);
    expectIdsAccountedFor(*book);
}
