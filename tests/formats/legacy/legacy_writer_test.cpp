/*
 * Tests the writing side of LegacyParser. Persons and groups built in memory are added with
 * addPerson and addGroup and linked with linkBoth. compose() turns them into CRLF-ended rows of 18
 * cells, composed() returns those bytes, and write() stores them in a file. Each person gives one
 * row, followed by one row for each group that has no fax member.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/legacy/legacy_reader.h"
#include "platform/codepage.h"
#include "support/temp_folder.h"

namespace {

// Sets only the listed field numbers; every other field stays empty.
std::shared_ptr<PersonInfo> person(std::initializer_list<std::pair<int, std::wstring>> fields) {
    auto p = std::make_shared<PersonInfo>();
    for (const auto& [n, text] : fields) p->setField(n, text);
    return p;
}

// Field 0 holds the group name and field 1 its furigana.
std::shared_ptr<GroupInfo> group(const std::wstring& name, const std::wstring& furigana = L"") {
    auto g = std::make_shared<GroupInfo>();
    g->setField(0, name);
    g->setField(1, furigana);
    return g;
}

TEST(LegacyCompose, EmptyParserGivesNoBytes) {
    LegacyParser parser;
    EXPECT_EQ(parser.compose(), 0);
    EXPECT_EQ(parser.composed(), "");
}

TEST(LegacyCompose, DestinationRowWritesEveryColumn) {
    LegacyParser parser;
    parser.addPerson(person({{0, L"Taro"}, {2, L"Acme"}, {3, L"acme"}, {4, L"Dept"}, {5, L"x"}, {6, L"0123"},
                             {7, L"g3_2"}, {8, L"t@example.com"}, {9, L"on"}, {10, L"10.0.0.1"}, {11, L"sip"},
                             {12, L"12"}, {13, L"on"}}));
    EXPECT_EQ(parser.compose(), 0);
    // Written columns mirror the reader: field 6 goes to column 5 and field 5 to column 8. An
    // empty furigana is written as NODATA, g3_2 becomes G3-2, sip becomes SIP, and on becomes 1.
    EXPECT_EQ(parser.composed(), "Taro,NODATA,Acme,acme,Dept,0123,,,x,G3-2,t@example.com,,1,10.0.0.1,,SIP,12,1\r\n");
}

TEST(LegacyCompose, DefaultsAndCompanyRules) {
    LegacyParser parser;
    // No company: columns 2 and 3 stay empty whatever the company furigana holds.
    parser.addPerson(person({{0, L"A"}, {1, L"a"}, {3, L"orphan"}, {7, L"ext"}, {9, L"off"}, {13, L"yes"}}));
    // A company without furigana writes NODATA in column 3.
    parser.addPerson(person({{0, L"B"}, {2, L"Co"}, {7, L"weird"}}));
    EXPECT_EQ(parser.compose(), 0);
    // An unknown type such as ext or weird is written as G3, and an empty protocol as H.323. Field
    // 9 or 13 holding anything other than on (here off, yes or empty) is written as 0.
    EXPECT_EQ(parser.composed(),
              "A,a,,,,,,,,G3,,,0,,,H.323,,0\r\n"
              "B,NODATA,Co,NODATA,,,,,,G3,,,0,,,H.323,,0\r\n");
}

TEST(LegacyCompose, LineTypesMapToTheirSpelling) {
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"g3", "G3"}, {L"g3_2", "G3-2"}, {L"g3_3", "G3-3"}, {L"g4", "G4"}, {L"g3out", "G3OUT"},
        {L"g3in", "G3IN"}, {L"ig3", "I-G3"}, {L"ext", "G3"}, {L"", "G3"},
    };
    // Both ext and the empty code write G3, so a cell read as EXT is written back as G3.
    for (const auto& [code, spelling] : cases) {
        LegacyParser parser;
        parser.addPerson(person({{0, L"N"}, {7, code}}));
        ASSERT_EQ(parser.compose(), 0);
        EXPECT_EQ(parser.composed(), std::string("N,NODATA,,,,,,,,") + spelling + ",,,0,,,H.323,,0\r\n") << spelling;
    }
}

TEST(LegacyCompose, GroupColumnsAndGroupRows) {
    LegacyParser parser;
    auto p = person({{0, L"P"}});
    auto faxA = group(L"FaxA", L"fa");
    auto faxB = group(L"FaxB");
    auto mailOnly = group(L"Mail", L"m");
    auto ipOnly = group(L"Ip");
    auto empty = group(L"Empty");
    parser.addPerson(p);
    for (auto& g : {faxA, faxB, mailOnly, ipOnly, empty}) parser.addGroup(g);
    linkBoth(MembershipKind::fax, *p, *faxA);
    linkBoth(MembershipKind::fax, *p, *faxB);
    linkBoth(MembershipKind::mail, *p, *mailOnly);
    linkBoth(MembershipKind::mail, *p, *faxA);
    linkBoth(MembershipKind::ipfax, *p, *ipOnly);
    ASSERT_EQ(parser.compose(), 0);
    // Fax groups go into column 6 in linking order, with furigana in column 7 (NODATA when empty).
    // Mail groups go into column 11 and IP-fax groups into column 14. FaxA also holds a mail link,
    // but it has a fax member, so it gets no row of its own. Mail, Ip and Empty do get rows, in
    // the order they were added.
    EXPECT_EQ(parser.composed(),
              "P,NODATA,,,,,FaxA|FaxB,fa|NODATA,,G3,,Mail|FaxA,0,,Ip,H.323,,0\r\n"
              ",,,,,,Mail,m,,,,,,,,,,\r\n"
              ",,,,,,Ip,NODATA,,,,,,,,,,\r\n"
              ",,,,,,Empty,NODATA,,,,,,,,,,\r\n");
}

TEST(LegacyCompose, CommasAreRemovedAndReported) {
    LegacyParser parser;
    parser.addPerson(person({{0, L"Doe, John"}, {4, L"a,b,c"}}));
    auto g = group(L"G,1");
    parser.addGroup(g);
    // compose() returns 1 although three values held commas; the commas are removed, not replaced.
    EXPECT_EQ(parser.compose(), 1);
    EXPECT_EQ(parser.composed(),
              "Doe John,NODATA,,,abc,,,,,G3,,,0,,,H.323,,0\r\n"
              ",,,,,,G1,NODATA,,,,,,,,,,\r\n");
}

TEST(LegacyCompose, QuotesAndLineBreaksAreWrittenAsTheyAre) {
    LegacyParser parser;
    parser.addPerson(person({{0, L"say \"hi\""}, {4, L"two\r\nlines"}}));
    ASSERT_EQ(parser.compose(), 0);
    // Quotes and the CRLF inside the value go out unchanged, so the value's line break splits the
    // written row.
    EXPECT_EQ(parser.composed(), "say \"hi\",NODATA,,,two\r\nlines,,,,,G3,,,0,,,H.323,,0\r\n");
}

TEST(LegacyCompose, UnrepresentableCharactersBecomeTheDefaultCharacter) {
    LegacyParser parser;
    const std::wstring name = L"A\U0001F600B";
    parser.addPerson(person({{0, name}}));
    ASSERT_EQ(parser.compose(), 0);
    // The ANSI code page is used here, and the one character outside it becomes a single '?', so
    // the first four bytes are A?B,.
    EXPECT_EQ(parser.composed().substr(0, 4), platform::encodeLossy(name, platform::ansiCodePage()) + ",");
    EXPECT_EQ(parser.composed().substr(0, 4), "A?B,");
}

TEST(LegacyWrite, ReplacesTheFileWithTheComposedBytes) {
    TempFolder folder;
    const auto target = folder.write("out.csv", "old content that is longer");
    LegacyParser parser;
    parser.addPerson(person({{0, L"N"}}));
    ASSERT_EQ(parser.compose(), 0);
    // The old, longer content leaves nothing behind after the write.
    EXPECT_TRUE(parser.write(target));
    EXPECT_EQ(folder.read("out.csv"), parser.composed());

    LegacyParser empty;
    ASSERT_EQ(empty.compose(), 0);
    // An empty composition still writes, cutting the file to zero bytes.
    EXPECT_TRUE(empty.write(target));
    EXPECT_EQ(folder.read("out.csv"), "");

    // A path in a missing folder and a directory path both make write() return false.
    EXPECT_FALSE(parser.write(folder.wpath("no/such/folder.csv")));
    EXPECT_FALSE(parser.write(platform::fromUtf8(folder.path(""))));
}

}  // namespace
