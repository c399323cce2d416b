/*
 * Tests a book's name, the destinations and groups it admits, and the address index it keeps over
 * admitted destinations, ordered by key. Admission, removal, clear and commits of registered
 * entries keep that index, the group member lists and the group context's pool in step. Removing a
 * destination therefore strips its plain and typed entries from every group. The modified flag is
 * set by book edits, and by the first change inside a registered entry until a load clears that
 * latch; it is cleared by load and by a successful save.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "addressbook/create_book.h"
#include "model_fixture.h"

using namespace model_test;

namespace {

// Copies the book's address range into a vector, so a whole index can be compared in one
// expectation.
std::vector<Address*> indexOf(const Book& book)
{
    auto range = book.addresses();
    return {range.begin(), range.end()};
}

// A fresh folder for the book files of one test.
std::filesystem::path scratchFolder()
{
    // The process id and the test name keep concurrent runs and different tests out of each
    // other's folders; remove_all first clears anything left from an earlier run.
    auto folder = std::filesystem::temp_directory_path() /
                  ("zab-model-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST(Book, SetNameOnlyChangesAndMarksForANewAcceptedName)
{
    auto book = impl::Book::create(false, false, L"", L"/nonexistent-folder/book.zab");
    struct Step {
        std::wstring text;
        Verdict verdict;
        std::wstring nameAfter;
        bool modifiedAfter;
    };
    // From an empty name, an empty text equal to it is accepted with 0 and leaves the flag clear,
    // while the same text is refused with 2 once the name is Book. Sixty-four characters pass and
    // sixty-five give 1; once set, the flag stays set through refusals.
    const Step steps[] = {
        {L"", 0, L"", false},                           // equals the current empty name
        {L"Book", 0, L"Book", true},
        {L"", 2, L"Book", true},
        {std::wstring(65, L'x'), 1, L"Book", true},
        {std::wstring(64, L'x'), 0, std::wstring(64, L'x'), true},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(book->setName(step.text), step.verdict) << std::string(step.text.begin(), step.text.end());
        EXPECT_EQ(book->name(), step.nameAfter);
        EXPECT_EQ(book->isModified(), step.modifiedAfter);
    }
}

TEST(Book, SettingTheCurrentNameLeavesTheBookUnmodified)
{
    auto book = makeBook();
    // makeBook's book is already named Book, so an equal name is accepted with 0 without marking
    // the book.
    EXPECT_EQ(book->setName(L"Book"), 0);
    EXPECT_FALSE(book->isModified());
}

TEST(Book, AdmitsOnlyValidDestinationsAndIndexesTheirAddressesInKeyOrder)
{
    auto book = makeBook();
    auto incomplete = book->newPerson();
    ASSERT_EQ(incomplete->set(0, L"Taro"), 0);
    // A destination holding only key 0 is refused, and neither it nor null changes the lists or
    // the flag.
    EXPECT_FALSE(book->addPerson(incomplete));
    EXPECT_FALSE(book->addPerson(nullptr));
    EXPECT_EQ(book->persons().count(), 0u);
    EXPECT_FALSE(book->isModified());

    auto mailFirst = book->newPerson();
    ASSERT_EQ(mailFirst->set(0, L"Taro"), 0);
    // Key 200 is set before 100, yet the index lists the address under 100 first.
    ASSERT_EQ(mailFirst->set(200, L"t@example.com"), 0);
    ASSERT_EQ(mailFirst->set(100, L"0312"), 0);
    ASSERT_TRUE(book->addPerson(mailFirst));
    EXPECT_TRUE(book->isModified());
    EXPECT_TRUE(mailFirst->isRegistered());
    EXPECT_EQ(indexOf(*book), (std::vector<Address*>{fax(*mailFirst), mailFirst->address(200).get()}));
    EXPECT_EQ(book->persons()[0], mailFirst.get());
}

TEST(Book, RefusesADestinationTwiceOrFromAnotherBook)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"Taro", L"0312");
    EXPECT_FALSE(book->addPerson(person));
    auto other = makeBook();
    auto stranger = makePerson(*other, PersonValues().add(0, L"Jiro").add(100, L"0456"));
    EXPECT_FALSE(book->addPerson(stranger));
    auto group = addGroup(*book, L"Sales");
    EXPECT_FALSE(book->addGroup(group));
    EXPECT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(book->groups().count(), 1u);
    EXPECT_EQ(book->addresses().count(), 1u);
}

TEST(Book, TheIndexFollowsAddressesGainedAndLostWhileRegistered)
{
    auto book = makeBook();
    auto a = addPerson(*book, L"A", L"0101");
    auto b = addPerson(*book, L"B", L"0102");
    // Through setAll the registered destination gains an address under 200, which the index takes
    // in at once, after both addresses under 100.
    ASSERT_TRUE(a->setAll(PersonValues().add(100, L"0101").add(200, L"a@example.com")));
    EXPECT_EQ(indexOf(*book), (std::vector<Address*>{fax(*a), fax(*b), a->address(200).get()}));
    // Setting 100 to empty drops only a's address under 100 from the index; setAll leaves the
    // unnamed key 200 alone.
    ASSERT_TRUE(a->setAll(PersonValues().add(100, L"")));
    EXPECT_EQ(indexOf(*book), (std::vector<Address*>{fax(*b), a->address(200).get()}));
}

TEST(Book, RemovingADestinationTakesItsAddressesOutOfEveryGroupAndTheIndex)
{
    auto book = makeBook();
    auto a = addPerson(*book, L"A", L"0101", L"a@example.com");
    auto b = addPerson(*book, L"B", L"0102");
    auto sales = addGroup(*book, L"Sales");
    auto support = addGroup(*book, L"Support");
    // Each group gets a's address plainly and under 200, a's second address and b's address, so
    // removal must find both plain and typed entries in both groups.
    for (auto& group : {sales, support}) {
        group->addMember(fax(*a), 0);
        group->addMember(fax(*a), 200);
        group->addMember(a->address(200).get(), 0);
        group->addMember(fax(*b), 0);
    }
    std::weak_ptr<impl::Person> gone = a;
    book->removePerson(a.get());
    a.reset();
    EXPECT_TRUE(gone.expired()) << "the book held the last owner";
    EXPECT_EQ(membersOf(*sales), (std::vector<Address*>{fax(*b)}));
    EXPECT_EQ(membersOf(*support), (std::vector<Address*>{fax(*b)}));
    EXPECT_EQ(indexOf(*book), (std::vector<Address*>{fax(*b)}));
    EXPECT_EQ(book->groupContext()->pool().size(), 0u);
    EXPECT_EQ(book->persons().count(), 1u);
}

TEST(Book, RemovingADestinationNeverAdmittedStillTakesItsAddressesOutOfTheGroups)
{
    auto book = makeBook();
    auto outsider = makePerson(*book, PersonValues().add(0, L"A").add(100, L"0101"));
    auto group = addGroup(*book, L"Sales");
    // A group accepts the address of a destination that was never added to the book, and
    // removePerson still clears it out.
    group->addMember(fax(*outsider), 0);
    book->removePerson(outsider.get());
    EXPECT_EQ(group->members().count(), 0u);
}

TEST(Book, CommittingAnEmptyFaxNumberTakesItOutOfEveryGroup)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"A", L"0101", L"a@example.com");
    auto group = addGroup(*book, L"Sales");
    group->addMember(fax(*person), 0);
    group->addMember(fax(*person), 300);
    group->addMember(person->address(200).get(), 0);

    // The empty value reaches the registered destination only through clone, set and assign. The
    // commit removes its address under 100 from the group, both plain and under 300, and from the
    // index, keeping the one under 200.
    auto copy = person->clone();
    ASSERT_EQ(copy->set(100, L""), 0);
    ASSERT_TRUE(person->assign(copy));
    EXPECT_EQ(membersOf(*group), (std::vector<Address*>{person->address(200).get()}));
    EXPECT_EQ(indexOf(*book), (std::vector<Address*>{person->address(200).get()}));
}

TEST(Book, NullRemovalsChangeNothing)
{
    auto book = makeBook();
    book->removeGroup(nullptr);
    book->removePerson(nullptr);
    EXPECT_FALSE(book->isModified());
}

TEST(Book, RemovingAGroupDropsItAndMarksTheBook)
{
    auto folder = scratchFolder();
    auto book = impl::Book::create(false, false, L"Book", (folder / "groups.zab").wstring());
    auto sales = addGroup(*book, L"Sales");
    auto support = addGroup(*book, L"Support");
    ASSERT_EQ(book->save(), file::Ok);
    // Saving first cleared the flag, so the mark here comes from the removal.
    book->removeGroup(sales.get());
    EXPECT_TRUE(book->isModified());
    ASSERT_EQ(book->groups().count(), 1u);
    EXPECT_EQ(book->groups()[0], support.get());
    // Verdict 4 for the remaining group's name shows that this group is still registered.
    EXPECT_EQ(book->newGroup()->set(1000, L"Support"), 4);
    std::filesystem::remove_all(folder);
}

TEST(Book, LoadAlwaysAndSaveOnlyOnSuccessLeaveTheBookUnmodified)
{
    auto book = makeBook();
    addGroup(*book, L"Sales");
    EXPECT_NE(book->save(), file::Ok);  // the folder does not exist
    EXPECT_TRUE(book->isModified());
    // A failed load still clears the flag, unlike the failed save above.
    EXPECT_EQ(book->load(), file::NotFound);
    EXPECT_FALSE(book->isModified());
}

TEST(Book, CreateBookTakesTheStoredName)
{
    auto folder = scratchFolder();
    const std::wstring path = (folder / "book.zab").wstring();
    // With no file at the path yet, createBook yields an empty name; once saved, a second
    // createBook on the same path reads the stored name.
    auto fresh = createBook(false, false, path);
    EXPECT_EQ(fresh->name(), L"");
    ASSERT_EQ(fresh->setName(L"Stored"), 0);
    ASSERT_EQ(fresh->save(), file::Ok);
    EXPECT_FALSE(fresh->isModified());
    EXPECT_EQ(createBook(false, false, path)->name(), L"Stored");
    std::filesystem::remove_all(folder);
}

namespace {

// One kind of change inside a registered destination or group.
struct Change {
    const char* what;
    void (*apply)(impl::Person& person, impl::Group& group);
};

// Each change is applied twice to the same entries and once more after a load, so it has to be
// repeatable; removing a member that was never added still counts as a change.
const Change changes[] = {
    {"commit a destination", [](impl::Person& p, impl::Group&) { ASSERT_TRUE(p.setAll(PersonValues().add(2, L"Acme"))); }},
    {"add a member", [](impl::Person& p, impl::Group& g) { ASSERT_TRUE(g.addMember(fax(p), 0)); }},
    {"remove a member", [](impl::Person& p, impl::Group& g) { g.removeMember(fax(p)); }},
    {"commit a group", [](impl::Person&, impl::Group& g) { ASSERT_TRUE(g.assign(g.clone())); }},
};

}  // namespace

TEST(Book, ChangesInsideRegisteredEntriesMarkTheBookOnceUntilItIsCleared)
{
    auto folder = scratchFolder();
    // Every change kind runs against a fresh book on the same file, so each starts from a saved,
    // unmodified state.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        auto book = impl::Book::create(false, false, L"Book", (folder / "latch.zab").wstring());
        auto person = addPerson(*book, L"A", L"0101");
        auto group = addGroup(*book, L"Sales");
        ASSERT_EQ(book->save(), file::Ok);

        change.apply(*person, *group);
        EXPECT_TRUE(book->isModified()) << "the first change";
        ASSERT_EQ(book->save(), file::Ok);
        // The save cleared the flag but not the latch, so this second change marks nothing.
        change.apply(*person, *group);
        EXPECT_FALSE(book->isModified()) << "the latch is set";

        ASSERT_EQ(book->load(), file::Ok);
        ASSERT_EQ(book->persons().count(), 1u);
        ASSERT_EQ(book->groups().count(), 1u);
        auto* loadedPerson = dynamic_cast<impl::Person*>(book->persons()[0]);
        auto* loadedGroup = dynamic_cast<impl::Group*>(book->groups()[0]);
        change.apply(*loadedPerson, *loadedGroup);
        EXPECT_TRUE(book->isModified()) << "load cleared the latch";
    }
    std::filesystem::remove_all(folder);
}

TEST(Book, ChangesToUnregisteredEntriesLeaveTheBookAlone)
{
    auto book = makeBook();
    auto folderless = makePerson(*book, PersonValues().add(0, L"A").add(100, L"0101"));
    auto group = book->newGroup();
    ASSERT_EQ(group->set(1000, L"Sales"), 0);
    // Neither the unadmitted destination nor the unadded group marks the book, and the index stays
    // empty.
    changes[0].apply(*folderless, *group);
    changes[1].apply(*folderless, *group);
    EXPECT_FALSE(book->isModified());
    EXPECT_EQ(book->addresses().count(), 0u);
}

TEST(Book, ClearEmptiesTheContentButKeepsNameAndFlag)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"A", L"0101");
    auto group = addGroup(*book, L"Sales");
    group->addMember(fax(*person), 200);
    book->clear();
    EXPECT_EQ(book->persons().count(), 0u);
    EXPECT_EQ(book->groups().count(), 0u);
    EXPECT_EQ(book->addresses().count(), 0u);
    EXPECT_EQ(book->groupContext()->pool().size(), 0u);
    EXPECT_EQ(book->idGen()->size(), 0u);
    EXPECT_EQ(book->name(), L"Book");
    // The flag was already set by the additions above, and clear leaves it set.
    EXPECT_TRUE(book->isModified());
    EXPECT_EQ(book->newGroup()->set(1000, L"Sales"), 0) << "the old group's name is free";

    // A destination still held from before belongs to no book: committing it touches nothing.
    EXPECT_FALSE(person->isRegistered());
    ASSERT_TRUE(person->setAll(PersonValues().add(200, L"a@example.com")));
    EXPECT_EQ(book->addresses().count(), 0u);
}

TEST(Book, RangesYieldTheListsInOrder)
{
    auto book = makeBook();
    auto a = addPerson(*book, L"A", L"0101");
    auto b = addPerson(*book, L"B", L"0102");
    auto c = addPerson(*book, L"C", L"0103");
    // Removing b from the middle shows the range follows the live list; iteration, count and
    // distance all agree on two.
    book->removePerson(b.get());
    std::vector<Person*> seen;
    for (Person* person : book->persons())
        seen.push_back(person);
    EXPECT_EQ(seen, (std::vector<Person*>{a.get(), c.get()}));
    auto range = book->persons();
    EXPECT_EQ(range.count(), 2u);
    EXPECT_EQ(std::distance(range.begin(), range.end()), 2);
}
