#include "ui/services/text_format.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const wchar_t* format;
    const wchar_t* argument;
    const wchar_t* expected;
};

TEST(TextFormat, FillsTheTextArgumentAndNeverReadsMoreThanOne) {
    const TextCase cases[] = {
        {L"The file %s could not be opened.", L"/home/u/a.zab", L"The file /home/u/a.zab could not be opened."},
        {L"%s", L"", L""},
        {L"100%% of %s", L"it", L"100% of it"},
        {L"%s and %s", L"one", L"one and "},   // a second conversion has nothing to show
        {L"limit %d", L"x", L"limit "},         // a number conversion does not take a text
        {L"[%5s|%-4s]", L"ab", L"[   ab|]"},
        {L"%.2s", L"abcdef", L"ab"},
        {L"50%", L"x", L"50%"},                 // a dangling percent sign stays
        {L"%q %s", L"x", L"%q x"},              // unknown conversions stay as written
        {L"no conversion", L"x", L"no conversion"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ui::formatWithText(c.format, c.argument), c.expected) << c.format;
    }
}

TEST(TextFormat, FillsTheNumberArgument) {
    EXPECT_EQ(ui::formatWithNumber(L"at most %d destinations", 2000), L"at most 2000 destinations");
    EXPECT_EQ(ui::formatWithNumber(L"%06d|", 2000), L"002000|");
    EXPECT_EQ(ui::formatWithNumber(L"%-6d|", 2000), L"2000  |");
    EXPECT_EQ(ui::formatWithNumber(L"%s", 2000), L"");
    // A width beyond reason is capped instead of allocating what the format asks for.
    EXPECT_LE(ui::formatWithNumber(L"%99999999999999999999d", 1).size(), 1024u);
}

TEST(TextFormat, FillsTwoNumbersInTheirOrder) {
    EXPECT_EQ(ui::formatWithNumbers(L"%d destinations and %d groups", 3, 1), L"3 destinations and 1 groups");
    EXPECT_EQ(ui::formatWithNumbers(L"%d, %d, %d", 3, 1), L"3, 1, ");  // a third has nothing to show
    EXPECT_EQ(ui::formatWithNumbers(L"%s %d", 3, 1), L" 1");          // a text conversion uses up the first
}

TEST(TextFormat, ResultIsNotCutAtTheOldBufferSize) {
    const std::wstring longPath(1000, L'p');
    EXPECT_EQ(ui::formatWithText(L"<%s>", longPath), L"<" + longPath + L">");
}

}  // namespace
