/*
 * Checks how TamsinVekParser reads its two kinds of list. Sectioned lists are recognised through
 * catalogue texts: the first line must hold the mark followed by a version text, and lines whose
 * text contains a section marker switch what the following lines mean. The tests build small
 * catalogues on disk or load the shipped one. Tagged lists carry a #Format Version: line and a
 * header whose angle-bracket tags pick each column. Each test writes a file to a temp folder,
 * parses it, then checks the result code, the numbered fields of each PersonInfo and the group
 * links per MembershipKind.
 */
#include "formats/tamsin/tamsin_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "formats/import_result.h"
#include "lang/lang.h"
#include "support/older_files.h"

namespace {

using older_test::fieldOfAll;
using older_test::filled;
using older_test::groupNames;
using older_test::groupNamesOf;
using older_test::lines;
using older_test::TempFolder;
using Fields = std::map<int, std::wstring>;
using Texts = std::vector<std::wstring>;

// The shipped catalogue of one language, chosen through the user-interface language.
std::unique_ptr<Lang> shippedCatalogue(const char* uiLanguage) {
    // The variable is set only around construction and then restored or removed, so the
    // catalogue's language is fixed while it is built and later tests see the environment as it
    // was.
    const char* old = std::getenv("ZAB_UI_LANGID");
    const std::string saved = old ? old : "";
    setenv("ZAB_UI_LANGID", uiLanguage, 1);
    auto lang = std::make_unique<Lang>(platform::fromUtf8(ZAB_SOURCE_DIR "/resources/wording/"));
    if (old) setenv("ZAB_UI_LANGID", saved.c_str(), 1);
    else unsetenv("ZAB_UI_LANGID");
    return lang;
}

// A catalogue with the sectioned-list texts given (UTF-8 JSON member lines) and nothing else.
std::unique_ptr<Lang> catalogueWith(const TempFolder& folder, const std::string& members) {
    // The wording file fixes the language to english, and that language's file holds only the
    // given members, so any text left out is absent from the catalogue.
    folder.writeBytes("wording.json", R"({"mode":"fixed","default":"english"})");
    folder.writeBytes("english.json", "{" + members + "}");
    return std::make_unique<Lang>(folder.path("") + L"/");
}

// Short, distinct texts (the mark List, version texts V1 and V2, one marker per section), so each
// test line matches only what it is meant to.
const std::string kTestTexts =
    R"("tamsin_verson":"List","tamsin_verson1":"V1","tamsin_verson10":"V2",)"
    R"("tamsin_key_address":"ADDR","tamsin_key_group":"GRP","tamsin_key_shortno":"SHORT",)"
    R"("tamsin_key_tenkey":"KEYPAD","tamsin_key_deptcode":"DEPT")";

// Parses text (CP1252 unless the catalogue is Japanese) with the test texts above.
struct Sectioned {
    // Members are built in declaration order: the folder exists before the catalogue is written
    // into it, and the catalogue exists before the parser keeps a pointer to it.
    TempFolder folder;
    std::unique_ptr<Lang> lang = catalogueWith(folder, kTestTexts);
    TamsinVekParser parser{lang.get()};
    int result;

    explicit Sectioned(const Texts& all) { result = parser.parse(folder.write("list.csv", lines(all), "CP1252")); }
    // at() throws for an index past the persons read, failing the test instead of reading past the
    // end.
    const PersonInfo& person(std::size_t i) const { return *parser.persons().at(i); }
};

TEST(TamsinVekParser, ReadsSectionedFilesMadeWithTheShippedCatalogue) {
    // One pass per shipped UI language, each file written with that catalogue's own texts; the
    // Japanese catalogue's files are written in CP932.
    for (const char* ui : {"0x0409", "0x0411"}) {
        SCOPED_TRACE(ui);
        const auto lang = shippedCatalogue(ui);
        ASSERT_TRUE(lang->hasCatalogue());
        const auto text = [&](const wchar_t* key) { return lang->text(key); };
        const std::string codePage = lang->language() == L"japanese" ? "CP932" : "CP1252";
        TempFolder folder;

        // Version 1: the keypad line yields no person, the group line without a number yields no
        // group, and the entry with code 3 is skipped, leaving Alpha, Beta and Gamma. Alpha's 1/2
        // joins both groups, and Gamma's short-number line takes its furigana from its eighth
        // cell.
        const Texts version1 = {
            text(L"tamsin_verson") + L"," + text(L"tamsin_verson1"),
            L"#" + text(L"tamsin_key_tenkey"),
            L"9,555,0,x,Keypad entry,1",
            L"#" + text(L"tamsin_key_group"),
            L"1,Sales",
            L"2,[Support]",
            L",No number",
            L"#" + text(L"tamsin_key_address"),
            L"1,03-1111,0,x,Alpha,1/2",
            L"2,03-2222,3,x,Skipped,1",
            L"3,03-3333,1,x,Beta,",
            L"#" + text(L"tamsin_key_shortno"),
            L"1,04-1111,5,x,Gamma,2,x,ganma",
        };
        TamsinVekParser parser1(lang.get());
        ASSERT_EQ(parser1.parse(folder.write("v1.csv", lines(version1), codePage)), ParseOk);
        EXPECT_EQ(groupNamesOf(parser1), (Texts{L"Sales", L"Support"}));
        ASSERT_EQ(parser1.persons().size(), 3u);
        const PersonInfo& alpha = *parser1.persons()[0];
        EXPECT_EQ(alpha.index, 9);
        EXPECT_EQ(filled(alpha), (Fields{{0, L"Alpha"}, {6, L"03-1111"}, {7, L"g3"}, {9, L"off"}, {11, L"h323"},
                                         {13, L"off"}}));
        EXPECT_EQ(groupNames(alpha, MembershipKind::fax), L"Sales,Support");
        EXPECT_EQ(parser1.persons()[1]->field(7), L"g4");
        EXPECT_EQ(parser1.persons()[1]->index, 11);
        const PersonInfo& gamma = *parser1.persons()[2];
        EXPECT_EQ(filled(gamma), (Fields{{0, L"Gamma"}, {1, L"ganma"}, {6, L"04-1111"}, {7, L"ig3"}, {9, L"off"},
                                         {11, L"h323"}, {13, L"off"}}));
        EXPECT_EQ(groupNames(gamma, MembershipKind::fax), L"Support");

        // Version 2: the version follows the mark after a space and is followed by a date, and the
        // address marker sits inside longer text. The department and group sections come after the
        // entries, yet Alpha and Delta still join Sales.
        const Texts version2 = {
            text(L"tamsin_verson") + L" " + text(L"tamsin_verson10") + L",2024/01/31",
            L"#" + text(L"tamsin_key_address") + L" list",
            L"1,03-1111,0,x,Alpha,1,x,,6",
            L"2,03-2222,4,x,Beta,,x,A,",
            L"3,03-3333,2,x,Gamma,,x,B,6",
            L"#" + text(L"tamsin_key_shortno"),
            L"1,04-1111,7,x,Delta,1",
            L"#" + text(L"tamsin_key_deptcode"),
            L"1,2,3,4,5,6,7,8,9",
            L"#" + text(L"tamsin_key_group"),
            L"1,Sales",
        };
        TamsinVekParser parser2(lang.get());
        ASSERT_EQ(parser2.parse(folder.write("v2.csv", lines(version2), codePage)), ParseOk);
        EXPECT_EQ(fieldOfAll(parser2, 0), (Texts{L"Alpha", L"Beta", L"Gamma", L"Delta"}));
        // The kana row comes from cell 7 or, when that is empty, cell 8: Alpha's empty cell 7
        // falls through to 6 (は), Beta's A gives わ, and Gamma's filled cell 7 holds B, which names
        // no row, so its 6 is ignored.
        EXPECT_EQ(fieldOfAll(parser2, 1), (Texts{L"は", L"わ", L"", L""}));
        // Codes 0, 4 and 2 map to g3, g3_2 and g3in, and Delta's code 7 on the short-number line
        // maps to g3.
        EXPECT_EQ(fieldOfAll(parser2, 7), (Texts{L"g3", L"g3_2", L"g3in", L"g3"}));
        EXPECT_EQ(groupNames(*parser2.persons()[0], MembershipKind::fax), L"Sales");
        EXPECT_EQ(groupNames(*parser2.persons()[3], MembershipKind::fax), L"Sales");
    }
}

TEST(TamsinVekParser, StripsSurroundingBracketsFromEveryCell) {
    // Exactly one pair is removed, and only when the cell both starts with [ and ends with ]: a
    // lone bracket, a bracket on one side or a leading space leaves the cell unchanged, and [[a]]
    // loses just the outer pair.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"[Tokyo]", L"Tokyo"}, {L"[]", L""},   {L"[", L"["},         {L"]", L"]"},
        {L"[a", L"[a"},         {L"a]", L"a]"}, {L"[[a]]", L"[a]"},   {L" [a]", L" [a]"},
    };
    const TamsinVekParser parser(nullptr);
    for (const auto& [raw, expected] : cases) {
        Csv::table_t table;
        table.pushCell(raw);
        EXPECT_EQ(parser.cell(table, 0, 0), expected) << platform::toUtf8(raw);
        // Called through a Parser reference, the cell gives the same result, so the stripping
        // applies wherever cells are read through the base class.
        EXPECT_EQ(static_cast<const Parser&>(parser).cell(table, 0, 0), expected);
    }
    // A cell outside the table reads as empty text rather than failing.
    Csv::table_t empty;
    EXPECT_EQ(parser.cell(empty, 0, 0), L"");
}

TEST(TamsinVekParser, RecognisesSectionedVersionsByTheCatalogueTexts) {
    struct Case {
        std::wstring firstLine;
        int expected;
        std::size_t persons;
    };
    // Address lines of six cells: enough for version 1, too few for version 2.
    const Case cases[] = {
        {L"List,V1", ParseOk, 1},
        {L"Exported List (V1)", ParseOk, 1},
        {L"List V2", ParseIllegalFormat, 0},
        {L"List V1 V2", ParseOk, 1},         // version 1 is looked for first
        {L"V1 List", ParseIllegalFormat, 0},  // the version after the mark only
        {L"ListV1", ParseOk, 1},
        {L"list,V1", ParseIllegalFormat, 0},
    };
    for (const auto& c : cases) {
        const Sectioned parsed({c.firstLine, L"#ADDR", L"1,03,0,x,A,"});
        EXPECT_EQ(parsed.result, c.expected) << platform::toUtf8(c.firstLine);
        EXPECT_EQ(parsed.parser.persons().size(), c.persons) << platform::toUtf8(c.firstLine);
    }
}

TEST(TamsinVekParser, NeedsAllThreeVersionTextsInTheCatalogue) {
    const std::string withoutMark =
        R"("tamsin_verson":"","tamsin_verson1":"V1","tamsin_verson10":"V2","tamsin_key_address":"ADDR")";
    const std::string withoutVersion2 =
        R"("tamsin_verson":"List","tamsin_verson1":"V1","tamsin_key_address":"ADDR")";
    // An empty mark, a missing version 2 text and a catalogue with no texts all refuse the file,
    // as does having no catalogue at all.
    for (const std::string& members : {withoutMark, withoutVersion2, std::string()}) {
        TempFolder folder;
        const auto lang = catalogueWith(folder, members);
        TamsinVekParser parser(lang.get());
        EXPECT_EQ(parser.parse(folder.write("l.csv", lines({L"List,V1", L"#ADDR", L"1,03,0,x,A,"}))), ParseIllegalFormat)
            << members;
    }
    TempFolder folder;
    TamsinVekParser withoutCatalogue(nullptr);
    EXPECT_EQ(withoutCatalogue.parse(folder.write("l.csv", lines({L"List,V1", L"#ADDR", L"1,03,0,x,A,"}))),
              ParseIllegalFormat);
}

TEST(TamsinVekParser, ChoosesSectionsByTheFirstMarkerTextFound) {
    // Lines before any marker, and lines under KEYPAD, DEPT or an unknown marker line, give no
    // persons. The bracketed [#SHORT] still opens the short-number section, and single-cell lines
    // are passed over in the group and address sections without failing the file.
    const Sectioned parsed({L"List V1",
                            L"1,03,0,x,Before any marker,",
                            L"#ADDR",
                            L"1,03,0,x,Address,",
                            L"#KEYPAD",
                            L"1,03,0,x,Keypad,",
                            L"#SHORT and ADDR",  // address is tried first
                            L"1,03,0,x,Both,",
                            L"#DEPT",
                            L"1,03,0,x,Department,",
                            L"#unknown",
                            L"1,03,0,x,Unknown,",
                            L"[#SHORT]",
                            L"1,03,0,x,Short,,x,fu",
                            L"#GRP",
                            L"5,Group",
                            L"only one cell",
                            L"#ADDR",
                            L"only one cell",
                            L"1,03,0,x,Address again,5"});
    ASSERT_EQ(parsed.result, ParseOk);
    EXPECT_EQ(fieldOfAll(parsed.parser, 0), (Texts{L"Address", L"Both", L"Short", L"Address again"}));
    EXPECT_EQ(fieldOfAll(parsed.parser, 1), (Texts{L"", L"", L"fu", L""}));
    EXPECT_EQ(groupNames(parsed.person(3), MembershipKind::fax), L"Group");
}

TEST(TamsinVekParser, EmptyAddressMarkerTextOpensTheAddressSectionEverywhere) {
    TempFolder folder;
    // With no address marker text in the catalogue it reads as empty, and empty text is found in
    // every line; since the address marker is tried first, #GRP opens an address section and no
    // group is read.
    const auto lang = catalogueWith(folder, R"("tamsin_verson":"List","tamsin_verson1":"V1","tamsin_verson10":"V2",)"
                                            R"("tamsin_key_group":"GRP")");
    TamsinVekParser parser(lang.get());
    ASSERT_EQ(parser.parse(folder.write("l.csv", lines({L"List V1", L"#GRP", L"1,03,0,x,A,"}))), ParseOk);
    EXPECT_EQ(fieldOfAll(parser, 0), (Texts{L"A"}));
    EXPECT_TRUE(parser.groups().empty());
}

TEST(TamsinVekParser, RefusesSectionLinesShorterThanTheirMinimum) {
    struct Case {
        const wchar_t* version;
        const wchar_t* section;
        int cells;
        int expected;
    };
    // Minimums per version and section: addresses need 6 cells in version 1 and 9 in version 2,
    // short numbers need 8 and 6, group and keypad lines need 2; one cell fewer fails the file.
    const Case cases[] = {
        {L"V1", L"#ADDR", 5, ParseIllegalFormat}, {L"V1", L"#ADDR", 6, ParseOk},
        {L"V1", L"#SHORT", 7, ParseIllegalFormat}, {L"V1", L"#SHORT", 8, ParseOk},
        {L"V2", L"#ADDR", 8, ParseIllegalFormat}, {L"V2", L"#ADDR", 9, ParseOk},
        {L"V2", L"#SHORT", 5, ParseIllegalFormat}, {L"V2", L"#SHORT", 6, ParseOk},
        {L"V1", L"#GRP", 2, ParseOk},              {L"V1", L"#KEYPAD", 2, ParseOk},
    };
    for (const auto& c : cases) {
        std::wstring line = L"1,03,3";  // entry code 3: the line is skipped once long enough
        // For 6 cells the line becomes 1,03,3,x,x,x, which meets the version 1 address minimum and
        // is then skipped for its code.
        for (int n = 3; n < c.cells; ++n) line += L",x";
        // The Kept line has nine cells, enough for every version and section, so only the built
        // line can fail.
        const Sectioned parsed({std::wstring(L"List ") + c.version, L"#ADDR", L"1,03,0,x,Kept,,,,", c.section, line});
        EXPECT_EQ(parsed.result, c.expected) << platform::toUtf8(c.version) << platform::toUtf8(c.section) << c.cells;
        // What was read before the short line stays.
        EXPECT_EQ(fieldOfAll(parsed.parser, 0), (Texts{L"Kept"})) << platform::toUtf8(c.section);
    }
}

TEST(TamsinVekParser, MapsEntryCodesAndSkipsTheirSkippedOnes) {
    // Empty, non-numeric and unlisted codes such as 14 fall back to g3; 3, 10, 11, 12 and a
    // bracketed [3] drop the entry, so the brackets are stripped before the code is read.
    const std::pair<std::wstring, std::wstring> codes[] = {
        {L"", L"g3"},    {L"0", L"g3"},     {L"7", L"g3"},     {L"1", L"g4"},    {L"2", L"g3in"},
        {L"8", L"g3in"}, {L"9", L"g3in"},   {L"13", L"g3in"},  {L"4", L"g3_2"},  {L"5", L"ig3"},
        {L"6", L"ig3"},  {L"14", L"g3"},    {L"x", L"g3"},     {L"3", L""},      {L"10", L""},
        {L"11", L""},    {L"12", L""},      {L"[3]", L""},
    };
    for (const auto& [code, lineType] : codes) {
        const Sectioned parsed({L"List V1", L"#ADDR", L"1,03," + code + L",x,A,"});
        ASSERT_EQ(parsed.result, ParseOk);
        if (lineType.empty()) {
            EXPECT_TRUE(parsed.parser.persons().empty()) << "code " << platform::toUtf8(code);
        } else {
            ASSERT_EQ(parsed.parser.persons().size(), 1u) << "code " << platform::toUtf8(code);
            EXPECT_EQ(parsed.person(0).field(7), lineType) << "code " << platform::toUtf8(code);
        }
    }
}

TEST(TamsinVekParser, ReadsKanaRowDigitsOfVersionTwoAddresses) {
    // Digits 1 to 9 and an upper-case A select the kana rows あ to わ; a lower-case a, 0, 10 and
    // empty text give no reading.
    const std::pair<std::wstring, std::wstring> digits[] = {
        {L"1", L"あ"}, {L"2", L"か"}, {L"3", L"さ"}, {L"4", L"た"}, {L"5", L"な"}, {L"6", L"は"},
        {L"7", L"ま"}, {L"8", L"や"}, {L"9", L"ら"}, {L"A", L"わ"}, {L"a", L""},  {L"0", L""},
        {L"10", L""},  {L"", L""},
    };
    for (const auto& [digit, kana] : digits) {
        // The same digit in cell 7, then in cell 8 behind an empty cell 7.
        const Sectioned parsed({L"List V2", L"#ADDR", L"1,03,0,x,A,,x," + digit + L",", L"1,03,0,x,B,,x,," + digit});
        ASSERT_EQ(parsed.result, ParseOk);
        EXPECT_EQ(fieldOfAll(parsed.parser, 1), (Texts{kana, kana})) << "digit " << platform::toUtf8(digit);
    }
    // A filled cell 7 wins even when it names no row.
    const Sectioned parsed({L"List V2", L"#ADDR", L"1,03,0,x,A,,x,B,6"});
    EXPECT_EQ(parsed.person(0).field(1), L"");
}

TEST(TamsinVekParser, LinksNumberedGroupsOfSectionedFiles) {
    // Both address sections link to groups defined in a different section (the first before the
    // group section, the second after it), and a person with no fax number still joins.
    const Sectioned parsed({L"List V1", L"#ADDR", L"1,,0,x,No fax,1", L"1,03,0,x,A,2/1/2/9/x/1e40",
                            L"#GRP", L"1,One", L"2,Two", L"2,Second two", L"3,One", L"abc,Zero", L"[4],Four",
                            L"#ADDR", L"1,03,0,x,B,3/0/4"});
    ASSERT_EQ(parsed.result, ParseOk);
    // A repeated number 2 still lists Second two as a group of its own, but the number stays with
    // Two; abc registers Zero under 0, which B reaches through its 0, and [4] loses its brackets.
    EXPECT_EQ(groupNamesOf(parsed.parser), (Texts{L"One", L"Two", L"Second two", L"Zero", L"Four"}));
    // Fax membership even without a fax number.
    EXPECT_EQ(groupNames(parsed.person(0), MembershipKind::fax), L"One");
    // For A, the second 2 is dropped as a duplicate and 9 names no group; Zero reaches A through x
    // or 1e40, neither of them a plain number.
    EXPECT_EQ(groupNames(parsed.person(1), MembershipKind::fax), L"Two,One,Zero");
    // Number 3 was registered by a line whose name was already held: it names that group.
    EXPECT_EQ(groupNames(parsed.person(2), MembershipKind::fax), L"One,Zero,Four");
    EXPECT_EQ(parsed.parser.groups()[0]->memberList(MembershipKind::fax).size(), 3u);
}

TEST(TamsinVekParser, FailsOnAnEmptyLineOfASectionedFile) {
    // An empty line in the middle fails the whole file as cannot-open and, unlike a short line,
    // keeps nothing read before it.
    const Sectioned parsed({L"List V1", L"#GRP", L"1,One", L"#ADDR", L"1,03,0,x,A,1", L"", L"1,03,0,x,B,1"});
    EXPECT_EQ(parsed.result, ParseCannotOpen);
    EXPECT_TRUE(parsed.parser.persons().empty());
    EXPECT_TRUE(parsed.parser.groups().empty());

    const Sectioned unterminated({L"List V1", L"#ADDR", L"1,03,0,x,A,1", L"1,\"03"});
    EXPECT_EQ(unterminated.result, ParseCannotOpen);
    EXPECT_TRUE(unterminated.parser.persons().empty());
}

TEST(TamsinVekParser, ReadsATaggedList) {
    TamsinVekParser parser(nullptr);
    // A tagged list needs no catalogue, so the parser gets none.
    ASSERT_EQ(parser.parse(platform::fromUtf8(ZAB_TEST_DATA_DIR "/tamsin/tagged_list.csv")), ParseOk);
    EXPECT_EQ(groupNamesOf(parser), (Texts{L"Sales", L"Support"}));
    EXPECT_EQ(parser.groups()[0]->index, 6);
    ASSERT_EQ(parser.persons().size(), 3u);

    const PersonInfo& taro = *parser.persons()[0];
    EXPECT_EQ(taro.index, 9);
    EXPECT_EQ(filled(taro), (Fields{{0, L"Taro"}, {6, L"03-1234-5678"}, {7, L"g3_2"}, {8, L"taro@example.com"},
                                    {9, L"off"}, {11, L"h323"}, {12, L"100"}, {13, L"on"}}));
    EXPECT_EQ(groupNames(taro, MembershipKind::fax), L"Sales,Support");

    // Line type 13: the fax number is the IP-fax address, and the protocol column is not read.
    const PersonInfo& branch = *parser.persons()[1];
    EXPECT_EQ(filled(branch), (Fields{{0, L"Branch"}, {7, L"g3"}, {9, L"on"}, {10, L"192.0.2.1"}, {11, L"h323"},
                                      {12, L"101"}, {13, L"on"}}));
    EXPECT_EQ(groupNames(branch, MembershipKind::ipfax), L"Support");

    // The third entry joins Sales only as a mail member, and Sales counts exactly that one mail
    // member.
    const PersonInfo& mailOnly = *parser.persons()[2];
    EXPECT_EQ(groupNames(mailOnly, MembershipKind::mail), L"Sales");
    EXPECT_EQ(parser.groups()[0]->memberList(MembershipKind::mail).size(), 1u);
}

TEST(TamsinVekParser, AcceptsTaggedVersionsFrom312And351) {
    // Four numeric parts are required: 3.1 needs a third part of 2 or more and 3.5 one of 1 or
    // more, while other major or minor numbers, an overflowing part and a trailing letter are
    // refused; a space after the colon is accepted.
    const std::pair<std::wstring, int> versions[] = {
        {L"#Format Version:3.1.2.0", ParseOk},
        {L"#Format Version: 3.1.9.0", ParseOk},
        {L"#Format Version:3.5.1.0", ParseOk},
        {L"#Format Version:3.5.12.7", ParseOk},
        {L"[#Format Version:3.5.1.0]", ParseOk},
        {L"#Format Version:3.1.1.0", ParseIllegalFormat},
        {L"#Format Version:3.5.0.0", ParseIllegalFormat},
        {L"#Format Version:3.2.9.0", ParseIllegalFormat},
        {L"#Format Version:4.1.2.0", ParseIllegalFormat},
        {L"#Format Version:3.1.2", ParseIllegalFormat},
        {L"#Format Version:3.1.2.0.0", ParseIllegalFormat},
        {L"#Format Version:3.1.1e40.0", ParseIllegalFormat},
        {L"#Format Version:3.1.2x.0", ParseIllegalFormat},
        {L"x#Format Version:3.1.2.0", ParseIllegalFormat},  // the version starts after 16 characters
        {L"Format Version:3.1.2.0", ParseIllegalFormat},
        {L"", ParseIllegalFormat},
    };
    TempFolder folder;
    for (const auto& [version, expected] : versions) {
        TamsinVekParser parser(nullptr);
        // The minimal header holds <index> and <name> with an empty cell between them.
        EXPECT_EQ(parser.parse(folder.write("t.csv", lines({L"free text", version, L"<index>,,<name>"}))), expected)
            << platform::toUtf8(version);
    }
}

TEST(TamsinVekParser, ReportsMissingLinesAndHeaders) {
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    };
    const std::string version = "free text\r\n#Format Version:3.1.2.0\r\n";
    // Both <index> and <name> tags are required, in brackets; blank lines before the header are
    // skipped, but a comment line does not count as a header.
    const Case cases[] = {
        {"empty file", "", ParseEmptyFile},
        {"one line only", "free text\r\n", ParseIllegalFormat},
        {"no header", version + "# comment\r\n\r\n", ParseIllegalFormat},
        {"no <name>", version + "<index>,<type>,<phoneticName>\r\n", ParseIllegalFormat},
        {"no <index>", version + "<name>\r\n", ParseIllegalFormat},
        {"bracketless tags", version + "index,type,name\r\n", ParseIllegalFormat},
        {"header only", version + "\r\n<index>,<type>,<name>\r\n", ParseOk},
        {"undecodable entry", version + "<index>,<type>,<name>\r\n1,A,\x81\x20\r\n", ParseIllegalFormat},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        TamsinVekParser parser(nullptr);
        parser.setLanguage(L"japanese");
        // With the Japanese language set, an entry that does not decode fails the file as illegal,
        // not as cannot-open.
        EXPECT_EQ(parser.parse(folder.writeBytes("t.csv", c.bytes)), c.expected) << c.name;
    }
    TamsinVekParser parser(nullptr);
    EXPECT_EQ(parser.parse(folder.path("missing.csv")), ParseCannotOpen);
}

TEST(TamsinVekParser, FillsTaggedEntriesFromTheirTags) {
    const std::wstring header =
        L"<index>,<type>,<name>,<phoneticName>,<faxNumber>,<lineType>,<IPfaxAddress>,<IPfaxProtocol>,<DirectSMTP>";
    struct Case {
        const wchar_t* cells;  // from <faxNumber> on
        Fields expected;       // besides name, device and use-device
    };
    // Codes 13 and 14 move the fax number into field 10 over the IPfaxAddress cell, and an empty
    // number leaves both fields empty. DirectSMTP 0 or empty gives on, 1 gives off and 2 gives
    // nothing. Protocol empty or 0 gives h323, 1 gives sip and 2 gives nothing, except that code
    // 13 gives h323 from 1 and code 14 gives sip from 0.
    const Case cases[] = {
        {L"5,0,,,", {{6, L"5"}, {7, L"g3"}, {9, L"on"}, {11, L"h323"}}},
        {L"5,3,ip,1,0", {{6, L"5"}, {7, L"g3"}, {9, L"on"}, {10, L"ip"}, {11, L"sip"}}},
        {L"5,5,,2,1", {{6, L"5"}, {7, L"g3_2"}, {9, L"off"}}},
        {L"5,7,,0,2", {{6, L"5"}, {7, L"g3_3"}, {11, L"h323"}}},
        {L"5,8,,,", {{6, L"5"}, {7, L"g3out"}, {9, L"on"}, {11, L"h323"}}},
        {L"5,9,,,", {{6, L"5"}, {7, L"g3in"}, {9, L"on"}, {11, L"h323"}}},
        {L"5,11,,,", {{6, L"5"}, {7, L"ig3"}, {9, L"on"}, {11, L"h323"}}},
        {L"5,12,,,", {{6, L"5"}, {7, L"g4"}, {9, L"on"}, {11, L"h323"}}},
        {L"5,14,ip,0,", {{7, L"g3"}, {9, L"on"}, {10, L"5"}, {11, L"sip"}}},
        {L"5,13,ip,1,", {{7, L"g3"}, {9, L"on"}, {10, L"5"}, {11, L"h323"}}},
        {L",13,ip,,", {{7, L"g3"}, {9, L"on"}, {11, L"h323"}}},
        {L"5,15,,1,", {{6, L"5"}, {9, L"on"}, {11, L"sip"}}},  // unknown code: no line type
    };
    for (const auto& c : cases) {
        TempFolder folder;
        TamsinVekParser parser(nullptr);
        const std::wstring entry = std::wstring(L"7,A,N,,") + c.cells;
        ASSERT_EQ(parser.parse(folder.write("t.csv", lines({L"x", L"#Format Version:3.1.2.0", header, entry}))),
                  ParseOk);
        ASSERT_EQ(parser.persons().size(), 1u);
        // Every entry also gets the name N, its index 7 copied as the device into field 12, and on
        // in field 13.
        Fields expected = c.expected;
        expected[0] = L"N";
        expected[12] = L"7";
        expected[13] = L"on";
        EXPECT_EQ(filled(*parser.persons()[0]), expected) << platform::toUtf8(c.cells);
    }
}

TEST(TamsinVekParser, ReadsTaggedGroupsAndPhoneticNames) {
    TempFolder folder;
    TamsinVekParser parser(nullptr);
    parser.setLanguage(L"japanese");
    const Texts list = {
        L"x", L"#Format Version:3.5.1.0",
        L"<name>,<type>,<index>,<phoneticName>,<group>,<faxNumber>,<name>",  // the later <name> wins
        L"a,G,1,ｴｲｷﾞｮｳ,,,営業",
        L"a,G,,ｿﾉﾀ,,,No index",
        L"a,G,2,ｿｳﾑ,1,,総務",  // groups do not nest here: the <group> cell of a group is not read
        L"a,A,,ﾔﾏﾀﾞ,2/1/2/x,5,山田",
        L"a,A,,,2,5,Left",
    };
    ASSERT_EQ(parser.parse(folder.write("t.csv", lines(list))), ParseOk);
    EXPECT_EQ(groupNamesOf(parser), (Texts{L"営業", L"総務"}));
    // Under the Japanese language, half-width katakana readings become hiragana for groups and
    // persons alike, and the group row without an index is not kept.
    EXPECT_EQ(parser.groups()[0]->furigana(), L"えいぎょう");
    EXPECT_EQ(parser.groups()[1]->index, 6);
    EXPECT_EQ(parser.persons()[0]->field(1), L"やまだ");
    // 2/1/2/x gives 総務 then 営業: the repeated 2 is dropped and x adds nothing.
    EXPECT_EQ(groupNames(*parser.persons()[0], MembershipKind::fax), L"総務,営業");
    EXPECT_EQ(groupNames(*parser.persons()[1], MembershipKind::fax), L"総務");
}

}  // namespace
