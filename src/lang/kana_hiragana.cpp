#include "lang/kana_hiragana.h"

#include <array>

namespace {

constexpr wchar_t kHalfFirstLetter = 0xFF66;  // half-width WO
constexpr wchar_t kHalfLastLetter = 0xFF9D;   // half-width N
constexpr wchar_t kHalfLongVowel = 0xFF70;
constexpr wchar_t kVoicedMark = 0xFF9E;
constexpr wchar_t kSemiVoicedMark = 0xFF9F;

// Hiragana for each half-width character from WO (U+FF66) to N (U+FF9D); 0 where there is none.
constexpr std::array<wchar_t, kHalfLastLetter - kHalfFirstLetter + 1> kHalfToHiragana = {
    0x3092,                                      // wo
    0x3041, 0x3043, 0x3045, 0x3047, 0x3049,      // small a i u e o
    0x3083, 0x3085, 0x3087, 0x3063,              // small ya yu yo, small tsu
    0,                                           // long vowel mark, handled on its own
    0x3042, 0x3044, 0x3046, 0x3048, 0x304A,      // a i u e o
    0x304B, 0x304D, 0x304F, 0x3051, 0x3053,      // ka ki ku ke ko
    0x3055, 0x3057, 0x3059, 0x305B, 0x305D,      // sa shi su se so
    0x305F, 0x3061, 0x3064, 0x3066, 0x3068,      // ta chi tsu te to
    0x306A, 0x306B, 0x306C, 0x306D, 0x306E,      // na ni nu ne no
    0x306F, 0x3072, 0x3075, 0x3078, 0x307B,      // ha hi fu he ho
    0x307E, 0x307F, 0x3080, 0x3081, 0x3082,      // ma mi mu me mo
    0x3084, 0x3086, 0x3088,                      // ya yu yo
    0x3089, 0x308A, 0x308B, 0x308C, 0x308D,      // ra ri ru re ro
    0x308F, 0x3093,                              // wa n
};

bool isHalfLetter(wchar_t ch) { return ch >= kHalfFirstLetter && ch <= kHalfLastLetter && ch != kHalfLongVowel; }

// The k, s and t rows take the voiced mark; the h row takes both marks.
bool takesVoicedMark(wchar_t half) { return (half >= 0xFF76 && half <= 0xFF84) || (half >= 0xFF8A && half <= 0xFF8E); }
bool takesSemiVoicedMark(wchar_t half) { return half >= 0xFF8A && half <= 0xFF8E; }

}  // namespace

std::wstring toHiragana(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (ch >= 0x30A1 && ch <= 0x30F3) {
            out += static_cast<wchar_t>(ch - 0x60);
        } else if (ch == kHalfLongVowel) {
            out += wchar_t(0x30FC);
        } else if (isHalfLetter(ch)) {
            const wchar_t base = kHalfToHiragana[ch - kHalfFirstLetter];
            const wchar_t next = i + 1 < text.size() ? text[i + 1] : 0;
            if (next == kVoicedMark || next == kSemiVoicedMark) {
                const bool combines = next == kVoicedMark ? takesVoicedMark(ch) : takesSemiVoicedMark(ch);
                if (combines) {
                    out += static_cast<wchar_t>(base + (next == kVoicedMark ? 1 : 2));
                } else {
                    out += ch;
                    out += next;
                }
                ++i;
            } else {
                out += base;
            }
        } else {
            out += ch;
        }
    }
    return out;
}
