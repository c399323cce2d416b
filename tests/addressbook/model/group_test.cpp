/*
 * Tests a group's name rules and its member list. A member is either a plain address or, when
 * added under a type other than its own, a typed entry obtained from the book's pool and given
 * back on removal. The list keeps insertion order until a removal, or an add that follows
 * contains, leaves it sorted by id; sortMembers sorts long lists stably. Lists filled slot by slot
 * in file order, copies made through clone and assign, and entries that outlive their destination
 * are checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "addressbook/impl/dest_typed_address_pool.h"
#include "model_fixture.h"

using namespace model_test;
using addressbook::impl::DestTypedAddressPool;

TEST(Group, NeedsANameThatNoOtherGroupOfTheBookHolds)
{
    auto book = makeBook();
    auto group = book->newGroup();
    EXPECT_FALSE(group->isValid());
    // Empty is refused with 2. Once the group is valid and admitted, its name is refused to
    // another group with 4 but accepted again for the group that holds it.
    EXPECT_EQ(group->set(1000, L""), 2);
    EXPECT_EQ(group->set(1000, L"Sales"), 0);
    EXPECT_TRUE(group->isValid());
    ASSERT_TRUE(book->addGroup(group));

    auto other = book->newGroup();
    EXPECT_EQ(other->set(1000, L"Sales"), 4);
    EXPECT_EQ(group->set(1000, L"Sales"), 0) << "its own current name";
    EXPECT_EQ(other->set(1001, L"えいぎょう"), 0);
    // The same name under 1001 passes in makeBook() but gives 6 in makeBook(true).
    EXPECT_EQ(makeBook(true)->newGroup()->set(1001, L"えいぎょう"), 6);
}

TEST(Group, ARenameCommittedThroughACopyFreesTheOldName)
{
    auto book = makeBook();
    auto group = addGroup(*book, L"Sales");
    {
        auto copy = group->clone();
        ASSERT_EQ(copy->set(1000, L"Marketing"), 0);
        ASSERT_TRUE(group->assign(copy));
    }
    auto other = book->newGroup();
    // The copy's rename, committed with assign, frees Sales and takes Marketing.
    EXPECT_EQ(other->set(1000, L"Marketing"), 4);
    EXPECT_EQ(other->set(1000, L"Sales"), 0);
}

TEST(Group, MembersUnderTheirOwnAndUnderOtherTypes)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"Taro", L"0312");
    auto group = addGroup(*book, L"Sales");
    Address* address = fax(*person);
    auto& pool = book->groupContext()->pool();

    // Added under its own type 100 the address stays a plain member; under 200 it becomes a typed
    // entry with the same id and owner.
    ASSERT_TRUE(group->addMember(address, 100));
    ASSERT_TRUE(group->addMember(address, 200));
    auto members = membersOf(*group);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], address);
    EXPECT_EQ(members[1]->isTyped(), 1);
    EXPECT_EQ(members[1]->destinationType(), 200);
    EXPECT_EQ(members[1]->id(), address->id());
    EXPECT_EQ(members[1]->owner().get(), person.get());

    // Type 0 and the own type 100 both match the plain member.
    EXPECT_TRUE(group->contains(address, 0));
    EXPECT_TRUE(group->contains(address, 100));
    EXPECT_TRUE(group->contains(address, 200));
    EXPECT_FALSE(group->contains(address, 300));
    EXPECT_FALSE(group->contains(nullptr, 0));
    EXPECT_FALSE(group->contains(members[1], 0));
    EXPECT_FALSE(group->addMember(members[1], 300)) << "a typed entry is no address of its own";
    EXPECT_FALSE(group->addMember(nullptr, 100));

    // One removal of the address takes both of its entries and returns the typed one to the pool,
    // which is then empty.
    group->removeMember(address);
    EXPECT_EQ(group->members().count(), 0u);
    EXPECT_EQ(pool.size(), 0u);
    group->removeMember(nullptr);
}

TEST(Group, RemovingATypedEntryRemovesOnlyThatType)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"Taro", L"0312");
    auto group = addGroup(*book, L"Sales");
    Address* address = fax(*person);
    group->addMember(address, 0);
    group->addMember(address, 200);
    group->addMember(address, 300);
    Address* asMail = membersOf(*group)[1];

    // Removing a typed entry takes only that type: the pool count for 200 falls to 0 while the one
    // for 300 stays 1.
    group->removeMember(asMail);
    auto members = membersOf(*group);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], address);
    EXPECT_EQ(members[1]->destinationType(), 300);
    EXPECT_EQ(book->groupContext()->pool().countOf(DestTypedAddressPool::keyOf(200, address->id())), 0);
    EXPECT_EQ(book->groupContext()->pool().countOf(DestTypedAddressPool::keyOf(300, address->id())), 1);
}

TEST(Group, MembersKeepInsertionOrderUntilARemovalOrAnAddAfterContains)
{
    auto book = makeBook();
    std::vector<std::shared_ptr<impl::Person>> people;
    for (int i = 0; i < 6; ++i)
        people.push_back(addPerson(*book, L"P" + std::to_wstring(i), L"0" + std::to_wstring(100 + i)));
    // Order the destinations so that their ids fall.
    std::sort(people.begin(), people.end(), [](const auto& a, const auto& b) { return fax(*a)->id() > fax(*b)->id(); });

    auto group = addGroup(*book, L"Sales");
    group->addMember(fax(*people[0]), 0);
    group->addMember(fax(*people[1]), 0);
    // people[0] has the highest id, so two plain adds leave the ids falling.
    auto falling = memberIds(*group);
    EXPECT_FALSE(std::is_sorted(falling.begin(), falling.end()));

    EXPECT_FALSE(group->contains(fax(*people[2]), 0));
    // This add follows a contains call, and the list comes out sorted as people[2], [1], [0].
    group->addMember(fax(*people[2]), 0);
    auto sorted = memberIds(*group);
    EXPECT_EQ(sorted.size(), 3u);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));

    group->addMember(fax(*people[3]), 0);  // no contains before: appended at the end
    EXPECT_EQ(group->members()[3], fax(*people[3]));
    // The list before this is [2], [1], [0], [3]; the removal leaves [3], [2], [1] in rising id
    // order.
    group->removeMember(fax(*people[0]));
    auto afterRemoval = memberIds(*group);
    EXPECT_EQ(afterRemoval.size(), 3u);
    EXPECT_TRUE(std::is_sorted(afterRemoval.begin(), afterRemoval.end()));

    // In a sorted list an add after contains lands in its place at once.
    for (int i : {5, 4}) {
        EXPECT_FALSE(group->contains(fax(*people[i]), 0));
        // people[4] goes in under 200, as a typed entry, and still lands in place by id.
        group->addMember(fax(*people[i]), i == 4 ? 200 : 0);
    }
    auto merged = memberIds(*group);
    EXPECT_EQ(merged.size(), 5u);
    EXPECT_TRUE(std::is_sorted(merged.begin(), merged.end()));
    EXPECT_TRUE(group->contains(fax(*people[4]), 200));
}

TEST(Group, ALongListSortsByIdAndEqualIdsKeepTheirOrder)
{
    // Long lists are sorted by counting; an address under two types gives two entries of one id.
    auto book = makeBook();
    std::vector<std::shared_ptr<impl::Person>> people;
    for (int i = 0; i < 300; ++i)
        people.push_back(addPerson(*book, L"P" + std::to_wstring(i), L"0" + std::to_wstring(1000 + i)));
    std::sort(people.begin(), people.end(), [](const auto& a, const auto& b) { return fax(*a)->id() > fax(*b)->id(); });
    auto group = addGroup(*book, L"Many");
    // 300 entries that are plain or under 200, plus one under 300 for each i divisible by 7 (0, 7,
    // ..., 294), make 343.
    for (std::size_t i = 0; i < people.size(); ++i) {
        group->addMember(fax(*people[i]), i % 3 == 0 ? 200 : 0);
        if (i % 7 == 0)
            group->addMember(fax(*people[i]), 300);
    }
    auto expected = membersOf(*group);
    ASSERT_GT(expected.size(), 300u);
    // stable_sort keeps insertion order among equal ids, so an address's first entry precedes its
    // entry under 300; sortMembers must give the same list.
    std::stable_sort(expected.begin(), expected.end(), [](Address* a, Address* b) { return a->id() < b->id(); });

    group->sortMembers();
    EXPECT_EQ(membersOf(*group), expected);
}

TEST(Group, RemovedMembersAreGoneForEveryQueryAndCopy)
{
    auto book = makeBook();
    std::vector<std::shared_ptr<impl::Person>> people;
    for (int i = 0; i < 8; ++i)
        people.push_back(addPerson(*book, L"P" + std::to_wstring(i), L"0" + std::to_wstring(100 + i)));
    auto group = addGroup(*book, L"Sales");
    for (auto& person : people)
        group->addMember(fax(*person), 0);
    // Eight plain members plus people[2] under 200 make 9. Removing people[7] leaves 8, removing
    // both of people[2]'s entries leaves 6, and re-adding people[7] under 300 gives 7.
    group->addMember(fax(*people[2]), 200);
    group->removeMember(fax(*people[7]));  // sorts the list, then takes one out
    group->removeMember(fax(*people[2]));  // both types of this one

    EXPECT_FALSE(group->contains(fax(*people[2]), 0));
    EXPECT_FALSE(group->contains(fax(*people[2]), 200));
    EXPECT_TRUE(group->contains(fax(*people[3]), 0));
    group->addMember(fax(*people[7]), 300);  // after contains: into its sorted place
    auto copy = group->clone();
    for (const Group* g : {static_cast<const Group*>(group.get()), static_cast<const Group*>(copy.get())}) {
        auto ids = memberIds(*g);
        EXPECT_EQ(ids.size(), 7u);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), fax(*people[2])->id()), 0);
        // No removed slot may show through as a null member in either list.
        for (Address* member : g->members())
            EXPECT_NE(member, nullptr);
    }
}

TEST(Group, AListInFileOrderStaysSoAndStillLosesMembers)
{
    auto book = makeBook();
    auto a = addPerson(*book, L"A", L"0101");
    auto b = addPerson(*book, L"B", L"0102");
    auto c = addPerson(*book, L"C", L"0103");
    auto group = book->newGroup();
    ASSERT_EQ(group->set(1000, L"Read"), 0);
    std::vector<Address*> fileOrder{fax(*c), fax(*a), fax(*b)};
    std::sort(fileOrder.begin(), fileOrder.end(), [](auto* x, auto* y) { return x->id() > y->id(); });
    // Four slots are made before filling; index 4 lies past them and is refused.
    group->resizeMembers(4);
    EXPECT_TRUE(group->setMemberAt(0, fileOrder[0], 0));
    EXPECT_TRUE(group->setMemberAt(1, fileOrder[1], 200));
    EXPECT_TRUE(group->setMemberAt(3, fileOrder[2], 100));  // slot 2 stays empty: an unknown id
    EXPECT_FALSE(group->setMemberAt(4, fileOrder[0], 0));
    ASSERT_TRUE(book->addGroup(group));

    // membersOf skips the empty slot, so the three left keep file order, highest id first.
    auto members = membersOf(*group);
    ASSERT_EQ(members.size(), 3u) << "the empty slot is dropped";
    EXPECT_EQ(members[0], fileOrder[0]);
    EXPECT_EQ(members[1]->destinationType(), 200);
    EXPECT_EQ(members[2]->isTyped(), 1) << "a stored type part is a typed entry, even for the own type";
    EXPECT_EQ(members[2]->destinationType(), 100);
    EXPECT_EQ(members[2]->id(), fileOrder[2]->id());

    group->removeMember(fileOrder[2]);  // not yet sorted: found all the same
    EXPECT_EQ(membersOf(*group), (std::vector<Address*>{fileOrder[0], members[1]}));
    group->sortMembers();
    EXPECT_EQ(membersOf(*group)[0], fileOrder[0]) << "no member was added: file order stays";
}

TEST(Group, CloneAndAssignCopyTheMemberList)
{
    auto book = makeBook();
    auto a = addPerson(*book, L"A", L"0101");
    auto b = addPerson(*book, L"B", L"0102");
    auto group = addGroup(*book, L"Sales");
    group->addMember(fax(*a), 0);

    auto copy = group->clone();
    EXPECT_EQ(copy->get(1000), L"Sales");
    EXPECT_EQ(membersOf(*copy), membersOf(*group));
    // The copy's list is its own: adding to it leaves the original at one member until assign.
    copy->addMember(fax(*b), 200);
    EXPECT_EQ(group->members().count(), 1u);
    ASSERT_TRUE(group->assign(copy));
    EXPECT_EQ(group->members().count(), 2u);

    auto nameless = book->newGroup();
    // A nameless group or null is refused, and the members stay as they were.
    EXPECT_FALSE(group->assign(nameless));
    EXPECT_FALSE(group->assign(nullptr));
    EXPECT_EQ(group->members().count(), 2u);
}

TEST(Group, NoListEverShowsATypedEntryOrAddressThatIsGone)
{
    auto book = makeBook();
    auto person = addPerson(*book, L"Taro", L"0312", L"t@example.com");
    auto group = addGroup(*book, L"Sales");
    Address* address = fax(*person);
    group->addMember(address, 200);
    group->addMember(person->address(200).get(), 0);

    // A copy holds the typed entry while the original gives it back to the pool.
    auto copy = group->clone();
    // After this removal the pool holds nothing, yet the copy's typed entry still answers with its
    // value and type.
    group->removeMember(address);
    EXPECT_EQ(book->groupContext()->pool().size(), 0u);
    Address* typed = copy->members()[0];
    EXPECT_EQ(typed->value(), L"0312");
    EXPECT_EQ(typed->destinationType(), 200);

    // The copy even outlives the destination, the group and the book.
    auto discarded = group->clone();
    discarded.reset();
    book->removeGroup(group.get());
    group.reset();
    book->removePerson(person.get());
    person.reset();
    book.reset();
    // The copy still yields both entries: the typed one, whose address is gone, and the
    // destination's address under 200, which keeps its value without an owner.
    auto members = membersOf(*copy);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->value(), L"") << "the address it stood for is gone";
    EXPECT_EQ(members[0]->owner(), nullptr);
    EXPECT_EQ(members[1]->value(), L"t@example.com");
    EXPECT_EQ(members[1]->owner(), nullptr);
}

TEST(Group, MakingOneWithoutAContextIsRefused)
{
    EXPECT_THROW(impl::Group(nullptr), std::invalid_argument);
}
