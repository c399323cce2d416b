// Group cards, their members and CATEGORIES become groups the cards join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcard_fixture.h"

namespace {

// Collects field 0 of each person in order, which the tests compare as the person's name.
std::vector<std::wstring> names(const std::vector<PersonInfo*>& persons) {
    std::vector<std::wstring> out;
    for (const PersonInfo* person : persons) out.push_back(person->field(0));
    return out;
}

using Names = std::vector<std::wstring>;

TEST(VCardGroups, GroupCardsMembersAndCategories) {
    const std::string bytes =
        card("UID:urn:uuid:AAA\r\nFN:Ann\r\nTEL;TYPE=FAX:0311\r\nEMAIL:ann@x.jp\r\nCATEGORIES:Friends,Work\r\n") +
        card("UID:bbb\r\nFN:Ben\r\nEMAIL:Ben@x.jp\r\nCATEGORIES:Friends\r\nCATEGORIES:Net\\,Work\r\n") +
        card("VERSION:4.0\r\nKIND:group\r\nFN:Team\r\nMEMBER:urn:uuid:aaa\r\nMEMBER:urn:uuid:ccc\r\n"
             "MEMBER:mailto:ben@x.jp\r\nMEMBER:mailto:new@x.jp\r\nMEMBER:urn:uuid:missing\r\n"
             "MEMBER;X-ZAB-KIND=mail:urn:uuid:aaa\r\n") +
        card("VERSION:3.0\r\nX-ADDRESSBOOKSERVER-KIND:group\r\nFN:Apple\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:bbb\r\n") +
        card("UID:ccc\r\nFN:Cid\r\nTEL;TYPE=fax:0322\r\n");
    auto parser = readVCards(bytes);

    // Group cards are no destinations; a mail member without a card becomes one.
    EXPECT_EQ(names(parser->persons()), (Names{L"Ann", L"Ben", L"Cid", L"new@x.jp"}));
    // The destination made for a mail-only member comes after all card persons, with its address
    // in field 8.
    const auto persons = parser->persons();
    EXPECT_EQ(persons[3]->field(8), L"new@x.jp");

    const auto groups = parser->groups();
    std::vector<std::wstring> groupNames;
    for (const GroupInfo* group : groups) groupNames.push_back(group->name());
    // CATEGORIES give groups in order of first appearance, and the escaped comma stays inside one
    // name. Group cards follow in card order.
    ASSERT_EQ(groupNames, (Names{L"Friends", L"Work", L"Net,Work", L"Team", L"Apple"}));

    EXPECT_EQ(names(groups[0]->memberList(MembershipKind::fax)), (Names{L"Ann"}));
    EXPECT_EQ(names(groups[0]->memberList(MembershipKind::mail)), (Names{L"Ben"}));  // no fax: by mail
    EXPECT_EQ(names(groups[2]->memberList(MembershipKind::mail)), (Names{L"Ben"}));
    // Team reaches Ann and Cid by fax and Ben by mail. The X-ZAB-KIND=mail member also puts Ann
    // into the mail list, after the earlier mail members.
    EXPECT_EQ(names(groups[3]->memberList(MembershipKind::fax)), (Names{L"Ann", L"Cid"}));
    EXPECT_EQ(names(groups[3]->memberList(MembershipKind::mail)), (Names{L"Ben", L"new@x.jp", L"Ann"}));
    EXPECT_EQ(names(groups[4]->memberList(MembershipKind::mail)), (Names{L"Ben"}));
    // Links run both ways.
    EXPECT_EQ(persons[0]->groupList(MembershipKind::fax).size(), 3u);
}

TEST(VCardGroups, GroupReadingAndNameRules) {
    // KIND matches in any case, and a group card without FN takes its name from N, given then
    // family.
    auto parser = readVCards(card("KIND:group\r\nFN:営業\r\nX-PHONETIC-LAST-NAME:エイギョウ\r\n") +
                                 card("KIND:GROUP\r\nN:Team;Blue;;;\r\n") + card("FN:Ann\r\nCATEGORIES:営業\r\n"),
                             L"japanese");
    const auto groups = parser->groups();
    // The CATEGORIES value 営業 joins the group card of that name, so no third group is opened.
    ASSERT_EQ(groups.size(), 2u);
    // The katakana reading is kept in hiragana.
    EXPECT_EQ(groups[0]->furigana(), L"えいぎょう");
    EXPECT_EQ(groups[1]->name(), L"Team Blue");
    EXPECT_EQ(names(groups[0]->memberList(MembershipKind::fax)), (Names{L"Ann"}));
}

}  // namespace
