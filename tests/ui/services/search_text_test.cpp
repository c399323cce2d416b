// Folding for the find fields, and the index that searches the folded rows.
#include "ui/services/search_text.h"

#include <gtest/gtest.h>

#include "ui/services/mnemonics.h"

namespace {

// A folding case: the text stored in a row, the text typed into a find field, and whether that row
// must be found.
struct Folding {
    const char* name;
    std::wstring stored;
    std::wstring typed;
    bool matches;
};

// Lets gtest name a failing case by its name instead of printing the wide strings.
void PrintTo(const Folding& c, std::ostream* os) { *os << c.name; }

class FindFolding : public testing::TestWithParam<Folding> {};

TEST_P(FindFolding, TypedTextMatchesTheStoredOne) {
    ui::SearchIndex index;
    // One row with one field, so a match yields exactly one index.
    index.assign({{GetParam().stored}});
    EXPECT_EQ(index.matching(QString::fromStdWString(GetParam().typed)).size(), GetParam().matches ? 1u : 0u);
}

// The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindFolding,
    testing::Values(
        Folding{"CaseIgnored", L"Sato Taro", L"sATO", true},
        Folding{"FullWidthLettersAndDigits", L"ACME 03-1234", L"\uFF41\uFF43\uFF4D\uFF45\u3000\uFF10\uFF13", true},
        Folding{"TypedFullWidthFindsHalfWidth", L"\uFF21\uFF22\uFF23", L"abc", true},
        Folding{"HiraganaFindsKatakana", L"\u30B5\u30C8\u30A6", L"\u3055\u3068\u3046", true},
        Folding{"KatakanaFindsHiragana", L"\u3055\u3068\u3046", L"\u30B5\u30C8", true},
        Folding{"HalfWidthKatakanaWithVoicedMark", L"\uFF80\uFF9E\uFF72\uFF7B\uFF9E\uFF9D", L"\u3060\u3044\u3056\u3093", true},
        Folding{"HalfWidthSemiVoicedMark", L"\u30D1\u30F3", L"\uFF8A\uFF9F\uFF9D", true},
        Folding{"HalfWidthVu", L"\u30F4\u30A1", L"\uFF73\uFF9E\uFF67", true},
        Folding{"VoicedDiffersFromPlain", L"\u30C0", L"\u305F", false},
        Folding{"OtherTextDoesNotMatch", L"Sato", L"Suzuki", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchIndex, FindsRowsInOrderButNeverAcrossTwoFields) {
    ui::SearchIndex index;
    index.assign({{L"Abe", L"Kyoto"}, {L"Sato", L"ab"}, {L"Ito", L""}});
    EXPECT_EQ(index.matching(QStringLiteral("ab")), (std::vector<std::size_t>{0, 1}));
    // An empty search matches every row, including one whose second field is empty.
    EXPECT_EQ(index.matching(QString()), (std::vector<std::size_t>{0, 1, 2}));
    // "Abe" ends where "Kyoto" begins: a text spanning both is no match.
    EXPECT_TRUE(index.matching(QStringLiteral("beky")).empty());
    // A newline in the typed text does not join the two fields either.
    EXPECT_TRUE(index.matching(QStringLiteral("Abe\nKyoto")).empty());
}

TEST(Mnemonics, MarkTheLetterOrAppendItAsJapaneseCaptionsDo) {
    EXPECT_EQ(ui::withMnemonic(QStringLiteral("Fax number:"), QLatin1Char('X')), QStringLiteral("Fa&x number:"));
    // The existing ampersand is doubled so it stays literal, and the D gets its own, giving
    // "R&&&D:".
    EXPECT_EQ(ui::withMnemonic(QStringLiteral("R&D:"), QLatin1Char('D')), QStringLiteral("R&&&D:"));
    // A caption without the letter gets it upper-cased in "(&N)", placed before a trailing colon,
    // or at the end when there is none.
    EXPECT_EQ(ui::withMnemonic(QString::fromUtf8("名前:"), QLatin1Char('n')), QString::fromUtf8("名前(&N):"));
    EXPECT_EQ(ui::withMnemonic(QString::fromUtf8("機器番号"), QLatin1Char('V')), QString::fromUtf8("機器番号(&V)"));
    EXPECT_EQ(ui::withMnemonic(QString(), QLatin1Char('V')), QString());
}

}  // namespace
