/*
 * Tests the CSV address-list reader. Each file starts with a version marker line, then a header
 * row that is found by its required column names, then one row per entry whose Entry Type makes a
 * destination (U) or a group (G). Most cases build the file through Parsed, which adds the marker
 * and a header, sets the Japanese language and parses. The checks then compare each person's set
 * fields through filled() and its group names through groupNames(). Group links that wait for a
 * later merge are checked after calling linkDeferred.
 */
#include "formats/wrenlet/wrenlet_reader.h"

#include <gtest/gtest.h>

#include "formats/import_result.h"
#include "support/older_files.h"

namespace {

using older_test::filled;
using older_test::groupNames;
using older_test::groupNamesOf;
using older_test::lines;
using older_test::TempFolder;
using Fields = std::map<int, std::wstring>;

// The marker line that parse requires first; AcceptsOnlyVersionFourWithFourParts shows that its
// spacing, case and four-part version are all checked.
const std::wstring kVersion = L"#Format Version: 4.0.0.0";
// Default header for Parsed; its first three cells are the names the reader requires, and the rest
// are the optional columns the tests read.
const std::wstring kHeader =
    L"Index in ACLs and Groups,Entry Type,Name,Phonetic Name,Fax Destination,Fax Line Type,Ifax Enable,"
    L"Ifax Address,Ifax Direct SMTP,E-mail Address,Direct SMTP,Registration No.,Groups";

// Parses a list made of the version line, the full header and the entries given.
struct Parsed {
    // Receives list.csv and lives as long as the Parsed object that reads from it.
    TempFolder folder;
    WrenletParser parser;
    // The return code of parse, stored rather than asserted so that each looping test can attach
    // its own case label to a failure.
    int result;

    // setLanguage runs before parse so that decoding and phonetic conversion follow the Japanese
    // rules that ConvertsPhoneticNamesToHiragana relies on.
    explicit Parsed(const std::vector<std::wstring>& entries, const std::wstring& header = kHeader) : parser(nullptr) {
        std::vector<std::wstring> all{kVersion, header};
        all.insert(all.end(), entries.begin(), entries.end());
        parser.setLanguage(L"japanese");
        result = parser.parse(folder.write("list.csv", lines(all)));
    }
    // at() throws for a missing index, so a row that was dropped fails the test instead of reading
    // past the end of the list.
    const PersonInfo& person(std::size_t i) const { return *parser.persons().at(i); }
};

TEST(WrenletParser, ReadsAListWithNestedGroups) {
    WrenletParser parser(nullptr);
    ASSERT_EQ(parser.parse(platform::fromUtf8(ZAB_TEST_DATA_DIR "/wrenlet/wrenlet_list.csv")), ParseOk);

    EXPECT_EQ(groupNamesOf(parser), (std::vector<std::wstring>{L"Sales", L"Tokyo Sales"}));
    // index is the row's physical line in the file, counted from 1 at the version line, not its
    // Index in ACLs and Groups value; see IgnoresOtherEntryTypesAndCountsEveryPhysicalLine.
    EXPECT_EQ(parser.groups()[0]->index, 5);
    EXPECT_EQ(parser.groups()[1]->index, 6);
    ASSERT_EQ(parser.persons().size(), 3u);

    const PersonInfo& taro = *parser.persons()[0];
    EXPECT_EQ(taro.index, 7);
    // filled keeps only non-empty fields, keyed by number. In these tests 0 is the name, 1
    // phonetic, 6 fax number, 7 line type, 8 address, 9 SMTP option, 10 IP-fax address, 11
    // protocol, 12 registration number and 13 the device switch.
    EXPECT_EQ(filled(taro), (Fields{{0, L"Taro"}, {6, L"03-1234-5678"}, {7, L"g3_2"}, {8, L"taro@example.com"},
                                    {9, L"off"}, {11, L"h323"}, {13, L"off"}}));
    // Names group 2 only, and so joins group 1 above it as well.
    EXPECT_EQ(groupNames(taro, MembershipKind::fax), L"Tokyo Sales,Sales");

    const PersonInfo& branch = *parser.persons()[1];
    EXPECT_EQ(filled(branch), (Fields{{0, L"Branch"}, {7, L"g3"}, {8, L"fax@example.com"}, {9, L"on"},
                                      {10, L"192.0.2.7"}, {11, L"sip"}, {12, L"12"}, {13, L"on"}}));
    // Branch has an IP-fax address in field 10, so its link is of the ipfax kind and its fax list
    // stays empty.
    EXPECT_EQ(groupNames(branch, MembershipKind::ipfax), L"Sales");
    EXPECT_EQ(groupNames(branch, MembershipKind::fax), L"");

    const PersonInfo& mailOnly = *parser.persons()[2];
    EXPECT_EQ(filled(mailOnly), (Fields{{0, L"Mail only"}, {8, L"mail@example.com"}, {9, L"on"}, {11, L"h323"},
                                        {13, L"off"}}));
    EXPECT_EQ(groupNames(mailOnly, MembershipKind::mail), L"Sales,Tokyo Sales");

    const GroupInfo& sales = *parser.groups()[0];
    // Links go both ways: the group's fax member list holds the same PersonInfo pointer that
    // persons() returned.
    ASSERT_EQ(sales.memberList(MembershipKind::fax).size(), 1u);
    EXPECT_EQ(sales.memberList(MembershipKind::fax)[0], &taro);
    EXPECT_EQ(sales.memberList(MembershipKind::ipfax).size(), 1u);
    EXPECT_EQ(sales.memberList(MembershipKind::mail).size(), 1u);
}

// Writes raw bytes so that quoting, line breaks and the empty file can be tested. The marker must
// be "#Format Version: " with one space, followed by exactly four dot-separated parts whose first
// is 4, inside the first cell; other text may come before it in that cell.
TEST(WrenletParser, AcceptsOnlyVersionFourWithFourParts) {
    struct Case {
        std::string bytes;
        int expected;
    };
    // A minimal header with the three required names, so only the version line decides each
    // result.
    const std::string header = "\r\nIndex in ACLs and Groups,Entry Type,Name\r\n";
    const Case cases[] = {
        {"#Format Version: 4.0.0.0" + header, ParseOk},
        {"#Format Version: 4.12.3.9,more,cells" + header, ParseOk},
        {"\"#Format Version: 4.0.0.0\"" + header, ParseOk},
        {"Exported #Format Version: 4.0.0.0" + header, ParseOk},  // the marker may follow other text
        {"#Format Version: 3.0.0.0" + header, ParseIllegalFormat},
        {"#Format Version: 40.0.0.0" + header, ParseIllegalFormat},
        {"#Format Version:  4.0.0.0" + header, ParseIllegalFormat},
        {"#Format Version:4.0.0.0" + header, ParseIllegalFormat},
        {"#Format Version: 4.0.0" + header, ParseIllegalFormat},
        {"#Format Version: 4.0.0.0.0" + header, ParseIllegalFormat},
        {"#format version: 4.0.0.0" + header, ParseIllegalFormat},
        {"x,#Format Version: 4.0.0.0" + header, ParseIllegalFormat},  // only the first cell counts
        {"Index in ACLs and Groups,Entry Type,Name\r\n", ParseIllegalFormat},
        {"", ParseEmptyFile},
        {"\r\n" + header, ParseCannotOpen},  // an empty version line has no cell to read
        {"\"#Format Version: 4.0.0.0" + header, ParseCannotOpen},  // nor has an unterminated quote
    };
    TempFolder folder;
    for (const auto& c : cases) {
        WrenletParser parser(nullptr);
        // The bytes are streamed with a failure so that the failing case names itself.
        EXPECT_EQ(parser.parse(folder.writeBytes("v.csv", c.bytes)), c.expected) << c.bytes;
    }
}

// After the marker, empty rows and rows whose first cell starts with # are skipped until the first
// row that holds all three required names as whole, case-sensitive cells. Other columns may appear
// in any order around them.
TEST(WrenletParser, FindsTheHeaderAfterCommentsAndNeedsItsRequiredNames) {
    struct Case {
        std::wstring afterVersion;
        int expected;
    };
    const Case cases[] = {
        {L"\r\n#note\r\n\r\n#,a\r\nIndex in ACLs and Groups,Entry Type,Name\r\n0,U,A\r\n", ParseOk},
        {L"Name,Entry Type,Index in ACLs and Groups,Extra\r\n", ParseOk},  // any order
        {L"Entry Type,Name\r\n", ParseIllegalFormat},
        {L"Index in ACLs and Groups,Name\r\n", ParseIllegalFormat},
        {L"Index in ACLs and Groups,Entry Type\r\n", ParseIllegalFormat},
        {L"Index in ACLs and Groups,Entry Type,name\r\n", ParseIllegalFormat},   // case-sensitive
        {L"Index in ACLs and Groups,Entry Type, Name\r\n", ParseIllegalFormat},  // whole cell
        {L"#only comments\r\n\r\n", ParseIllegalFormat},
        {L"", ParseIllegalFormat},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        WrenletParser parser(nullptr);
        // write takes wide text, unlike writeBytes; PrintToString shows the line breaks of a
        // failing case.
        EXPECT_EQ(parser.parse(folder.write("h.csv", kVersion + L"\r\n" + c.afterVersion)), c.expected)
            << testing::PrintToString(c.afterVersion);
    }
}

// Each Fax Line Type code maps to a stored line type in field 7, and unlisted codes, including the
// upper-case G3, leave it empty. h323 and sip instead make an IP-fax entry: the Fax Destination
// value moves to field 10, field 11 takes the protocol and the group link is of the ipfax kind.
TEST(WrenletParser, MapsLineTypeCodes) {
    struct Case {
        const wchar_t* code;
        Fields expected;
        MembershipKind kind;
    };
    const Case cases[] = {
        {L"g3", {{6, L"5"}, {7, L"g3"}, {11, L"h323"}}, MembershipKind::fax},
        {L"ext", {{6, L"5"}, {7, L"g3"}, {11, L"h323"}}, MembershipKind::fax},
        {L"g3_1_ext", {{6, L"5"}, {7, L"g3"}, {11, L"h323"}}, MembershipKind::fax},
        {L"g3_2_ext", {{6, L"5"}, {7, L"g3_2"}, {11, L"h323"}}, MembershipKind::fax},
        {L"g3_3", {{6, L"5"}, {7, L"g3_3"}, {11, L"h323"}}, MembershipKind::fax},
        {L"g3_auto", {{6, L"5"}, {7, L"g3out"}, {11, L"h323"}}, MembershipKind::fax},
        {L"ext_auto", {{6, L"5"}, {7, L"g3in"}, {11, L"h323"}}, MembershipKind::fax},
        {L"ig3_ext", {{6, L"5"}, {7, L"ig3"}, {11, L"h323"}}, MembershipKind::fax},
        {L"g4_ext", {{6, L"5"}, {7, L"g4"}, {11, L"h323"}}, MembershipKind::fax},
        {L"h323", {{7, L"g3"}, {10, L"5"}, {11, L"h323"}}, MembershipKind::ipfax},
        {L"sip", {{7, L"g3"}, {10, L"5"}, {11, L"sip"}}, MembershipKind::ipfax},
        {L"G3", {{6, L"5"}, {11, L"h323"}}, MembershipKind::fax},  // unlisted: no line type
        {L"", {{6, L"5"}, {11, L"h323"}}, MembershipKind::fax},
    };
    for (const auto& c : cases) {
        // The x columns push Groups to cell 12. The entry has 6 empty cells after the code and
        // then 1, so it names Team, the row above.
        const Parsed parsed({L"1,G,Team,,,,,,,,,,", std::wstring(L"2,U,N,,5,") + c.code + L",,,,,,,1"},
                            L"Index in ACLs and Groups,Entry Type,Name,Phonetic Name,Fax Destination,Fax Line Type,"
                            L"x,x,x,x,x,x,Groups");
        ASSERT_EQ(parsed.result, ParseOk) << c.code;
        // The name always lands in field 0, so it is added here rather than written out in every
        // case.
        Fields expected = c.expected;
        expected[0] = L"N";
        EXPECT_EQ(filled(parsed.person(0)), expected) << c.code;
        EXPECT_EQ(groupNames(parsed.person(0), c.kind), L"Team") << c.code;
    }
}

// Ifax Enable 0 takes the E-mail Address and Direct SMTP cells, 1 takes the Ifax Address and Ifax
// Direct SMTP cells, and any other value stores no address. For field 9, an empty cell or 0 reads
// as on, 1 as off, and any other text leaves it unset.
TEST(WrenletParser, ChoosesMailAndSmtpByIfaxEnable) {
    struct Case {
        const wchar_t* line;  // Ifax Enable, Ifax Address, Ifax Direct SMTP, E-mail Address, Direct SMTP
        Fields expected;
    };
    const Case cases[] = {
        {L"0,ifax@x,1,mail@x,", {{8, L"mail@x"}, {9, L"on"}}},
        {L"0,ifax@x,,mail@x,0", {{8, L"mail@x"}, {9, L"on"}}},
        {L"0,ifax@x,0,mail@x,1", {{8, L"mail@x"}, {9, L"off"}}},
        {L"0,,,mail@x,yes", {{8, L"mail@x"}}},  // neither 0 nor 1: option not set
        {L"1,ifax@x,,mail@x,1", {{8, L"ifax@x"}, {9, L"on"}}},
        {L"1,ifax@x,1,mail@x,0", {{8, L"ifax@x"}, {9, L"off"}}},
        {L"2,ifax@x,1,mail@x,1", {{9, L"on"}}},  // no address, and an empty SMTP text
        {L",ifax@x,1,mail@x,1", {{9, L"on"}}},
    };
    for (const auto& c : cases) {
        // Only the three required columns come before the five under test, so each case's line
        // holds them in the order noted on the line field.
        const Parsed parsed({std::wstring(L"1,U,N,") + c.line},
                            L"Index in ACLs and Groups,Entry Type,Name,Ifax Enable,Ifax Address,Ifax Direct SMTP,"
                            L"E-mail Address,Direct SMTP");
        ASSERT_EQ(parsed.result, ParseOk) << c.line;
        Fields expected = c.expected;
        expected[0] = L"N";
        EXPECT_EQ(filled(parsed.person(0)), expected) << c.line;
    }

    // Without the "Ifax Enable" column neither address nor option is read.
    const Parsed without({L"1,U,N,mail@x,0"},
                         L"Index in ACLs and Groups,Entry Type,Name,E-mail Address,Direct SMTP");
    // Field 9 is unset too: even the rule that an empty cell means on needs the Ifax Enable
    // column.
    EXPECT_EQ(filled(without.person(0)), (Fields{{0, L"N"}}));
}

TEST(WrenletParser, ReadsOptionalColumnsOnlyWhenNamed) {
    // Registration No. present: empty turns the device off, a value turns it on. Later columns win.
    const Parsed parsed({L"1,U,A,,X,", L"2,U,B,777,X,", L"3,U,C,,,"},
                        L"Index in ACLs and Groups,Entry Type,Name,Registration No.,Name,Phonetic Name");
    ASSERT_EQ(parsed.result, ParseOk);
    EXPECT_EQ(filled(parsed.person(0)), (Fields{{0, L"X"}, {13, L"off"}}));
    EXPECT_EQ(filled(parsed.person(1)), (Fields{{0, L"X"}, {12, L"777"}, {13, L"on"}}));
    // C's second Name cell is empty and still overrides "C", so field 0 is unset, while the empty
    // Registration No. turns field 13 off.
    EXPECT_EQ(filled(parsed.person(2)), (Fields{{13, L"off"}}));

    // Only the required columns: the name and nothing else, not even a protocol.
    const Parsed bare({L"1,U,Solo,9,9,9"}, L"Index in ACLs and Groups,Entry Type,Name");
    // The three trailing 9s have no column names and are ignored.
    EXPECT_EQ(filled(bare.person(0)), (Fields{{0, L"Solo"}}));
}

// Half-width katakana in the phonetic cell becomes hiragana, with the voiced marks joined and the
// space kept; a group row stores the result as its furigana.
TEST(WrenletParser, ConvertsPhoneticNamesToHiragana) {
    const Parsed parsed({L"1,U,山田,ﾔﾏﾀﾞ ﾀﾛｳ", L"2,G,営業,ｴｲｷﾞｮｳ", L"3,U,Pia,ﾋﾟｱﾉ"},
                        L"Index in ACLs and Groups,Entry Type,Name,Phonetic Name");
    ASSERT_EQ(parsed.result, ParseOk);
    EXPECT_EQ(parsed.person(0).field(1), L"やまだ たろう");
    // person(1) is Pia, because the G row became a group, not a person.
    EXPECT_EQ(parsed.person(1).field(1), L"ぴあの");
    EXPECT_EQ(parsed.parser.groups().at(0)->furigana(), L"えいぎょう");
}

// Only the exact Entry Types U and G make records; u, X and empty are dropped, and so is a row
// with an unterminated quote, without failing the parse.
TEST(WrenletParser, IgnoresOtherEntryTypesAndCountsEveryPhysicalLine) {
    const Parsed parsed({L"1,U,A", L"", L"#,U,B", L"2,u,C", L"3,X,D", L"4,,E", L"5,U,F", L"6,\"U", L"7,G,Team"},
                        L"Index in ACLs and Groups,Entry Type,Name");
    ASSERT_EQ(parsed.result, ParseOk);
    // "#,U,B" is read: the # skipping applies only before the header, while the empty line is
    // skipped.
    EXPECT_EQ(older_test::fieldOfAll(parsed.parser, 0), (std::vector<std::wstring>{L"A", L"B", L"F"}));
    std::vector<std::int32_t> indexes;
    for (const PersonInfo* person : parsed.parser.persons()) indexes.push_back(person->index);
    // The version line is 1 and the header 2, so A is 3, the empty line is 4, B is 5, and C to E
    // on 6 to 8 are dropped, leaving F on 9.
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{3, 5, 9}));
    ASSERT_EQ(parsed.parser.groups().size(), 1u);
    EXPECT_EQ(parsed.parser.groups()[0]->index, 11);
}

// The Groups cell lists group Index numbers, comma-separated inside a quoted cell. The destination
// joins each named group and then the groups those groups name, each group once, so cycles and
// repeats end. Numbers are rounded, text reads as 0, and empty, unknown or huge numbers name
// nothing. A number keeps its first group, and a row dropped for a repeated name resolves to the
// group already held.
TEST(WrenletParser, ResolvesGroupNumbers) {
    const std::wstring header = L"Index in ACLs and Groups,Entry Type,Name,Fax Destination,Groups";
    struct Case {
        const char* name;
        std::vector<std::wstring> entries;
        std::wstring expectedGroups;  // fax groups of the destination named D, in link order
    };
    const Case cases[] = {
        {"parent chain", {L"1,G,G1,,", L"2,G,G2,,1", L"3,G,G3,,2", L"0,U,D,5,3"}, L"G3,G2,G1"},
        {"groups listed after the destination", {L"0,U,D,5,2", L"2,G,G2,,1", L"1,G,G1,,"}, L"G2,G1"},
        {"two groups naming each other", {L"1,G,G1,,2", L"2,G,G2,,1", L"0,U,D,5,1"}, L"G1,G2"},
        {"a group naming itself", {L"1,G,G1,,1", L"0,U,D,5,1"}, L"G1"},
        {"a group reached twice", {L"1,G,G1,,", L"2,G,G2,,1", L"0,U,D,5,\"1,2,1\""}, L"G1,G2"},
        {"unknown numbers and empty pieces", {L"1,G,G1,,", L"0,U,D,5,\"7,,1,\""}, L"G1"},
        {"numbers that are not numbers read as 0", {L"0,G,G0,,", L"0,U,D,5,abc"}, L"G0"},
        {"numbers rounded half away from zero", {L"3,G,G3,,", L"-3,G,Gm3,,", L"0,U,D,5,\"2.5,-2.5\""}, L"G3,Gm3"},
        {"a group without a number cannot be reached", {L",G,G1,,", L"0,U,D,5,0"}, L""},
        {"the first registration of a number stays", {L"1,G,First,,", L"1,G,Second,,", L"0,U,D,5,1"}, L"First"},
        {"a dropped duplicate name names the held group", {L"1,G,Same,,", L"2,G,Same,,3", L"3,G,Top,,", L"0,U,D,5,2"},
         L"Same,Top"},
        {"huge numbers name nothing", {L"1e40,G,Huge,,", L"99999999999,G,Big,,", L"0,U,D,5,\"1e40,99999999999\""},
         L""},
        {"no Groups cell", {L"1,G,G1,,", L"0,U,D,5,"}, L""},
    };
    for (const auto& c : cases) {
        const Parsed parsed(c.entries, header);
        ASSERT_EQ(parsed.result, ParseOk) << c.name;
        const PersonInfo* d = nullptr;
        for (const PersonInfo* person : parsed.parser.persons()) {
            if (person->field(0) == L"D") d = person;
        }
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(groupNames(*d, MembershipKind::fax), c.expectedGroups) << c.name;
        // Every group D joins lists D as its only fax member, so a group reached twice does not
        // hold D twice.
        for (const GroupInfo* group : d->groupList(MembershipKind::fax)) {
            // memberList holds non-const pointers, so d is cast to make the element types match
            // for the comparison.
            EXPECT_EQ(group->memberList(MembershipKind::fax), (std::vector<PersonInfo*>{const_cast<PersonInfo*>(d)}))
                << c.name;
        }
    }
}

// D names group 1 but has neither a fax nor a mail address, so no membership kind applies and it
// joins nothing.
TEST(WrenletParser, DestinationWithoutAnyAddressJoinsNoGroup) {
    const Parsed parsed({L"1,G,G1,,,", L"0,U,D,,,1"},
                        L"Index in ACLs and Groups,Entry Type,Name,Fax Destination,E-mail Address,Groups");
    ASSERT_EQ(parsed.result, ParseOk);
    EXPECT_TRUE(parsed.person(0).groupList(MembershipKind::fax).empty());
    EXPECT_TRUE(parsed.person(0).groupList(MembershipKind::mail).empty());
    EXPECT_TRUE(parsed.person(0).groupList(MembershipKind::ipfax).empty());
}

TEST(WrenletParser, ResolvesAVeryDeepChainOfGroups) {
    // Each group names the one before it: a recursive walk would exhaust the stack.
    constexpr int kDepth = 100000;
    // D comes before every group and names the last one, so resolving must wait until all rows are
    // read.
    std::vector<std::wstring> entries{L"0,U,D,5," + std::to_wstring(kDepth)};
    for (int n = 1; n <= kDepth; ++n) {
        // Group n names n-1; G1 names 0, and no group row uses that number.
        entries.push_back(std::to_wstring(n) + L",G,G" + std::to_wstring(n) + L",," + std::to_wstring(n - 1));
    }
    const Parsed parsed(entries, L"Index in ACLs and Groups,Entry Type,Name,Fax Destination,Groups");
    ASSERT_EQ(parsed.result, ParseOk);
    // More groups than a book takes: the links wait for the merge, here as if it took them all.
    EXPECT_TRUE(parsed.person(0).groupList(MembershipKind::fax).empty());
    const auto persons = parsed.parser.persons();
    const auto held = parsed.parser.groups();
    // linkDeferred receives the person and group lists to link against; passing the parser's own
    // lists makes every group available.
    parsed.parser.linkDeferred({persons.begin(), persons.end()}, {held.begin(), held.end()});
    const auto& groups = parsed.person(0).groupList(MembershipKind::fax);
    // D is linked to all 100000 groups, from G100000, which it names, down to G1 at the end of the
    // chain.
    ASSERT_EQ(groups.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(groups.front()->name(), L"G100000");
    EXPECT_EQ(groups.back()->name(), L"G1");
}

// A missing file and a folder both give ParseCannotOpen. Bytes that are invalid in CP932 give
// ParseIllegalFormat, whether they sit in an entry row or before the header.
TEST(WrenletParser, ReportsFilesThatCannotBeReadOrDecoded) {
    TempFolder folder;
    WrenletParser parser(nullptr);
    EXPECT_EQ(parser.parse(folder.path("missing.csv")), ParseCannotOpen);
    EXPECT_EQ(parser.parse(folder.path("")), ParseCannotOpen);  // the folder itself

    // 0x81 0x20 is no character in CP932.
    WrenletParser japanese(nullptr);
    japanese.setLanguage(L"japanese");
    const std::string good = "#Format Version: 4.0.0.0\r\nIndex in ACLs and Groups,Entry Type,Name\r\n1,U,A\r\n";
    // The first entry is valid, yet one undecodable row fails the whole parse.
    EXPECT_EQ(japanese.parse(folder.writeBytes("bad.csv", good + "2,U,\x81\x20\r\n")), ParseIllegalFormat);
    EXPECT_EQ(japanese.parse(folder.writeBytes("bad.csv", "#Format Version: 4.0.0.0\r\n\x81\x20\r\n")),
              ParseIllegalFormat);
}

// A failed parse clears the persons and groups left by an earlier successful parse instead of
// keeping them.
TEST(WrenletParser, DiscardsEverythingWhenTheParseFails) {
    TempFolder folder;
    WrenletParser parser(nullptr);
    ASSERT_EQ(parser.parse(platform::fromUtf8(ZAB_TEST_DATA_DIR "/wrenlet/wrenlet_list.csv")), ParseOk);
    ASSERT_FALSE(parser.persons().empty());
    // An empty version line gives ParseCannotOpen, as in AcceptsOnlyVersionFourWithFourParts.
    EXPECT_EQ(parser.parse(folder.writeBytes("empty-version.csv", "\r\nIndex in ACLs and Groups\r\n")),
              ParseCannotOpen);
    EXPECT_TRUE(parser.persons().empty());
    EXPECT_TRUE(parser.groups().empty());
}

}  // namespace
