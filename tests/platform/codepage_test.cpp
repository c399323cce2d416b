/*
 * Tests the code-page helpers. They map a locale or a language name to a code page name such as
 * CP932, and convert wide text to and from a code page either strictly or lossily. They also count
 * the bytes text takes in the ANSI code page, check it against a limit, and check the
 * ZAB_ANSI_CODEPAGE setting. The variable is set to CP932 while statics initialise, before any
 * test runs, so every test sees CP932 as the ANSI code page.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/codepage.h"

namespace {

// The ANSI code page is chosen once per process; these tests run under CP932.
const bool kCodePageSet = [] { return setenv("ZAB_ANSI_CODEPAGE", "CP932", 1) == 0; }();

// The language and territory choose the page, and an encoding suffix such as ".UTF-8" or ".Big5"
// plays no part. zh_SG goes with zh_CN and zh_HK with zh_TW. An unknown locale, "C" and the empty
// string all give CP1252.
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
    // An unknown language name falls back to the process's ANSI code page, CP932 here, not to
    // CP1252 as an unknown locale does.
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
    // A lead byte with no trail byte fails the whole decode.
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
    // Plain ASCII is measured without converting: the answer must be the converter's.
    for (wchar_t ch = 0; ch < 0x80; ++ch) {
        // Each ASCII code, NUL and control characters included, is tried at length 3 and at
        // exactly the limit of 64. fitsAnsi must agree with what toAnsi really produces.
        for (std::size_t length : {std::size_t{3}, std::size_t{64}}) {
            const std::wstring text = L"ab" + std::wstring(length - 2, ch);
            const auto encoded = platform::toAnsi(text);
            EXPECT_EQ(platform::fitsAnsi(text, 64), encoded && encoded->size() <= 64) << int(ch) << " x" << length;
        }
    }
    // The unrepresentable U+00E9 and the emoji are dropped, while U+3042, which CP932 holds,
    // stays.
    EXPECT_EQ(platform::filterAnsi(L"c\u00e9a\U0001F600t\u3042"), L"ca" L"t\u3042");
}

// Each look-alike must be refused by all the helpers alike. filterAnsi drops it, and
// ansiByteLength counts only the leading 'a'.
TEST(CodePage, LookAlikesAreNotTheCharacter) {
    // iconv takes these for the code page's own characters (U+301C for U+FF5E, ...) without
    // reporting a loss; the bytes would come back as another character.
    const wchar_t lookAlikes[] = {L'\u301C', L'\u2016', L'\u2212', L'\u00A2', L'\u00A3',
                                  L'\u00AC', L'\u2014', L'\u00A5', L'\u203E'};
    for (wchar_t ch : lookAlikes) {
        const std::wstring text = std::wstring(L"a") + ch;
        EXPECT_FALSE(platform::encode(text, "CP932")) << static_cast<unsigned>(ch);
        EXPECT_FALSE(platform::isAnsiRepresentable(ch)) << static_cast<unsigned>(ch);
        EXPECT_FALSE(platform::fitsAnsi(text, 64)) << static_cast<unsigned>(ch);
        EXPECT_EQ(platform::filterAnsi(text), L"a") << static_cast<unsigned>(ch);
        EXPECT_EQ(platform::ansiByteLength(text), 1u) << static_cast<unsigned>(ch);
    }
    // What those bytes really stand for passes, and so do the look-alikes where they are the
    // code page's own.
    EXPECT_EQ(platform::encode(L"\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2\u2015\\~", "CP932"),
              std::string("\x81\x60\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\x81\x5c\\~"));
    EXPECT_EQ(platform::encode(L"\u00A2\u00A3\u00A5\u00AC\u2014", "CP1252"), std::string("\xA2\xA3\xA5\xAC\x97"));
}

// A setting that cannot be used is returned as it stands; a usable, empty or unset setting gives
// "". Lower-case "cp1252" is accepted. The variable is set back afterwards so later tests still
// run under CP932.
TEST(CodePage, AnUnknownSettingIsReportedNotReplaced) {
    const std::string saved = std::getenv("ZAB_ANSI_CODEPAGE");
    const std::pair<const char*, std::string> cases[] = {
        {"bogus", "bogus"}, {"CP932", ""}, {"cp1252", ""}, {"", ""}};
    for (const auto& [setting, expected] : cases) {
        setenv("ZAB_ANSI_CODEPAGE", setting, 1);
        EXPECT_EQ(platform::unusableAnsiCodePageSetting(), expected) << setting;
    }
    unsetenv("ZAB_ANSI_CODEPAGE");
    EXPECT_EQ(platform::unusableAnsiCodePageSetting(), "");
    setenv("ZAB_ANSI_CODEPAGE", saved.c_str(), 1);
    // isUsableCodePage judges a name directly, without reading the variable.
    EXPECT_FALSE(platform::isUsableCodePage("bogus"));
    EXPECT_TRUE(platform::isUsableCodePage("CP932"));
}

}  // namespace
