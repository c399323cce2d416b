/*
 * Tests Csv::table_t on four fronts: parsing wide text into rows of cells, reading positions
 * outside the table, building a table with pushCell and newRow, and serialising it back through a
 * per-cell transform. Each parse case is compared through rowsOf, which copies a table into nested
 * vectors so a whole table is checked with one EXPECT_EQ.
 */
#include "formats/common/csv_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

// Reads each row only up to columns(r) through at(), so it stays inside the table and never
// throws; an empty table gives an empty vector.
Rows rowsOf(const Csv::table_t& table) {
    Rows rows;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < table.columns(r); ++c) rows.back().push_back(table.at(r, c));
    }
    return rows;
}

// One parse input, whether parse should return true, and the rows expected after it; every failing
// case expects no rows, so a failed parse must leave the table empty.
struct TokeniseCase {
    const char* name;
    const wchar_t* text;
    bool ok;
    Rows rows;
};

class Tokenise : public testing::TestWithParam<TokeniseCase> {};

// ctest lists each case by its name rather than its bytes.
void PrintTo(const TokeniseCase& c, std::ostream* os) { *os << c.name; }

TEST_P(Tokenise, GivesRowsAndCells) {
    const auto& c = GetParam();
    Csv::table_t table;
    // The rows are checked whether or not parse succeeded.
    EXPECT_EQ(table.parse(c.text), c.ok);
    EXPECT_EQ(rowsOf(table), c.rows);
}

// Each instance is named by the case's name. The cases pin down edge rules: a final line end adds
// no row, an empty quoted last cell is dropped, a lone CR ends a row, and the three LFs in
// "a\n\n\nb" give only one empty row.
INSTANTIATE_TEST_SUITE_P(Cases, Tokenise, testing::Values(
    TokeniseCase{"TwoRowsWithoutFinalLineEnd", L"a,b\r\nc", true, {{L"a", L"b"}, {L"c"}}},
    TokeniseCase{"FinalLineEndAddsNoRow", L"a,b\r\n", true, {{L"a", L"b"}}},
    TokeniseCase{"TrailingCommaGivesEmptyCell", L"a,\r\n", true, {{L"a", L""}}},
    TokeniseCase{"OnlyCommas", L",,", true, {{L"", L"", L""}}},
    TokeniseCase{"QuotedCommaAndDoubledQuotes", L"\"x,\"\"y\"\"\",z", true, {{L"x,\"y\"", L"z"}}},
    TokeniseCase{"QuoteInsideUnquotedCell", L"ab\"c", true, {{L"ab\"c"}}},
    TokeniseCase{"TextAfterClosingQuoteJoins", L"\"ab\"cd", true, {{L"abcd"}}},
    TokeniseCase{"QuotedLineBreak", L"\"a\r\nb\"", true, {{L"a\r\nb"}}},
    TokeniseCase{"UnterminatedQuote", L"a,\"b", false, {}},
    TokeniseCase{"LoneQuote", L"\"", false, {}},
    TokeniseCase{"EmptyText", L"", true, {}},
    TokeniseCase{"EmptyQuotedLastCellDropped", L"a,\"\"", true, {{L"a"}}},
    TokeniseCase{"RunOfBlankLines", L"a\n\n\nb", true, {{L"a"}, {L""}, {L"b"}}},
    TokeniseCase{"LoneLineFeed", L"\n", true, {{L""}}},
    TokeniseCase{"LoneCarriageReturnSplits", L"a\rb", true, {{L"a"}, {L"b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvTable, NulIsAnOrdinaryCharacter) {
    Csv::table_t table;
    // The length 5 keeps the literal's embedded NUL, which would otherwise end the string.
    ASSERT_TRUE(table.parse(std::wstring(L"a\0b,c", 5)));
    EXPECT_EQ(rowsOf(table), (Rows{{std::wstring(L"a\0b", 3), L"c"}}));
}

TEST(CsvTable, PositionsOutsideTheTableThrow) {
    Csv::table_t table;
    // After the failed parse the table holds no rows, so even columns(0) throws.
    EXPECT_FALSE(table.parse(L"a,\"b"));
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_THROW(table.columns(0), std::out_of_range);

    ASSERT_TRUE(table.parse(L"a,b"));
    EXPECT_EQ(table.columns(0), 2u);
    EXPECT_THROW(table.at(0, 2), std::out_of_range);
    EXPECT_THROW(table.at(1, 0), std::out_of_range);
    // The try block checks the exception's message, which EXPECT_THROW cannot.
    try {
        table.columns(5);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Csv::table_t : specified index is too large");
    }
}

TEST(CsvTable, PushCellCountsRowsOnceTheyHoldACell) {
    Csv::table_t table;
    // A row with no cells yet is not counted; the row counts once pushCell gives it a cell.
    table.newRow();
    EXPECT_EQ(table.rowCount(), 0u);
    table.pushCell(L"x");
    table.pushCell(L"y");
    EXPECT_EQ(table.rowCount(), 1u);
    table.clear();
    EXPECT_EQ(table.rowCount(), 0u);
}

// The table built here is "a,b" and "\"q\"" in the first row, an empty second row, then "" and
// "line\nbreak". Serialise drops the empty row, joins cells with commas, and ends each row with CR
// LF. It writes quotes and line breaks as they are and calls the transform only for the cell
// holding a comma.
TEST(CsvTable, SerialiseSkipsEmptyRowsAndTransformsOnlyCellsWithCommas) {
    Csv::table_t table;
    table.pushCell(L"a,b");
    table.pushCell(L"\"q\"");
    table.newRow();
    table.newRow();
    table.pushCell(L"");
    table.pushCell(L"line\nbreak");
    table.newRow();

    bool flag = false;
    int calls = 0;
    const auto text = table.serialise(
        [&](const std::wstring& cell, bool& f) {
            ++calls;
            return Csv::removeCommas(cell, f);
        },
        flag);
    // "a,b" became "ab" through removeCommas; the other cells are unchanged.
    EXPECT_EQ(text, L"ab,\"q\"\r\n,line\nbreak\r\n");
    EXPECT_TRUE(flag);
    // One call shows the transform ran only for the cell holding a comma.
    EXPECT_EQ(calls, 1);

    Csv::table_t plain;
    plain.pushCell(L"a");
    bool untouched = false;
    EXPECT_EQ(plain.serialise(Csv::removeCommas, untouched), L"a\r\n");
    // No cell holds a comma, so removeCommas is never reached and the flag stays false.
    EXPECT_FALSE(untouched);
    EXPECT_EQ(Csv::table_t().serialise(Csv::removeCommas, untouched), L"");
}

TEST(CsvTable, LongLineIsOneCell) {
    // 1 << 20 is 1,048,576 characters per cell, and table_t splits them into two cells with no
    // length limit.
    const std::wstring big(1 << 20, L'x');
    Csv::table_t table;
    ASSERT_TRUE(table.parse(big + L"," + big));
    EXPECT_EQ(table.columns(0), 2u);
    EXPECT_EQ(table.at(0, 1).size(), big.size());
}

}  // namespace
