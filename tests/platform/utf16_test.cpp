/*
 * Checks the platform UTF-16 helpers: counting UTF-16 units, the little-endian byte round trip,
 * ordering texts by their units and strict UTF-8 decoding. Each test checks one helper against
 * another (byte length against unit count, utf16Less against comparing toUtf16 results) or against
 * fixed bytes, so a change in any one helper shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include "platform/utf16.h"

#include <vector>

namespace {

TEST(Utf16, CountsUnits) {
    EXPECT_EQ(platform::utf16Length(L""), 0u);
    EXPECT_EQ(platform::utf16Length(L"a\u3042"), 2u);
    EXPECT_EQ(platform::utf16Length(L"\U0001F600x"), 3u);  // outside the BMP: a pair
}

TEST(Utf16, LittleEndianRoundTripKeepsLoneSurrogates) {
    // Two of these texts hold lone surrogates, one in the middle and one reversed pair, and each
    // must come back from the bytes unchanged.
    const std::wstring texts[] = {L"", L"Taro", L"\u5c71\u7530", L"\U0001F600", std::wstring(L"a\xD800z"),
                                  std::wstring(L"\xDC00\xD800")};
    for (const auto& text : texts) {
        const std::string bytes = platform::toUtf16le(text);
        // Every unit becomes exactly two bytes, so the byte length is twice the unit count.
        EXPECT_EQ(bytes.size(), 2 * platform::utf16Length(text));
        EXPECT_EQ(platform::fromUtf16le(bytes), text);
    }
    EXPECT_EQ(platform::toUtf16le(L"A\U0001F600"), std::string("A\0\x3d\xd8\x00\xde", 6));
    EXPECT_EQ(platform::fromUtf16le(std::string("\x3d\xd8\x00\xde", 4)), L"\U0001F600");
}

TEST(Utf16, OrdersTextsByTheirUnits) {
    // Above U+FFFF a character's first unit is a surrogate, which comes before U+E000..U+FFFF.
    const std::vector<std::wstring> texts = {L"", L"a", L"ab", L"b", L"\u00e9", L"\u3042", L"\uff21", L"\U00020BB7",
                                             L"\U00020BB7a", L"\U0001F600", std::wstring(1, wchar_t(0xD800)),
                                             std::wstring(1, wchar_t(0xDC00)), L"a\U00020BB7", L"a\uffff"};
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            // utf16Less must agree with comparing the converted UTF-16 strings for every pair,
            // including a text against itself, where both sides must be false.
            EXPECT_EQ(platform::utf16Less(a, b), platform::toUtf16(a) < platform::toUtf16(b))
                << platform::toUtf8(a, true) << " / " << platform::toUtf8(b, true);
        }
    }
}

TEST(Utf16, StrictUtf8) {
    const std::pair<std::string, bool> cases[] = {
        {"abc", true},           {"\xe3\x81\x82", true},  {"\xf0\x9f\x98\x80", true},
        {"\xc0\x80", false},     {"\xe0\x80\x80", false}, {"\xf0\x80\x80\x80", false},  // overlong
        {"\xe3\x81", false},     {"\x80", false},         {"\xed\xa0\x80", false},      // incomplete, stray, surrogate
    };
    for (const auto& [bytes, valid] : cases) {
        // Starting ok at the opposite of the expected result means the check passes only if
        // fromUtf8 actually writes it.
        bool ok = !valid;
        const std::wstring text = platform::fromUtf8(bytes, &ok);
        EXPECT_EQ(ok, valid) << bytes;
        if (valid) {
            // A valid input must encode back to exactly the bytes it came from.
            EXPECT_EQ(platform::toUtf8(text), bytes);
        }
    }
    // A lone surrogate has no UTF-8 form, so toUtf8 writes a fixed three-byte sequence in its
    // place instead of failing.
    EXPECT_EQ(platform::toUtf8(std::wstring(1, wchar_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
