#include <gtest/gtest.h>

#include "platform/utf16.h"

namespace {

TEST(Utf16, CountsUnits) {
    EXPECT_EQ(platform::utf16Length(L""), 0u);
    EXPECT_EQ(platform::utf16Length(L"a\u3042"), 2u);
    EXPECT_EQ(platform::utf16Length(L"\U0001F600x"), 3u);  // outside the BMP: a pair
}

TEST(Utf16, LittleEndianRoundTripKeepsLoneSurrogates) {
    const std::wstring texts[] = {L"", L"Taro", L"\u5c71\u7530", L"\U0001F600", std::wstring(L"a\xD800z"),
                                  std::wstring(L"\xDC00\xD800")};
    for (const auto& text : texts) {
        const std::string bytes = platform::toUtf16le(text);
        EXPECT_EQ(bytes.size(), 2 * platform::utf16Length(text));
        EXPECT_EQ(platform::fromUtf16le(bytes), text);
    }
    EXPECT_EQ(platform::toUtf16le(L"A\U0001F600"), std::string("A\0\x3d\xd8\x00\xde", 6));
    EXPECT_EQ(platform::fromUtf16le(std::string("\x3d\xd8\x00\xde", 4)), L"\U0001F600");
}

TEST(Utf16, StrictUtf8) {
    const std::pair<std::string, bool> cases[] = {
        {"abc", true},           {"\xe3\x81\x82", true},  {"\xf0\x9f\x98\x80", true},
        {"\xc0\x80", false},     {"\xe0\x80\x80", false}, {"\xf0\x80\x80\x80", false},  // overlong
        {"\xe3\x81", false},     {"\x80", false},         {"\xed\xa0\x80", false},      // incomplete, stray, surrogate
    };
    for (const auto& [bytes, valid] : cases) {
        bool ok = !valid;
        const std::wstring text = platform::fromUtf8(bytes, &ok);
        EXPECT_EQ(ok, valid) << bytes;
        if (valid) {
            EXPECT_EQ(platform::toUtf8(text), bytes);
        }
    }
    EXPECT_EQ(platform::toUtf8(std::wstring(1, wchar_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
