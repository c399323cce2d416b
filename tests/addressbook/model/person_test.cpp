/*
 * Tests destinations (impl::Person): their defaults, the verdict code each set returns, and setAll
 * with and without an error list. setAll is checked to list every problem in key order and to
 * change nothing when refused. Other tests cover clone and assign and how stored ids are taken
 * over through replaceAddressId. fullForm builds the full key order a form hands over, and a
 * parameterized suite runs setAll cases against it, one named test per case.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "model_fixture.h"

using namespace model_test;

namespace {

// Empty texts by default, with device use off and line type g3, so a case only names the fields it
// changes.
struct Form {
    std::wstring name{}, fax{}, mail{}, ip{}, device{}, useDevice = L"off", lineType = L"g3";
};

// Every key in the order the dialogs and importers hand a destination over.
PersonValues fullForm(const Form& f, bool withPhonetics = true)
{
    PersonValues values;
    values.add(0, f.name);
    if (withPhonetics)
        values.add(1, L"");
    values.add(2, L"");
    if (withPhonetics)
        values.add(3, L"");
    values.add(4, L"");
    if (withPhonetics)
        values.add(5, L"");
    values.add(101, f.lineType).add(201, L"off").add(301, L"h323").add(401, f.useDevice);
    values.add(100, f.fax).add(200, f.mail).add(300, f.ip).add(400, f.device);
    return values;
}

}  // namespace

TEST(Person, NewDestinationHoldsTheDefaultsAndIsNotValid)
{
    auto book = makeBook();
    auto person = book->newPerson();
    // A new destination's table holds only the four settings with their defaults; every other key
    // reads as empty.
    EXPECT_EQ(person->table()->keys(), (std::vector<std::uint16_t>{101, 201, 301, 401}));
    EXPECT_EQ(person->get(101), L"g3");
    EXPECT_EQ(person->get(201), L"off");
    EXPECT_EQ(person->get(301), L"h323");
    EXPECT_EQ(person->get(401), L"off");
    for (std::uint16_t key : {0, 1, 2, 3, 4, 5, 100, 200, 300, 400})
        EXPECT_EQ(person->get(key), L"") << key;
    EXPECT_FALSE(person->isValid());
}

TEST(Person, SetAnswersTheVerdictOfEachKey)
{
    auto japanese = makeBook(false);
    auto person = japanese->newPerson();
    // Verdicts seen here: 2 for an empty name, 3 for a company reading with no company, 6 for an
    // unknown key. Setting the same value twice still gives 0.
    EXPECT_EQ(person->set(0, L""), 2);
    EXPECT_EQ(person->set(0, L"Taro"), 0);
    EXPECT_EQ(person->set(0, L"Taro"), 0);
    EXPECT_EQ(person->set(3, L"あくめ"), 3) << "a company reading needs a company";
    EXPECT_EQ(person->set(2, L"Acme"), 0);
    EXPECT_EQ(person->set(3, L"あくめ"), 0);
    EXPECT_EQ(person->set(999, L"x"), 6);

    auto other = makeBook(true);
    auto foreigner = other->newPerson();
    // A book made with nonJapanese true refuses the reading keys 1 and 5 with 6.
    EXPECT_EQ(foreigner->set(1, L"たろう"), 6);
    EXPECT_EQ(foreigner->set(5, L"様"), 6);
}

TEST(Person, AddressesNeedTheSettingTheyDependOn)
{
    auto book = makeBook();
    auto person = book->newPerson();
    ASSERT_EQ(person->set(101, L"g3"), 0);
    // 1 means the text broke the grammar; such a text creates no address.
    EXPECT_EQ(person->set(100, L"-0312"), 1);
    EXPECT_EQ(person->address(100), nullptr) << "a refused text makes no address";

    person->table()->store(101, L"");  // as a damaged file can leave it
    // 5 means the setting an address depends on is missing. Key 301 plays that role for key 300.
    EXPECT_EQ(person->set(100, L"0312"), 5);
    person->table()->store(301, L"");
    EXPECT_EQ(person->set(300, L"192.168.0.10"), 5);
    EXPECT_EQ(person->set(100, L""), 0) << "an empty fax number needs no line type";
}

// One setAll scenario: a readable label, the book mode, the values handed over, the expected
// result and the expected (key, verdict) list in order.
struct SetAllCase {
    const char* what;
    bool nonJapanese;
    PersonValues values;
    bool result;
    FieldErrors errors;
};

class PersonSetAll : public ::testing::TestWithParam<SetAllCase> {};

// ctest lists each case by what it tries rather than its bytes.
void PrintTo(const SetAllCase& c, std::ostream* os) { *os << c.what; }

TEST_P(PersonSetAll, ReportsEveryProblemInOrder)
{
    const SetAllCase& c = GetParam();
    auto book = makeBook(c.nonJapanese);
    auto person = book->newPerson();
    // The stale {9, 9} entry must disappear, which shows that setAll replaces the list rather than
    // appending to it.
    FieldErrors errors{{9, 9}};  // stale content is cleared
    EXPECT_EQ(person->setAll(c.values, &errors), c.result);
    EXPECT_EQ(errors, c.errors);
    // A new destination is not valid, so validity after the call shows whether anything was
    // committed.
    EXPECT_EQ(person->isValid(), c.result) << "a refused setAll leaves the destination as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonSetAll,
    ::testing::Values(
        SetAllCase{"name and fax", false, fullForm({.name = L"Taro", .fax = L"0123"}), true, {}},
        SetAllCase{"bad name and bad fax", false, fullForm({.name = L"", .fax = L"-0123"}), false, {{0, 2}, {100, 1}}},
        SetAllCase{"no address at all", false, fullForm({.name = L"Taro"}), false, {{100, 2}, {200, 2}, {300, 2}}},
        SetAllCase{"mail only: the keys tested before it are listed", false,
                   fullForm({.name = L"Taro", .mail = L"taro@example.com"}), true, {{100, 2}}},
        SetAllCase{"device in use but no device", false,
                   fullForm({.name = L"Taro", .fax = L"0123", .useDevice = L"on"}), false, {{400, 2}}},
        SetAllCase{"device only", false, fullForm({.name = L"Taro", .device = L"12", .useDevice = L"on"}), true, {}},
        SetAllCase{"phonetic keys outside Japanese mode", true, fullForm({.name = L"Taro", .fax = L"0123"}), true,
                   {{1, 6}, {3, 6}, {5, 6}}},
        SetAllCase{"fax checked against the new line type", false,
                   fullForm({.name = L"Taro", .fax = L"0312P12", .lineType = L"g4"}), false, {{100, 1}}},
        SetAllCase{"no address key given: completeness not judged", false, PersonValues().add(0, L"Taro"), false, {}}),
    [](const auto& info) {
        // "bad name and bad fax" becomes BadNameAndBadFax.
        std::string name;
        // Each run of letters and digits starts with an upper-case letter and everything else is
        // dropped, so "mail only: the keys tested before it are listed" becomes
        // MailOnlyTheKeysTestedBeforeItAreListed. The unsigned char casts keep isalnum and toupper
        // away from negative char values.
        bool upper = true;
        for (const char* ch = info.param.what; *ch; ++ch) {
            if (!std::isalnum(static_cast<unsigned char>(*ch))) {
                upper = true;
            } else {
                name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*ch))) : *ch;
                upper = false;
            }
        }
        return name;
    });

TEST(Person, SetAllWithoutAnErrorListStopsAtTheFirstFailure)
{
    auto book = makeBook();
    auto person = makePerson(*book, fullForm({.name = L"Taro", .fax = L"0123"}));
    // Both the empty name and the bad fax are refused, and neither reaches the stored values.
    EXPECT_FALSE(person->setAll(PersonValues().add(0, L"").add(100, L"-1")));
    EXPECT_EQ(person->get(0), L"Taro");
    EXPECT_EQ(person->get(100), L"0123");
}

TEST(Person, SetAllCommitsIntoTheSameAddressObjects)
{
    auto book = makeBook();
    auto person = makePerson(*book, fullForm({.name = L"Taro", .fax = L"0123", .mail = L"t@example.com"}));
    auto faxAddress = person->address(100);
    const auto faxId = faxAddress->id();

    // Committing reuses the existing fax Address object and its id. The empty mail removes that
    // address, and the new IP address is added.
    ASSERT_TRUE(person->setAll(fullForm({.name = L"Jiro", .fax = L"0456", .ip = L"10.0.0.1"})));
    EXPECT_EQ(person->address(100), faxAddress);
    EXPECT_EQ(faxAddress->id(), faxId);
    EXPECT_EQ(faxAddress->value(), L"0456");
    EXPECT_EQ(person->get(0), L"Jiro");
    EXPECT_EQ(person->address(200), nullptr);
    EXPECT_EQ(person->get(300), L"10.0.0.1");
    // Keys already present keep their place, and key 300, added in this commit, comes after them.
    EXPECT_EQ(person->keys(), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 101, 201, 301, 401, 100, 300}));
}

TEST(Person, CloneIsAnUnregisteredCopyWithAddressesOfItsOwn)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"Taro", L"0123", L"t@example.com");
    auto copy = std::static_pointer_cast<impl::Person>(person->clone());
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_EQ(copy->get(0), L"Taro");
    EXPECT_EQ(copy->get(200), L"t@example.com");
    EXPECT_NE(copy->address(100), person->address(100));
    // The copy draws ids of its own, and its addresses name the copy as owner.
    EXPECT_NE(copy->address(100)->id(), person->address(100)->id());
    EXPECT_EQ(copy->address(100)->owner().get(), copy.get());

    ASSERT_EQ(copy->set(0, L"Hanako"), 0);
    EXPECT_EQ(person->get(0), L"Taro") << "edits of a copy stay in the copy until assign";
    // Only the original's fax and mail are counted in the book; the copy's addresses are not.
    EXPECT_EQ(book->addresses().count(), 2u);
}

TEST(Person, AssignRefusesMissingAndInvalidSources)
{
    auto book = makeBook();
    auto person = makePerson(*book, fullForm({.name = L"Taro", .fax = L"0123"}));
    // Neither a null source nor an incomplete one changes the target.
    EXPECT_FALSE(person->assign(nullptr));
    auto invalid = book->newPerson();
    ASSERT_EQ(invalid->set(0, L"Nobody"), 0);  // no address: incomplete
    EXPECT_FALSE(person->assign(invalid));
    EXPECT_EQ(person->get(0), L"Taro");
    EXPECT_EQ(person->get(100), L"0123");
}

TEST(Person, ReplaceAddressIdTakesTheStoredIdAndFreesTheOldOne)
{
    auto book = makeBook();
    auto person = makePerson(*book, fullForm({.name = L"Taro", .fax = L"0123"}));
    auto& ids = *book->idGen();
    const auto old = person->address(100)->id();
    // Picks 7, or 8 when the current id is already 7, so the stored id always differs from the old
    // one.
    const auto stored = static_cast<std::uint16_t>(old == 7 ? 8 : 7);
    person->replaceAddressId(100, stored);
    EXPECT_EQ(person->address(100)->id(), stored);
    EXPECT_TRUE(ids.inUse(stored));
    EXPECT_FALSE(ids.inUse(old));
    // Key 300 has no address, so the call claims nothing and id 9 stays free.
    person->replaceAddressId(300, 9);  // no such address: nothing happens
    EXPECT_FALSE(ids.inUse(9));
}

TEST(Person, AStoredIdClaimedTwiceStaysWithTheLaterAddress)
{
    auto book = makeBook();
    auto first = makePerson(*book, fullForm({.name = L"A", .fax = L"0123", .mail = L"a@example.com"}));
    auto second = makePerson(*book, fullForm({.name = L"B", .fax = L"0456"}));
    // 40000 is claimed three times: by A's fax, by B's fax, then by A's mail after it gave up
    // 41000.
    first->replaceAddressId(100, 40000);
    first->replaceAddressId(200, 41000);
    second->replaceAddressId(100, 40000);
    first->replaceAddressId(200, 40000);  // also within one destination

    // The last claim wins, so A's mail ends with 40000 and the earlier holders move to other ids.
    // 41000 is freed and exactly three ids stay in use.
    EXPECT_EQ(first->address(200)->id(), 40000);
    const std::set<std::uint16_t> ids{first->address(100)->id(), first->address(200)->id(), second->address(100)->id()};
    EXPECT_EQ(ids.size(), 3u);
    for (auto id : ids)
        EXPECT_TRUE(book->idGen()->inUse(id)) << id;
    EXPECT_FALSE(book->idGen()->inUse(41000));
    EXPECT_EQ(book->idGen()->size(), 3u);
}

TEST(Person, MakingOneWithoutAContextIsRefused)
{
    try {
        // A null context makes the constructor throw, so FAIL is reached only if nothing is
        // thrown.
        impl::Person person(nullptr);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid argument : context is NULL.");
    }
}
