/*
 * Exercises LegacyParser on 18-column legacy CSV bytes written to a temporary folder. Each case
 * sets a language, whose code page decodes the bytes, then parses and checks the returned code,
 * the persons' numbered fields, and the groups with their memberships. The line() helper builds a
 * row from a column-to-cell map, so a case states only the cells it cares about. Column 6 defines
 * fax groups and column 7 holds their furigana. Columns 11 and 14 only name groups for mail and
 * IP-fax membership, and these resolve once the whole file is read. A failed parse keeps no
 * persons or groups, not even those from an earlier successful parse.
 */
#include "formats/legacy/legacy_reader.h"

#include <gtest/gtest.h>

#include <cctype>

#include <map>
#include <string>
#include <vector>

#include "formats/import_result.h"
#include "formats/common/line_reader.h"
#include "support/temp_folder.h"

namespace {

// One legacy line of 18 cells, the given columns filled.
std::string line(const std::map<int, std::string>& cells) {
    // Cells are joined by 17 commas and the row always ends in LF, with any column absent from the
    // map left empty; line({{0, "A"}, {6, "G"}}) gives A, six commas, G, eleven commas and a
    // newline.
    std::string out;
    for (int column = 0; column < 18; ++column) {
        if (column > 0) out += ',';
        if (auto it = cells.find(column); it != cells.end()) out += it->second;
    }
    return out + "\n";
}

// Keeps the given order, so a comparison also checks the order in which groups were created or
// joined.
std::vector<std::wstring> names(const std::vector<GroupInfo*>& groups) {
    std::vector<std::wstring> out;
    for (const GroupInfo* g : groups) out.push_back(g->name());
    return out;
}

class LegacyParse : public testing::Test {
protected:
    // The language is set again before each call because a test that parses twice reuses the
    // fixture's parser.
    int parse(const std::string& bytes) {
        parser.setLanguage(L"english");
        return parser.parse(folder.write("in.csv", bytes));
    }

    TempFolder folder;
    LegacyParser parser;
};

TEST_F(LegacyParse, ColumnsFillTheirFields) {
    ASSERT_EQ(parse(line({{0, "Taro"}, {1, "taro"}, {2, "Acme"}, {3, "acme"}, {4, "Sales"}, {5, "0123"},
                          {8, "x"}, {9, "G4"}, {10, "t@example.com"}, {12, "1"}, {13, "10.0.0.1"},
                          {15, "SIP"}, {16, "12"}, {17, "1"}})),
              ParseOk);
    ASSERT_EQ(parser.persons().size(), 1u);
    const PersonInfo& p = *parser.persons()[0];
    // Field order is not column order: column 5 fills field 6 and column 8 fills field 5. Columns
    // 6, 7, 11 and 14 hold group names rather than fields. Type cells are lowercased (G4 to g4,
    // SIP to sip) and the flags 1 become on.
    const std::vector<std::wstring> expected = {L"Taro", L"taro", L"Acme", L"acme", L"Sales", L"x",
                                                L"0123", L"g4", L"t@example.com", L"on", L"10.0.0.1",
                                                L"sip", L"12", L"on"};
    for (int field = 0; field < 14; ++field) EXPECT_EQ(p.field(field), expected[field]) << field;
    // index is the 1-based physical line of the row, here 1.
    EXPECT_EQ(p.index, 1);
}

// One conversion case: the raw cell put in a column, and the wide value expected in the numbered
// field.
struct Conversion {
    int column;
    std::string cell;
    int field;
    std::wstring value;
};

class LegacyConversion : public testing::TestWithParam<Conversion> {};

// ctest lists each case by its column and cell rather than its bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << "column " << c.column << " cell [" << c.cell << "]"; }

TEST_P(LegacyConversion, CellBecomesFieldValue) {
    const auto& c = GetParam();
    TempFolder folder;
    LegacyParser parser;
    parser.setLanguage(L"english");
    // Column 0 carries a name so that the row yields a person; rows without one yield none in the
    // group-only and physical-line tests below.
    ASSERT_EQ(parser.parse(folder.write("in.csv", line({{0, "N"}, {c.column, c.cell}}))), ParseOk);
    ASSERT_EQ(parser.persons().size(), 1u);
    EXPECT_EQ(parser.persons()[0]->field(c.field), c.value);
}

// Line types in column 9 map only from their exact upper-case spellings, so lower-case g3 and an
// empty cell give empty. Column 12 maps 0 and 1 to off and on but passes other text such as yes
// through. Column 17 maps only 0 and 1 and gives empty for on. Column 15 gives h323 for an empty
// cell or H.323, sip for SIP, and empty for lower-case sip. A quoted cell in column 8 keeps its
// comma.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyConversion, testing::Values(
    Conversion{9, "G3", 7, L"g3"}, Conversion{9, "G3-2", 7, L"g3_2"}, Conversion{9, "G3-3", 7, L"g3_3"},
    Conversion{9, "G4", 7, L"g4"}, Conversion{9, "G3OUT", 7, L"g3out"}, Conversion{9, "G3IN", 7, L"g3in"},
    Conversion{9, "I-G3", 7, L"ig3"}, Conversion{9, "EXT", 7, L"ext"}, Conversion{9, "g3", 7, L""},
    Conversion{9, "", 7, L""},
    Conversion{12, "0", 9, L"off"}, Conversion{12, "1", 9, L"on"}, Conversion{12, "yes", 9, L"yes"},
    Conversion{12, "", 9, L""},
    Conversion{15, "", 11, L"h323"}, Conversion{15, "H.323", 11, L"h323"}, Conversion{15, "SIP", 11, L"sip"},
    Conversion{15, "sip", 11, L""},
    Conversion{17, "0", 13, L"off"}, Conversion{17, "1", 13, L"on"}, Conversion{17, "on", 13, L""},
    Conversion{8, "\"a,b\"", 5, L"a,b"}),
    [](const auto& info) {
        // Column9_G3_2: the column and the cell, with every other character as an underscore.
        std::string cell = info.param.cell.empty() ? "empty" : info.param.cell;
        // isalnum gets the char as unsigned char so that bytes above 0x7F are never passed as
        // negative values.
        for (char& ch : cell) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        // The index suffix keeps every name unique; the tenth case, column 9 with an empty cell,
        // is named Column9_empty_9.
        return "Column" + std::to_string(info.param.column) + "_" + cell + "_" + std::to_string(info.index);
    });

// One whole-file case: a name for the test, the bytes written, and the code parse() must return.
struct ResultCase {
    const char* name;
    std::string bytes;
    int result;
};

class LegacyResult : public testing::TestWithParam<ResultCase> {};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

TEST_P(LegacyResult, Code) {
    TempFolder folder;
    LegacyParser parser;
    parser.setLanguage(L"english");
    EXPECT_EQ(parser.parse(folder.write("in.csv", GetParam().bytes)), GetParam().result);
    // Only for the cannot-open cases does the test also require that nothing read before the
    // failure is kept.
    if (GetParam().result == ParseCannotOpen) {
        EXPECT_TRUE(parser.persons().empty());
        EXPECT_TRUE(parser.groups().empty());
    }
}

// A valid row naming person A and group G. Placed before a bad line, it shows that a later fault
// fails the whole file.
const std::string kGood = line({{0, "A"}, {6, "G"}});

// Zero bytes give ParseEmptyFile, but a single empty line, or one after good rows, gives
// ParseCannotOpen. So do an unclosed quote and a quote reaching into the next line. A row of 17 or
// 19 cells is ParseIllegalFormat, and a lone CR ends a row, so a\rb leaves the first row one cell
// long. A last row without a line end is accepted, as are CRLF endings. Under the english code
// page, byte 0x81 and a NUL in a cell are both ParseIllegalFormat.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyResult, testing::Values(
    ResultCase{"zero_bytes", "", ParseEmptyFile},
    ResultCase{"one_empty_line", "\n", ParseCannotOpen},
    ResultCase{"one_blank_crlf_line", "\r\n", ParseCannotOpen},
    ResultCase{"empty_line_after_good_ones", kGood + "\n" + kGood, ParseCannotOpen},
    ResultCase{"unterminated_quote", kGood + "a,\"b" + std::string(16, ',') + "\n", ParseCannotOpen},
    ResultCase{"quote_cannot_span_lines", "\"a\n" + kGood, ParseCannotOpen},
    ResultCase{"seventeen_cells", std::string(16, ',') + "\n", ParseIllegalFormat},
    ResultCase{"nineteen_cells_last", kGood + std::string(18, ','), ParseIllegalFormat},
    ResultCase{"lone_cr_splits_the_row", "a\rb" + std::string(17, ',') + "\n", ParseIllegalFormat},
    ResultCase{"no_line_end_at_all", std::string(17, ','), ParseOk},
    ResultCase{"crlf_lines", "A" + std::string(17, ',') + "\r\nB" + std::string(17, ',') + "\r\n", ParseOk},
    ResultCase{"invalid_byte_for_code_page", "\x81" + std::string(17, ',') + "\n", ParseIllegalFormat},
    ResultCase{"nul_in_a_cell", std::string("a\0b", 3) + std::string(17, ',') + "\n", ParseIllegalFormat}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacyParse, FilesThatCannotBeOpened) {
    // Both a path that does not exist and the folder path itself give ParseCannotOpen.
    EXPECT_EQ(parser.parse(folder.wpath("missing.csv")), ParseCannotOpen);
    EXPECT_EQ(parser.parse(platform::fromUtf8(folder.path(""))), ParseCannotOpen);
}

TEST_F(LegacyParse, LinesDecodeInTheLanguagesCodePage) {
    // "日本" in CP932.
    const std::string bytes = "\x93\xfa\x96\x7b" + std::string(17, ',') + "\n";
    // The language is set before parse because it picks the code page that decodes each line.
    parser.setLanguage(L"japanese");
    ASSERT_EQ(parser.parse(folder.write("jp.csv", bytes)), ParseOk);
    EXPECT_EQ(parser.persons()[0]->field(0), L"日本");
}

TEST_F(LegacyParse, GroupOnlyLineDefinesGroupsWithoutDestination) {
    // Names in column 6 split at '|', and the furigana in column 7 split the same way, position by
    // position, so B with no second furigana gets empty. Both groups take the row's line, 1, as
    // index. With column 0 empty, no person is made.
    ASSERT_EQ(parse(line({{6, "A|B"}, {7, "a"}})), ParseOk);
    EXPECT_TRUE(parser.persons().empty());
    ASSERT_EQ(parser.groups().size(), 2u);
    EXPECT_EQ(parser.groups()[0]->name(), L"A");
    EXPECT_EQ(parser.groups()[0]->furigana(), L"a");
    EXPECT_EQ(parser.groups()[1]->name(), L"B");
    EXPECT_EQ(parser.groups()[1]->furigana(), L"");
    EXPECT_EQ(parser.groups()[1]->index, 1);
}

// A column 6 cell and the group names it must yield, in order.
struct SplitCase {
    std::string cell;
    std::vector<std::wstring> names;
};

class LegacyGroupSplit : public testing::TestWithParam<SplitCase> {};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << "cell [" << c.cell << "]"; }

TEST_P(LegacyGroupSplit, NamesOfColumnSix) {
    TempFolder folder;
    LegacyParser parser;
    parser.setLanguage(L"english");
    // The same names must come out both as the file's groups and as the person's fax memberships.
    ASSERT_EQ(parser.parse(folder.write("in.csv", line({{0, "N"}, {6, GetParam().cell}}))), ParseOk);
    EXPECT_EQ(names(parser.groups()), GetParam().names);
    EXPECT_EQ(names(parser.persons()[0]->groups(MembershipKind::fax)), GetParam().names);
}

// An empty name between two bars is kept, and the empty name after A's trailing bar is dropped. A
// lone bar gives a single empty name, an empty cell gives none, and a repeated name counts once.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyGroupSplit, testing::Values(
    SplitCase{"A||B", {L"A", L"", L"B"}}, SplitCase{"A|", {L"A"}}, SplitCase{"|", {L""}},
    SplitCase{"", {}}, SplitCase{"A|A", {L"A"}}));

TEST_F(LegacyParse, MembershipsResolveAfterTheWholeFile) {
    ASSERT_EQ(parse(line({{0, "Early"}, {6, "Later"}, {11, "Later|Nowhere"}, {14, "Later"}}) +
                    line({{0, "Second"}, {6, "Later|Other"}, {7, "l|o"}})),
              ParseOk);
    ASSERT_EQ(parser.persons().size(), 2u);
    PersonInfo* early = parser.persons()[0];
    PersonInfo* second = parser.persons()[1];
    // "Later" comes from line 1 itself; only column 6 defines groups.
    EXPECT_EQ(names(parser.groups()), (std::vector<std::wstring>{L"Later", L"Other"}));
    GroupInfo* later = parser.groups()[0];
    EXPECT_EQ(later->furigana(), L"");
    // Members are listed in line order, early before second.
    EXPECT_EQ(later->members(MembershipKind::fax), (std::vector<PersonInfo*>{early, second}));
    EXPECT_EQ(later->members(MembershipKind::mail), (std::vector<PersonInfo*>{early}));
    EXPECT_EQ(later->members(MembershipKind::ipfax), (std::vector<PersonInfo*>{early}));
    EXPECT_EQ(names(early->groups(MembershipKind::mail)), (std::vector<std::wstring>{L"Later"}));
}

TEST_F(LegacyParse, GroupDefinedOnALaterLineStillGetsItsMembers) {
    ASSERT_EQ(parse(line({{0, "Member"}, {10, "m@example.com"}, {11, "Late"}}) + line({{6, "Late"}, {7, "late"}})),
              ParseOk);
    ASSERT_EQ(parser.groups().size(), 1u);
    EXPECT_EQ(parser.groups()[0]->index, 2);
    EXPECT_EQ(parser.groups()[0]->members(MembershipKind::mail), parser.persons());
}

TEST_F(LegacyParse, MailOrIpFaxNamesDefineNoGroups) {
    // Names found only in columns 11 and 14 create no group, so the person's memberships to them
    // are empty too.
    ASSERT_EQ(parse(line({{0, "N"}, {11, "M"}, {14, "I"}})), ParseOk);
    EXPECT_TRUE(parser.groups().empty());
    EXPECT_TRUE(parser.persons()[0]->groups(MembershipKind::mail).empty());
}

TEST_F(LegacyParse, RepeatedGroupNameKeepsTheFirstDefinition) {
    // The second row's furigana, second, is ignored, but both rows still join G as fax members.
    ASSERT_EQ(parse(line({{0, "One"}, {6, "G"}, {7, "first"}}) + line({{0, "Two"}, {6, "G"}, {7, "second"}})),
              ParseOk);
    ASSERT_EQ(parser.groups().size(), 1u);
    EXPECT_EQ(parser.groups()[0]->furigana(), L"first");
    EXPECT_EQ(parser.groups()[0]->members(MembershipKind::fax).size(), 2u);
}

TEST_F(LegacyParse, IndexIsThePhysicalLineNumber) {
    ASSERT_EQ(parse(line({}) + line({{6, "G"}}) + line({{0, "Third"}})), ParseOk);
    ASSERT_EQ(parser.persons().size(), 1u);
    EXPECT_EQ(parser.persons()[0]->index, 3);
    EXPECT_EQ(parser.groups()[0]->index, 2);
}

TEST_F(LegacyParse, FailedParseDropsEverythingItHadRead) {
    // This call reuses the parser. The trailing extra newline makes an empty line, and the failure
    // also clears the person and group kept from the first call.
    ASSERT_EQ(parse(line({{0, "A"}, {6, "G"}})), ParseOk);
    EXPECT_EQ(parse(line({{0, "B"}}) + "\n"), ParseCannotOpen);
    EXPECT_TRUE(parser.persons().empty());
    EXPECT_TRUE(parser.groups().empty());
}

TEST_F(LegacyParse, ThousandsOfGroupsOnOneLine) {
    std::string list;
    // Names cycle through i % 3000, so 5000 entries hold 3000 distinct names and 2000 repeats.
    // Repeats collapse, giving 3000 groups and 3000 memberships of each kind. The mail list
    // resolves because column 6 defines the same names.
    for (int i = 0; i < 5000; ++i) list += (i ? "|" : "") + std::to_string(i % 3000);
    ASSERT_EQ(parse(line({{0, "N"}, {6, list}, {11, list}})), ParseOk);
    EXPECT_EQ(parser.groups().size(), 3000u);
    EXPECT_EQ(parser.persons()[0]->groups(MembershipKind::fax).size(), 3000u);
    EXPECT_EQ(parser.persons()[0]->groups(MembershipKind::mail).size(), 3000u);
}

}  // namespace

namespace {

TEST_F(LegacyParse, LargeFilesStayLinear) {
    // 200 000 lines naming 2000 groups, one line as long as a line may be.
    constexpr std::size_t kLongValue = LineReader::kMaxLineBytes - 64;
    std::string bytes;
    // The reserve allows 48 bytes per ordinary row plus the long one.
    bytes.reserve(200000 * 48 + kLongValue);
    for (int i = 0; i < 200000; ++i) {
        const std::string g = "G" + std::to_string(i % 2000);
        // Row 1 carries the long name, and its remaining cells take about 32 of the 64 bytes left
        // under the limit. Each row puts 0123 in column 5, Gk|Gkx in column 6, G3 in column 9, and
        // 0 in columns 12 and 17, where k is i % 2000.
        const std::string name = i == 1 ? std::string(kLongValue, 'x') : "N" + std::to_string(i);
        bytes += name + ",,,,,0123," + g + "|" + g + "x,,,G3,,,0,,,,,0\n";
    }
    ASSERT_EQ(parse(bytes), ParseOk);
    EXPECT_EQ(parser.persons().size(), 200000u);
    // The 2000 values of k each give Gk and Gkx, making 4000 groups. G0 comes first and has a fax
    // member on every 2000th row, 100 in all.
    EXPECT_EQ(parser.groups().size(), 4000u);
    EXPECT_EQ(parser.persons()[1]->field(0).size(), kLongValue);
    EXPECT_EQ(parser.groups()[0]->members(MembershipKind::fax).size(), 100u);
}

}  // namespace
