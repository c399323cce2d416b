// Folding for comparisons: width, kana, case and (for names) spaces.
#include "lang/text_fold.h"

#include <gtest/gtest.h>

namespace {

// same says whether foldName must make a and b equal.
struct NameCase {
    const char* name;
    std::wstring a;
    std::wstring b;
    bool same;
};

// Test output names each case by its name instead of dumping the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class FoldName : public testing::TestWithParam<NameCase> {};

TEST_P(FoldName, ComparesAsPeopleRead) {
    EXPECT_EQ(lang::foldName(GetParam().a) == lang::foldName(GetParam().b), GetParam().same);
}

// The generator turns each case name into the test name, so names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldName,
    testing::Values(
        NameCase{"AsciiCase", L"Anna Becker", L"anna BECKER", true},
        NameCase{"LatinBeyondAscii", L"\u00C9LODIE \u00D6ZT\u00DCRK", L"\u00E9lodie \u00F6zt\u00FCrk", true},
        NameCase{"GreekFinalSigma", L"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3", L"\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C2", true},
        NameCase{"Cyrillic", L"\u0418\u0412\u0410\u041D", L"\u0438\u0432\u0430\u043D", true},
        NameCase{"FullWidthLetters", L"\uFF21\uFF4E\uFF4E\uFF41", L"anna", true},
        NameCase{"SpacesOfEveryKind", L"Anna\u3000 Becker\u00A0\t", L"AnnaBecker", true},
        NameCase{"KatakanaAndHiragana", L"\u30B5\u30C8\u30A6 \u30BF\u30ED\u30A6", L"\u3055\u3068\u3046\u305F\u308D\u3046", true},
        NameCase{"HalfWidthKatakanaVoiced", L"\uFF80\uFF9E\uFF72", L"\u3060\u3044", true},
        NameCase{"HalfWidthVu", L"\uFF73\uFF9E", L"\u30F4", true},
        NameCase{"VoicedIsNotPlain", L"\u30C0", L"\u305F", false},
        NameCase{"KanjiKept", L"\u4F50\u85E4", L"\u4F50\u85E4", true},
        NameCase{"DifferentNames", L"Anna Becker", L"Anne Becker", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A name of spaces only folds to the same empty text as an empty name.
TEST(FoldName, NothingButSpacesFoldsToEmpty) {
    EXPECT_EQ(lang::foldName(L" \u3000\t"), L"");
    EXPECT_EQ(lang::foldName(L""), L"");
}

// foldCase changes only case. Digits, hyphens, kana and kanji stay as they are, and Ü is lowered
// even under the "C" locale.
TEST(FoldCase, KeepsWhatHasNoCaseAndIgnoresTheProcessLocale) {
    // The suites run under the "C" locale, whose own tables would leave these alone.
    EXPECT_EQ(lang::foldCase(L"Info@B\u00DCRO.example"), L"info@b\u00FCro.example");
    EXPECT_EQ(lang::foldCase(L"03-1234 \u3042\u4E00"), L"03-1234 \u3042\u4E00");
}

}  // namespace
