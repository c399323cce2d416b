#include <gtest/gtest.h>

#include "lang/kana_hiragana.h"
#include "formats/common/numbers.h"

namespace {

TEST(ToHiragana, ConvertsKatakanaOfBothWidths) {
    struct Case {
        const wchar_t* input;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"", L""},
        {L"ヤマダ タロウ", L"やまだ たろう"},
        {L"ァヲン", L"ぁをん"},                  // both ends of the full-width range
        {L"ヴヵヶ", L"ヴヵヶ"},                  // beyond it: kept
        {L"スーパー", L"すーぱー"},              // long vowel mark stays
        {L"ｶﾞｷﾞﾀﾞﾂﾞﾊﾞ", L"がぎだづば"},         // voiced marks join the letter before
        {L"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", L"ぱぴぷぺぽ"},         // semi-voiced marks
        {L"ｧｨｩｪｫｬｭｮｯ", L"ぁぃぅぇぉゃゅょっ"},  // small letters
        {L"ｦｱﾝﾜ", L"をあんわ"},
        {L"ｽｰﾊﾟｰ", L"すーぱー"},                // half-width long vowel mark becomes U+30FC
        {L"ｳﾞｲ", L"ｳﾞい"},                      // no hiragana for U with the voiced mark: both kept
        {L"ｶﾟ", L"ｶﾟ"},                         // nor for KA with the semi-voiced mark
        {L"ﾞｶ", L"ﾞか"},                        // a mark without a letter before it is kept
        {L"ｶﾞﾞ", L"がﾞ"},                       // a mark joins one letter only
        {L"｡｢｣､･", L"｡｢｣､･"},                   // half-width punctuation has no sound
        {L"Abc 1-2 漢字 あ", L"Abc 1-2 漢字 あ"},
        {L"ｶ", L"か"},                          // a letter at the very end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toHiragana(c.input), c.expected) << "input: " << testing::PrintToString(std::wstring(c.input));
    }
}

TEST(ReadNumber, ReadsAWholeDecimalNumberRounded) {
    struct Case {
        const wchar_t* text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {L"7", 7},          {L"-7", -7},       {L"+7", 7},          {L" 3", 3},
        {L"2.5", 3},        {L"-2.5", -3},     {L"2.49", 2},        {L".5", 1},
        {L"1e3", 1000},     {L"12abc", 0},     {L"3.", 3},          {L"1e", 0},
        {L"1x", 0},         {L"2x.0", 0},      {L" 4 ", 4},         {L"5\t", 5},
        {L"1 2", 0},        {L"7\u00a0", 0},
        {L"", 0},           {L"abc", 0},       {L"-", 0},           {L".", 0},
        {L"inf", 0},        {L"nan", 0},       {L"0x1A", 0},        {L"１２", 0},
        {L"1e-999", 0},     {L"2147483647", 2147483647},             {L"-2147483648", -2147483648LL},
        {L"2147483648", std::nullopt},         {L"99999999999999999999", std::nullopt},
        {L"1e999", std::nullopt},              {L"-1e999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(c.text), c.expected) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(ReadNumberList, LeavesOutEmptyPiecesAndNumbersOutOfRange) {
    EXPECT_EQ(readNumberList(L"1,4,7", L','), (std::vector<std::int32_t>{1, 4, 7}));
    EXPECT_EQ(readNumberList(L"1,,x,", L','), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(readNumberList(L"2/1e30/3", L'/'), (std::vector<std::int32_t>{2, 3}));
    EXPECT_TRUE(readNumberList(L"", L',').empty());
}

TEST(SplitAt, KeepsEmptyPieces) {
    EXPECT_EQ(splitAt(L"a..b.", L'.'), (std::vector<std::wstring_view>{L"a", L"", L"b", L""}));
    EXPECT_EQ(splitAt(L"", L'.'), (std::vector<std::wstring_view>{L""}));
}

}  // namespace
