/*
 * Checks limitText, which compares the text before and after an edit and keeps only what was typed
 * or pasted. It drops characters the code page cannot carry and trims the new part from its end
 * until the text fits the byte limit, then returns the text, the caret and a changed flag.
 * ansiCharBytes gives a character's size in a code page, with 0 when it cannot be carried.
 */
#include "ui/services/byte_limit.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// caret is where the edit left the caret in current; expectedCaret is checked only when changed is
// expected.
struct LimitCase {
    const char* name;
    const char* codePage;
    std::wstring previous;
    std::wstring current;
    std::size_t caret;
    std::size_t limit;
    std::wstring expected;
    std::size_t expectedCaret;
    bool changed;
};

// 64 'a' fill a 64-byte limit in CP1252; 31 and 32 kana take 62 and 64 bytes in CP932.
const std::wstring a64(64, L'a');
const std::wstring kana31(31, L'\u3042');
const std::wstring kana32(32, L'\u3042');
const std::wstring emoji = L"\U0001F600";

TEST(ByteLimit, FiltersAndTrimsAsTyped) {
    // For the middle paste, abcd and efgh stay and use 8 of the 10 bytes, so only 12 of 123456 fit
    // and the caret ends after them at 6.
    const LimitCase cases[] = {
        {"fits", "CP1252", L"ab", L"abc", 3, 64, L"abc", 3, false},
        {"65th byte typed at the end", "CP1252", a64, a64 + L"b", 65, 64, a64, 64, true},
        {"32 double-byte characters fill 64 bytes", "CP932", kana31, kana32, 32, 64, kana32, 32, false},
        {"the 33rd double-byte character is undone", "CP932", kana32, kana32 + L"\u3042", 33, 64, kana32, 32, true},
        {"a double-byte character counts 2 in CP932", "CP932", L"abc", L"abc\u3042", 4, 4, L"abc", 3, true},
        {"outside CP1252 is dropped", "CP1252", L"ab", L"a\u3042b", 2, 64, L"ab", 1, true},
        {"emoji dropped, caret moves back by its two units", "CP932", L"ab", L"a" + emoji + L"b", 3, 64, L"ab", 1,
         true},
        {"a typed bell character is dropped", "CP1252", L"ab", L"ab\a", 3, 64, L"ab", 2, true},
        {"a lone surrogate is dropped", "CP1252", L"ab", std::wstring(L"ab") + wchar_t(0xD800), 3, 64, L"ab", 2, true},
        {"paste in the middle keeps head and tail and cuts the paste from its end", "CP1252", L"abcdefgh",
         L"abcd123456efgh", 10, 10, L"abcd12efgh", 6, true},
        {"paste at the start", "CP1252", L"wxyz", L"12345wxyz", 5, 6, L"12wxyz", 2, true},
        {"a CR LF pair goes as one removal", "CP1252", L"ab", L"ab\r\n", 4, 3, L"ab", 2, true},
        {"the device field holds 5 bytes", "CP932", L"12345", L"123456", 6, 5, L"12345", 5, true},
        {"a too long text without anything new stays", "CP1252", L"abcdef", L"abcdef", 6, 3, L"abcdef", 6, false},
        // Only what was typed or pasted is limited: a stored text is never cut or filtered.
        {"a stored character the code page cannot carry stays", "CP1252", L"\u6771 Office",
         L"\u6771 OfficeX\u3042", 10, 64, L"\u6771 OfficeX", 9, true},
        {"a stored text over the limit takes nothing new and loses nothing", "CP1252", L"abcdef", L"abcXdef", 4, 3,
         L"abcdef", 3, true},
        {"deleting from a stored text over the limit is left alone", "CP1252", L"\u6771abcdef", L"\u6771abdef", 3, 3,
         L"\u6771abdef", 3, false},
    };
    for (const LimitCase& c : cases) {
        const ui::LimitedText got = ui::limitText(c.previous, c.current, c.caret, c.limit, c.codePage);
        EXPECT_EQ(got.text, c.expected) << c.name;
        EXPECT_EQ(got.changed, c.changed) << c.name;
        // When nothing changed the caret is not checked.
        if (c.changed) {
            EXPECT_EQ(got.caret, c.expectedCaret) << c.name;
        }
    }
}

// 0 means the character has no form in that code page.
TEST(ByteLimit, CharacterSizesFollowTheCodePage) {
    EXPECT_EQ(ui::ansiCharBytes(L'a', "CP1252"), 1u);
    EXPECT_EQ(ui::ansiCharBytes(L'\u00E9', "CP1252"), 1u);
    EXPECT_EQ(ui::ansiCharBytes(L'\u00E9', "CP932"), 0u);
    EXPECT_EQ(ui::ansiCharBytes(L'\u3042', "CP932"), 2u);
    EXPECT_EQ(ui::ansiCharBytes(L'\uFF76', "CP932"), 1u);  // half-width katakana
    EXPECT_EQ(ui::ansiCharBytes(L'\u0100', "CP1252"), 0u);  // no look-alike mapping to 'A'
    EXPECT_EQ(ui::ansiCharBytes(L'\a', "CP1252"), 0u);
}

// The huge paste sits between he and ad, which take 4 of the 64 bytes, so 60 x remain and the kana
// and emoji after them are cut; the five-second bound catches work that grows faster than the
// paste.
TEST(ByteLimit, AMegabytePasteIsHandledInLinearTime) {
    const std::wstring huge = std::wstring(1 << 20, L'x') + L"\u3042" + emoji;
    const auto start = std::chrono::steady_clock::now();
    const ui::LimitedText got = ui::limitText(L"head", L"he" + huge + L"ad", 2 + huge.size(), 64, "CP1252");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(got.text, L"he" + std::wstring(60, L'x') + L"ad");
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
