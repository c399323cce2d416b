/*
 * Tests the import records and their base parser: the fixed field table of PersonInfo, the two
 * fields of GroupInfo, and membership links kept per kind in both directions without duplicates.
 * It also checks the defaults and bookkeeping of Parser and the message keys for parse results and
 * import errors.
 */
#include <gtest/gtest.h>

#include <memory>

#include "import/group_info.h"
#include "import/import_result.h"
#include "import/parser.h"
#include "import/person_info.h"

namespace {

// Fields 0 to 13 are stored. A write outside that range still returns true but is dropped, and a
// read there gives empty.
TEST(PersonInfo, FieldsOutsideTheTableReadEmptyAndIgnoreWrites) {
    PersonInfo person;
    EXPECT_TRUE(person.setField(13, L"on"));
    EXPECT_TRUE(person.setField(14, L"x"));
    EXPECT_TRUE(person.setField(-1, L"x"));
    EXPECT_EQ(person.field(13), L"on");
    EXPECT_EQ(person.field(14), L"");
    EXPECT_EQ(person.field(-1), L"");
}

// Field 0 is the name and 1 the furigana; a write to 2 is dropped and reads back empty.
TEST(GroupInfo, OnlyNameAndFuriganaAreFields) {
    GroupInfo group;
    group.setField(0, L"Sales");
    group.setField(1, L"せーるす");
    group.setField(2, L"x");
    EXPECT_EQ(group.field(0), L"Sales");
    EXPECT_EQ(group.field(1), L"せーるす");
    EXPECT_EQ(group.field(2), L"");
}

// linkGroup returns true only for a new link, and each kind keeps its own list, so the same group
// can be linked under fax and mail.
TEST(Records, LinksAreKeptPerKindWithoutDuplicates) {
    PersonInfo person;
    GroupInfo a, b;
    EXPECT_TRUE(person.linkGroup(MembershipKind::fax, &a));
    EXPECT_FALSE(person.linkGroup(MembershipKind::fax, &a));
    EXPECT_TRUE(person.linkGroup(MembershipKind::mail, &a));
    EXPECT_TRUE(person.linkGroup(MembershipKind::ipfax, &b));
    // An unknown kind is the fax list.
    EXPECT_FALSE(person.linkGroup(static_cast<MembershipKind>(7), &a));
    EXPECT_TRUE(person.linkGroup(static_cast<MembershipKind>(7), &b));
    EXPECT_EQ(person.groups(MembershipKind::fax), (std::vector<GroupInfo*>{&a, &b}));
    EXPECT_EQ(person.groups(MembershipKind::mail), (std::vector<GroupInfo*>{&a}));
    EXPECT_EQ(person.groups(MembershipKind::ipfax), (std::vector<GroupInfo*>{&b}));

    PersonInfo other;
    // linkBoth links both sides, and the repeated call adds nothing to either list.
    linkBoth(MembershipKind::mail, other, a);
    linkBoth(MembershipKind::mail, other, a);
    EXPECT_EQ(a.members(MembershipKind::mail), (std::vector<PersonInfo*>{&other}));
    EXPECT_EQ(other.groups(MembershipKind::mail), (std::vector<GroupInfo*>{&a}));
    EXPECT_TRUE(a.members(MembershipKind::fax).empty());
}

// 1000 members keep their insertion order, and every repeated link is refused.
TEST(Records, LargeMemberListsStayDistinctAndOrdered) {
    GroupInfo group;
    std::vector<PersonInfo> people(1000);
    for (auto& p : people) EXPECT_TRUE(group.linkMember(MembershipKind::fax, &p));
    for (auto& p : people) EXPECT_FALSE(group.linkMember(MembershipKind::fax, &p));
    const auto members = group.members(MembershipKind::fax);
    ASSERT_EQ(members.size(), people.size());
    for (std::size_t i = 0; i < people.size(); ++i) EXPECT_EQ(members[i], &people[i]);
}

TEST(Parser, BaseBehaviour) {
    // The base parser reports an unreadable file as 1, returns 0 from parseBytes and compose, and
    // returns true from write even for a folder that does not exist.
    Parser parser;
    // Every parser reads the file first: one that cannot be read is 1 whatever the format.
    EXPECT_EQ(parser.parse(L"/no/such/file"), 1);
    EXPECT_EQ(parser.parseBytes("a,b"), 0);
    EXPECT_EQ(parser.compose(), 0);
    EXPECT_TRUE(parser.write(L"/no/such/folder/out.csv"));

    auto first = std::make_shared<GroupInfo>();
    first->setField(0, L"Sales");
    auto same = std::make_shared<GroupInfo>();
    same->setField(0, L"Sales");
    auto otherCase = std::make_shared<GroupInfo>();
    otherCase->setField(0, L"sales");
    // addGroup returns true even for a repeated name, but only the first group with that exact
    // name is kept; a name differing only in case counts as new.
    EXPECT_TRUE(parser.addGroup(first));
    EXPECT_TRUE(parser.addGroup(same));
    EXPECT_TRUE(parser.addGroup(otherCase));
    EXPECT_EQ(parser.groups(), (std::vector<GroupInfo*>{first.get(), otherCase.get()}));
    EXPECT_EQ(parser.findGroup(L"Sales"), first.get());

    auto person = std::make_shared<PersonInfo>();
    // Persons are not checked for repeats: the same pointer added twice is listed twice.
    EXPECT_TRUE(parser.addPerson(person));
    EXPECT_TRUE(parser.addPerson(person));
    EXPECT_EQ(parser.persons().size(), 2u);

    Csv::table_t table;
    table.parse(L"a,b");
    // cell(table, row, column) gives empty for a column or row past the end.
    EXPECT_EQ(parser.cell(table, 0, 1), L"b");
    EXPECT_EQ(parser.cell(table, 0, 2), L"");
    EXPECT_EQ(parser.cell(table, 3, 0), L"");

    // clearRecords empties both lists and the name lookup, so findGroup no longer finds Sales.
    parser.clearRecords();
    EXPECT_TRUE(parser.persons().empty());
    EXPECT_TRUE(parser.groups().empty());
    EXPECT_EQ(parser.findGroup(L"Sales"), nullptr);
}

// Japanese gives CP932 and English gives CP1252.
TEST(Parser, InputCodePageFollowsTheLanguage) {
    Parser parser;
    parser.setLanguage(L"japanese");
    EXPECT_EQ(parser.inputCodePage(), "CP932");
    parser.setLanguage(L"english");
    EXPECT_EQ(parser.inputCodePage(), "CP1252");
}

TEST(ImportResult, MessageKeys) {
    // 0 is success and has no message, and an unknown result such as 42 falls back to the
    // cannot-open key; import errors past 20 or below 0 have no key.
    EXPECT_EQ(parseResultMessageKey(0), L"");
    EXPECT_EQ(parseResultMessageKey(1), L"warning_import_cannot_open");
    EXPECT_EQ(parseResultMessageKey(2), L"warning_import_illegal_file");
    EXPECT_EQ(parseResultMessageKey(3), L"warning_import_filesize");
    EXPECT_EQ(parseResultMessageKey(42), L"warning_import_cannot_open");

    EXPECT_EQ(importErrorMessageKey(0), L"warning_import_illegal_name");
    EXPECT_EQ(importErrorMessageKey(6), L"warning_import_iillegal_fax");
    EXPECT_EQ(importErrorMessageKey(7), L"warning_import_iillegal_line");
    EXPECT_EQ(importErrorMessageKey(16), L"warning_import_no_must_item");
    EXPECT_EQ(importErrorMessageKey(17), L"warning_import_max_phone");
    EXPECT_EQ(importErrorMessageKey(18), L"warning_import_max_group");
    EXPECT_EQ(importErrorMessageKey(19), L"warning_import_duplicate");
    EXPECT_EQ(importErrorMessageKey(20), L"warning_import_duplicate_group");
    EXPECT_EQ(importErrorMessageKey(21), L"");
    EXPECT_EQ(importErrorMessageKey(-1), L"");
}

}  // namespace
