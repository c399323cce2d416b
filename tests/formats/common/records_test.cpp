/*
 * Tests the records a parse builds: PersonInfo and GroupInfo fields and the group links between
 * them, kept per membership kind. It also covers the Parser base class's record storage, group
 * lookup and cell reading, the input code page chosen by language, and the message keys for parse
 * results and import errors. Links are checked for order and for refusal of duplicates, from a few
 * links up to a thousand members.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "formats/common/group_info.h"
#include "formats/import_result.h"
#include "formats/parser.h"
#include "formats/common/person_info.h"

namespace {

TEST(PersonInfo, FieldsOutsideTheTableReadEmptyAndIgnoreWrites) {
    PersonInfo person;
    // Index 13 keeps its value, while writes to 14 and -1 still return true but are dropped and
    // read back empty.
    EXPECT_TRUE(person.setField(13, L"on"));
    EXPECT_TRUE(person.setField(14, L"x"));
    EXPECT_TRUE(person.setField(-1, L"x"));
    EXPECT_EQ(person.field(13), L"on");
    EXPECT_EQ(person.field(14), L"");
    EXPECT_EQ(person.field(-1), L"");
}

// Only indices 0 and 1 hold a value; a write to 2 reads back empty.
TEST(GroupInfo, OnlyNameAndFuriganaAreFields) {
    GroupInfo group;
    group.setField(0, L"Sales");
    group.setField(1, L"せーるす");
    group.setField(2, L"x");
    EXPECT_EQ(group.field(0), L"Sales");
    EXPECT_EQ(group.field(1), L"せーるす");
    EXPECT_EQ(group.field(2), L"");
}

// linkGroup returns true only when it adds a link: the same group under the same kind is refused,
// but under another kind it is a new link.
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
    // linkBoth links both sides, and the second call adds nothing to either side.
    linkBoth(MembershipKind::mail, other, a);
    linkBoth(MembershipKind::mail, other, a);
    EXPECT_EQ(a.members(MembershipKind::mail), (std::vector<PersonInfo*>{&other}));
    EXPECT_EQ(other.groups(MembershipKind::mail), (std::vector<GroupInfo*>{&a}));
    EXPECT_TRUE(a.members(MembershipKind::fax).empty());
}

TEST(Records, ADestinationsLinksStayPerKindAndOrderedHoweverMany) {
    // The first few links are kept inside the record, more move out, and a long list is indexed.
    std::vector<GroupInfo> groups(40);
    // The counts cross the storage changes named above, and 17 also starts from a reservation of
    // only 5. Links are spread over the three kinds by i % 3, and expected keeps each kind's
    // order.
    for (const std::size_t count : {std::size_t{3}, std::size_t{4}, std::size_t{17}, std::size_t{40}}) {
        PersonInfo person;
        if (count == 17) person.reserveGroups(5);
        std::array<std::vector<GroupInfo*>, 3> expected;
        for (std::size_t i = 0; i < count; ++i) {
            const MembershipKind kind = kMembershipKinds[i % 3];
            EXPECT_TRUE(person.linkGroup(kind, &groups[i]));
            expected[membershipSlot(kind)].push_back(&groups[i]);
        }
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_FALSE(person.linkGroup(kMembershipKinds[i % 3], &groups[i])) << count << " links, link " << i;
        // The same group as another kind is another link.
        EXPECT_TRUE(person.linkGroup(MembershipKind::mail, &groups[0]));
        expected[membershipSlot(MembershipKind::mail)].push_back(&groups[0]);
        for (MembershipKind kind : kMembershipKinds)
            EXPECT_EQ(person.groups(kind), expected[membershipSlot(kind)]) << count << " links";
    }
}

TEST(Records, RecordsInTheParsersStorageStayPutAndCanBeChanged) {
    // newPerson returns a reference into the parser's storage, and persons() must still equal the
    // 3001 addresses taken while they were made, so adding records never moves earlier ones.
    Parser parser;
    const std::wstring longDepartment(40000, L'x');  // beyond what the shared blocks take
    std::array<std::wstring_view, PersonInfo::kFieldCount> fields{};
    fields[0] = L"Name";
    fields[1] = L"なまえ";
    fields[4] = longDepartment;
    fields[6] = L"0312345678";
    PersonInfo& first = parser.newPerson(7, fields);
    std::vector<PersonInfo*> made{&first};
    for (int i = 0; i < 3000; ++i) made.push_back(&parser.newPerson(8 + i, fields));
    EXPECT_EQ(parser.persons(), made);

    // Changing one field of the first record leaves its other fields and every later record as
    // they were; an emptied field reads as empty through fieldIsEmpty.
    first.setField(0, L"東京 Office");
    first.setField(6, L"");
    EXPECT_EQ(first.index, 7);
    EXPECT_EQ(first.field(0), L"東京 Office");
    EXPECT_EQ(first.field(1), L"なまえ");
    EXPECT_EQ(first.field(4), longDepartment);
    EXPECT_TRUE(first.fieldIsEmpty(6));
    EXPECT_EQ(made.back()->field(0), L"Name");
    EXPECT_EQ(made.back()->field(6), L"0312345678");

    parser.clearRecords();
    EXPECT_TRUE(parser.persons().empty());
}

TEST(Records, LargeMemberListsStayDistinctAndOrdered) {
    GroupInfo group;
    std::vector<PersonInfo> people(1000);
    // The second pass refuses all 1000, and the members stay in link order.
    for (auto& p : people) EXPECT_TRUE(group.linkMember(MembershipKind::fax, &p));
    for (auto& p : people) EXPECT_FALSE(group.linkMember(MembershipKind::fax, &p));
    const auto members = group.members(MembershipKind::fax);
    ASSERT_EQ(members.size(), people.size());
    for (std::size_t i = 0; i < people.size(); ++i) EXPECT_EQ(members[i], &people[i]);
}

TEST(Parser, BaseBehaviour) {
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
    // A group whose name is already held, compared case-sensitively, is left out though addGroup
    // returns true, so "sales" is kept and findGroup gives the first "Sales".
    EXPECT_TRUE(parser.addGroup(first));
    EXPECT_TRUE(parser.addGroup(same));
    EXPECT_TRUE(parser.addGroup(otherCase));
    EXPECT_EQ(parser.groups(), (std::vector<GroupInfo*>{first.get(), otherCase.get()}));
    EXPECT_EQ(parser.findGroup(L"Sales"), first.get());

    auto person = std::make_shared<PersonInfo>();
    // Persons are not checked for duplicates: the same pointer added twice gives two entries.
    EXPECT_TRUE(parser.addPerson(person));
    EXPECT_TRUE(parser.addPerson(person));
    EXPECT_EQ(parser.persons().size(), 2u);

    Csv::table_t table;
    table.parse(L"a,b");
    // cell() gives an empty string for a column or row outside the table, where table.at would
    // throw.
    EXPECT_EQ(parser.cell(table, 0, 1), L"b");
    EXPECT_EQ(parser.cell(table, 0, 2), L"");
    EXPECT_EQ(parser.cell(table, 3, 0), L"");

    parser.clearRecords();
    EXPECT_TRUE(parser.persons().empty());
    EXPECT_TRUE(parser.groups().empty());
    EXPECT_EQ(parser.findGroup(L"Sales"), nullptr);
}

TEST(Parser, InputCodePageFollowsTheLanguage) {
    Parser parser;
    parser.setLanguage(L"japanese");
    // The code page is chosen from the language name.
    EXPECT_EQ(parser.inputCodePage(), "CP932");
    parser.setLanguage(L"english");
    EXPECT_EQ(parser.inputCodePage(), "CP1252");
}

TEST(ImportResult, MessageKeys) {
    EXPECT_EQ(parseResultMessageKey(0), L"");
    EXPECT_EQ(parseResultMessageKey(1), L"warning_import_cannot_open");
    EXPECT_EQ(parseResultMessageKey(2), L"warning_import_illegal_file");
    EXPECT_EQ(parseResultMessageKey(3), L"warning_import_filesize");
    // An unknown parse result falls back to the cannot-open key.
    EXPECT_EQ(parseResultMessageKey(42), L"warning_import_cannot_open");

    EXPECT_EQ(importErrorMessageKey(0), L"warning_import_illegal_name");
    EXPECT_EQ(importErrorMessageKey(6), L"warning_import_iillegal_fax");
    EXPECT_EQ(importErrorMessageKey(7), L"warning_import_iillegal_line");
    EXPECT_EQ(importErrorMessageKey(16), L"warning_import_no_must_item");
    EXPECT_EQ(importErrorMessageKey(17), L"warning_import_max_phone");
    EXPECT_EQ(importErrorMessageKey(18), L"warning_import_max_group");
    EXPECT_EQ(importErrorMessageKey(19), L"warning_import_duplicate");
    EXPECT_EQ(importErrorMessageKey(20), L"warning_import_duplicate_group");
    EXPECT_EQ(importErrorMessageKey(21), L"warning_import_fax_extension");
    EXPECT_EQ(importErrorMessageKey(22), L"warning_import_long_line");
    // Import error codes outside the known ones give an empty key.
    EXPECT_EQ(importErrorMessageKey(23), L"");
    EXPECT_EQ(importErrorMessageKey(-1), L"");
}

}  // namespace
