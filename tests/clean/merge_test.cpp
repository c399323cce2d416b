// Merging destinations into the one kept: fields, address kinds, group memberships, refusals.
#include "clean/merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "addressbook/address.h"
#include "clean_fixture.h"

namespace {

using namespace clean_test;

// (owner's name, address key, destination type) of a group's members, sorted.
std::vector<std::tuple<std::wstring, int, int>> members(const Group& group) {
    std::vector<std::tuple<std::wstring, int, int>> out;
    for (const Address* a : group.members()) {
        const auto owner = a->owner();
        // The owner's field 0 name, or "?" when the address has no owner, then the address key and
        // the type it is listed as.
        out.emplace_back(owner ? owner->get(0) : L"?", a->type(), a->destinationType());
    }
    // Sorting makes the comparison independent of the order in which the group lists its members.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Merge, EmptyPropertiesTakeTheFirstNonEmptyValueInTheOrderGiven) {
    const auto book = makeBook();
    auto* keep = add(*book, PersonValues().add(0, L"Anna Becker").add(4, L"Sales").add(100, L"0311"));
    auto* first = add(*book, PersonValues().add(0, L"anna becker").add(4, L"Buying").add(100, L"0399"));
    auto* second = add(*book, PersonValues().add(0, L"ANNA").add(1, L"\u3042\u3093\u306A").add(2, L"ACME").add(100, L"0388"));
    auto* third = add(*book, PersonValues().add(0, L"Anna B").add(2, L"Orvane").add(5, L"\u69D8").add(100, L"0377"));
    add(*book, L"Bob", L"0366");

    addressbook::FieldErrors errors;
    // The others are given as first, second, third, and each empty field of keep takes its value
    // from the first of them that has one.
    ASSERT_TRUE(clean::mergePersons(*book, *keep, {first, second, third}, &errors));
    const auto persons = personsOf(*book);
    ASSERT_EQ(persons.size(), 2u);
    // keep stays first in the book; the three others are removed and Bob remains.
    EXPECT_EQ(persons[0], keep);
    EXPECT_EQ(keep->get(0), L"Anna Becker");          // kept: not empty
    EXPECT_EQ(keep->get(4), L"Sales");
    EXPECT_EQ(keep->get(1), L"\u3042\u3093\u306A");   // first non-empty: second
    EXPECT_EQ(keep->get(2), L"ACME");                 // second before third, as given
    EXPECT_EQ(keep->get(5), L"\u69D8");
    EXPECT_EQ(keep->get(100), L"0311");
    EXPECT_EQ(persons[1]->get(0), L"Bob");

    // The order given decides, not the book's.
    const auto again = makeBook();
    auto* k = add(*again, L"K", L"0311");
    auto* a = add(*again, PersonValues().add(0, L"A").add(2, L"First in book").add(100, L"0322"));
    auto* b = add(*again, PersonValues().add(0, L"B").add(2, L"Last in book").add(100, L"0333"));
    // b is given before a, so b's field 2 wins even though a comes before b in the book.
    ASSERT_TRUE(clean::mergePersons(*again, *k, {b, a}));
    EXPECT_EQ(k->get(2), L"Last in book");
}

TEST(Merge, AnAddressKindKeepLacksComesFromTheFirstOtherThatHasItWithItsSetting) {
    const auto book = makeBook();
    auto* keep = add(*book, PersonValues().add(0, L"Anna").add(101, L"g3_2").add(200, L"anna@example.com"));
    auto* noFax = add(*book, PersonValues().add(0, L"anna").add(200, L"other@example.com").add(201, L"on"));
    auto* fax = add(*book, PersonValues().add(0, L"ANNA").add(101, L"g4").add(100, L"0311"));
    auto* laterFax = add(*book, PersonValues().add(0, L"A").add(100, L"0322").add(400, L"7"));
    // Saved so the test can show later that keep's mail address is the same object, not a
    // replacement.
    const auto keptMail = keep->address(200);

    // noFax comes first but has no fax, so keep's fax comes from fax (0311) and not from laterFax.
    // Field 200 stays keep's own because keep already has a mail.
    ASSERT_TRUE(clean::mergePersons(*book, *keep, {noFax, fax, laterFax}));
    EXPECT_EQ(keep->get(100), L"0311");
    EXPECT_EQ(keep->get(101), L"g4");  // the line type the number was stored with
    EXPECT_EQ(keep->get(200), L"anna@example.com");
    EXPECT_EQ(keep->get(201), L"off");  // keep's own mail keeps its own flag
    EXPECT_EQ(keep->get(400), L"7");
    EXPECT_EQ(keep->get(401), L"off");  // how keep is reached stays its own choice
    EXPECT_EQ(keep->address(200), keptMail);  // same object, same id
    EXPECT_EQ(book->persons().count(), 1u);
}

TEST(Merge, GroupMembershipsMoveToKeepsAddressOfTheSameKind) {
    const auto book = makeBook();
    auto* keep = add(*book, L"Anna", L"0311");
    auto* other = add(*book, L"anna", L"0322", L"anna@example.com");
    auto* bob = add(*book, L"Bob", L"0333");
    // Saved to show that the merge keeps keep's own fax object rather than replacing it.
    const std::uint16_t keptFaxId = keep->address(100)->id();

    auto* both = addGroup(*book, L"Both");  // lists keep's fax and other's: ends with one
    // Added with 0, a member reports its own key as its destination type, as the expected (100,
    // 100) below shows.
    both->addMember(keep->address(100).get(), 0);
    both->addMember(other->address(100).get(), 0);
    both->addMember(bob->address(100).get(), 0);
    auto* typed = addGroup(*book, L"Typed");  // other's fax used as mail, other's mail as fax
    typed->addMember(other->address(100).get(), 200);
    typed->addMember(other->address(200).get(), 100);
    auto* mail = addGroup(*book, L"Mail");  // keep had no mail: it takes other's and its memberships
    mail->addMember(other->address(200).get(), 0);

    ASSERT_TRUE(clean::mergePersons(*book, *keep, {other}));
    EXPECT_EQ(keep->address(100)->id(), keptFaxId);
    using M = std::vector<std::tuple<std::wstring, int, int>>;
    // other's fax listing moves to keep's fax, which is already listed, so Both ends up with one
    // Anna entry besides Bob.
    EXPECT_EQ(members(*both), (M{{L"Anna", 100, 100}, {L"Bob", 100, 100}}));
    // The destination types given at addMember (200 and 100) survive the move to keep's addresses.
    EXPECT_EQ(members(*typed), (M{{L"Anna", 100, 200}, {L"Anna", 200, 100}}));
    EXPECT_EQ(members(*mail), (M{{L"Anna", 200, 200}}));
    // The mail keep took over is the one the group now lists, with the id of keep's new field 200
    // address.
    for (const Address* a : mail->members()) EXPECT_EQ(a->id(), keep->address(200)->id());
}

TEST(Merge, TwoOthersInOneGroupLeaveKeepListedOnce) {
    const auto book = makeBook();
    auto* keep = add(*book, L"Anna", L"0311");
    auto* one = add(*book, L"anna", L"0322");
    auto* two = add(*book, L"ANNA", L"0333");
    auto* group = addGroup(*book, L"Sales");
    group->addMember(one->address(100).get(), 0);
    group->addMember(two->address(100).get(), 0);
    ASSERT_TRUE(clean::mergePersons(*book, *keep, {one, two}));
    using M = std::vector<std::tuple<std::wstring, int, int>>;
    // Both listings collapse onto keep's single fax.
    EXPECT_EQ(members(*group), (M{{L"Anna", 100, 100}}));
}

TEST(Merge, ValuesThatBreakARuleLeaveTheBookAsItWas) {
    // A stored fax number the check would refuse (the file keeps what older tools wrote).
    const auto book = makeBook();
    auto* keep = add(*book, L"Anna", L"", L"anna@example.com");
    auto other = book->newPerson();
    ASSERT_TRUE(other->setAll(PersonValues().add(0, L"anna").add(2, L"ACME").add(200, L"a@example.com")));
    // Stored this way, the number is accepted (0 is returned), though mergePersons will later
    // refuse to take it.
    ASSERT_EQ(other->setAddress(100, L"03-abc", true), 0);
    ASSERT_TRUE(book->addPerson(other));
    auto* group = addGroup(*book, L"Sales");
    group->addMember(other->address(100).get(), 0);

    addressbook::FieldErrors errors;
    // Every value to be taken is checked before anything changes, so one refused value aborts the
    // whole merge.
    EXPECT_FALSE(clean::mergePersons(*book, *keep, {other.get()}, &errors));
    // The errors map field 100 to code 1.
    EXPECT_EQ(errors, (addressbook::FieldErrors{{100, 1}}));
    // Nothing is removed or copied: ACME is not taken, and the group still lists other's fax under
    // its old name.
    EXPECT_EQ(book->persons().count(), 2u);
    EXPECT_EQ(keep->get(2), L"");
    EXPECT_EQ(keep->get(100), L"");
    using M = std::vector<std::tuple<std::wstring, int, int>>;
    EXPECT_EQ(members(*group), (M{{L"anna", 100, 100}}));
}

TEST(Merge, NothingToTakeStillRemovesTheOthers) {
    const auto book = makeBook();
    auto* keep = add(*book, PersonValues().add(0, L"Anna").add(2, L"ACME").add(100, L"0311"));
    auto* other = add(*book, L"anna", L"0311");
    // keep already has fields 0, 2 and 100, and other has only 0 and 100, so there is nothing to
    // take.
    EXPECT_EQ(clean::mergedValues(*keep, {other}).size(), 0u);
    // Even with nothing to take, the merge still removes other.
    ASSERT_TRUE(clean::mergePersons(*book, *keep, {other}));
    EXPECT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(keep->get(0), L"Anna");
}

}  // namespace
