#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/codepage.h"

namespace {

// The ANSI code page is chosen once per process; these tests run under CP932.
const bool kCodePageSet = [] { return setenv("ZAB_ANSI_CODEPAGE", "CP932", 1) == 0; }();

TEST(CodePage, LocaleMapping) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "CP932"}, {"zh_CN.UTF-8", "CP936"}, {"zh_SG", "CP936"}, {"zh_TW.Big5", "CP950"},
        {"zh_HK", "CP950"},       {"ko_KR.UTF-8", "CP949"}, {"th_TH", "CP874"},  {"pl_PL.UTF-8", "CP1250"},
        {"ru_RU.UTF-8", "CP1251"}, {"el_GR", "CP1253"},     {"tr_TR", "CP1254"}, {"he_IL", "CP1255"},
        {"ar_EG", "CP1256"},      {"lt_LT", "CP1257"},      {"vi_VN", "CP1258"}, {"de_DE.UTF-8", "CP1252"},
        {"C", "CP1252"},          {"", "CP1252"},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(platform::codePageForLocale(locale), expected) << locale;
    EXPECT_EQ(platform::codePageForLanguage(L"japanese"), "CP932");
    EXPECT_EQ(platform::codePageForLanguage(L"english"), "CP1252");
    EXPECT_EQ(platform::codePageForLanguage(L"klingon"), platform::ansiCodePage());
}

TEST(CodePage, StrictConversion) {
    ASSERT_TRUE(kCodePageSet);
    EXPECT_EQ(platform::ansiCodePage(), "CP932");
    EXPECT_EQ(platform::encode(L"\u3042", "CP932"), std::string("\x82\xa0"));
    EXPECT_EQ(platform::encode(L"\u00e9", "CP1252"), std::string("\xe9"));
    EXPECT_FALSE(platform::encode(L"caf\u00e9", "CP932"));       // no look-alike 'e'
    EXPECT_FALSE(platform::encode(L"\u3042", "CP1252"));
    EXPECT_FALSE(platform::encode(L"a\xD800", "CP932"));         // a lone surrogate is never representable
    EXPECT_FALSE(platform::encode(L"a", "NO-SUCH-CODEPAGE"));
    EXPECT_EQ(platform::encodeLossy(L"a\u3042b", "CP1252"), "a?b");
    EXPECT_EQ(platform::decode("\x82\xa0", "CP932"), std::wstring(L"\u3042"));
    EXPECT_FALSE(platform::decode("\x82", "CP932"));             // incomplete double-byte character
}

TEST(CodePage, ByteLimits) {
    EXPECT_EQ(platform::ansiByteLength(L"a\u3042"), 3u);
    EXPECT_EQ(platform::ansiByteLength(L"a\u00e9b"), 2u);       // the unrepresentable character is not counted
    EXPECT_TRUE(platform::fitsAnsi(std::wstring(32, L'\u3042'), 64));
    EXPECT_FALSE(platform::fitsAnsi(std::wstring(33, L'\u3042'), 64));
    EXPECT_TRUE(platform::fitsAnsi(L"", 64));
    EXPECT_FALSE(platform::fitsAnsi(L"caf\u00e9", 64));
    EXPECT_FALSE(platform::fitsAnsi(std::wstring(100000, L'a'), 64));
    EXPECT_EQ(platform::filterAnsi(L"c\u00e9a\U0001F600t\u3042"), L"ca" L"t\u3042");
}

}  // namespace
