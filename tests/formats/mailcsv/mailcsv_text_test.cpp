// The text layer of mail-client CSV files: encodings, the separator, and RFC 4180 records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/mailcsv/mailcsv_text.h"

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

// decodeMailCsvBytes tries a byte-order mark first, then strict UTF-8, then the named fallback
// code page. It returns nullopt for UTF-16 with an odd byte count, or when the fallback also
// rejects the bytes, and an empty string for empty input. A surrogate pair after a UTF-16 mark
// must come back as one character.
TEST(MailCsvDecoding, EncodingFollowsMarkThenUtf8ThenCodePage) {
    const struct {
        const char* what;
        std::string bytes;
        std::string fallback;
        std::optional<std::wstring> text;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" "a\xC3\xA9", "CP1252", L"a\u00e9"},
        {"UTF-16LE mark", std::string("\xFF\xFE" "a\0\x42\x30", 6), "CP1252", L"a\u3042"},
        {"UTF-16BE mark", std::string("\xFE\xFF\0a\x30\x42", 6), "CP1252", L"a\u3042"},
        {"UTF-16 with a character above the BMP", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "CP1252", L"\U0001F600"},
        {"valid UTF-8 wins over the code page", "\xE3\x81\x82", "CP932", L"\u3042"},
        {"not UTF-8: the code page", "\x82\xA0", "CP932", L"\u3042"},
        {"not UTF-8: Western code page", "caf\xE9", "CP1252", L"caf\u00e9"},
        {"UTF-16 with an odd byte", std::string("\xFF\xFE" "a\0b", 5), "CP1252", std::nullopt},
        {"invalid in the code page too", "\x81\x81\x81", "CP1252", std::nullopt},
        {"empty", "", "CP1252", L""},
    };
    // The fallback is passed by its code page name; the expected optional distinguishes failure
    // from empty text.
    for (const auto& c : cases) EXPECT_EQ(decodeMailCsvBytes(c.bytes, c.fallback), c.text) << c.what;
}

// detectDelimiter counts comma, semicolon and tab outside quotes on the first non-blank record
// only. A tie, or no separator at all, yields the comma, as "a;b,c" and "single" show.
TEST(MailCsvDecoding, SeparatorIsTheCommonestOutsideQuotesOnTheFirstRecord) {
    const struct {
        std::wstring text;
        wchar_t delimiter;
    } cases[] = {
        {L"a,b,c", L','},
        {L"a;b;c", L';'},
        {L"a\tb\tc", L'\t'},
        {L"\"x;y;z\",b,c", L','},    // quoted separators do not count
        {L"a;b\nc,d,e,f,g", L';'},   // only the first record counts
        {L"\n\na\tb", L'\t'},        // leading blank lines are passed over
        {L"a;b,c", L','},            // a tie keeps the comma
        {L"single", L','},
    };
    for (const auto& c : cases) EXPECT_EQ(detectDelimiter(c.text), c.delimiter) << std::string(c.text.begin(), c.text.end());
}

TEST(MailCsvTableReading, QuotingLineEndsAndBlankLines) {
    const struct {
        std::wstring text;
        Rows rows;
        std::vector<std::int32_t> lines;
    } cases[] = {
        {L"a,b\r\nc,d\r\n", {{L"a", L"b"}, {L"c", L"d"}}, {1, 2}},
        {L"a,b\rc,d", {{L"a", L"b"}, {L"c", L"d"}}, {1, 2}},
        {L"\"x\r\ny\",z\nw", {{L"x\r\ny", L"z"}, {L"w"}}, {1, 3}},
        {L"\"say \"\"hi\"\"\",2", {{L"say \"hi\"", L"2"}}, {1}},
        {L"a\"b,\"c\"d", {{L"a\"b", L"cd"}}, {1}},
        {L"a,,\n\n\n,\n", {{L"a", L"", L""}, {L"", L""}}, {1, 4}},
        {L"\"\",\"\"", {{L"", L""}}, {1}},
        {L"", {}, {}},
    };
    for (const auto& c : cases) {
        MailCsvTable table;
        // ASSERT stops the case when reading fails, since the rows and lines would then mean
        // nothing.
        ASSERT_TRUE(readMailCsvTable(c.text, L',', table));
        EXPECT_EQ(table.rows, c.rows);
        EXPECT_EQ(table.lines, c.lines);
    }
}

// An unclosed quote must fail and leave no rows, rather than reading the rest of the file into one
// cell.
TEST(MailCsvTableReading, OpenQuoteAtTheEndFailsInsteadOfSwallowingRecords) {
    MailCsvTable table;
    EXPECT_FALSE(readMailCsvTable(L"Name,Email\n\"Ann,ann@x\nBen,ben@x\n", L',', table));
    EXPECT_TRUE(table.rows.empty());
}

// Only the chosen separator splits; the other candidates stay inside cells. The table is reused,
// so the exact second comparison also shows that a read replaces earlier rows.
TEST(MailCsvTableReading, OtherSeparators) {
    MailCsvTable table;
    ASSERT_TRUE(readMailCsvTable(L"a;\"b;c\";d,x\ty", L';', table));
    EXPECT_EQ(table.rows, (Rows{{L"a", L"b;c", L"d,x\ty"}}));
    ASSERT_TRUE(readMailCsvTable(L"a\t\"b\tc\"\td;x", L'\t', table));
    EXPECT_EQ(table.rows, (Rows{{L"a", L"b\tc", L"d;x"}}));
}

}  // namespace
