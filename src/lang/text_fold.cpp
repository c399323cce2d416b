#include "lang/text_fold.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "lang/kana_hiragana.h"

namespace lang {
namespace {

wchar_t narrowed(wchar_t ch) {
    if (ch >= 0xFF01 && ch <= 0xFF5E) return static_cast<wchar_t>(ch - 0xFEE0);  // full-width ASCII
    if (ch == 0x3000) return L' ';                                              // ideographic space
    if (ch >= 0x30F4 && ch <= 0x30F6) return static_cast<wchar_t>(ch - 0x60);   // vu, small ka, small ke
    return ch;
}

// The process locale may be "C", whose case tables know ASCII only; a UTF-8 locale object of our
// own gives the Unicode tables whatever LANG says.
locale_t unicodeLocale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return made ? made : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

bool isSpace(wchar_t ch, locale_t locale) {
    return ch == 0x00A0 || ch == 0x2007 || ch == 0x202F || ch == 0xFEFF ||
           (locale ? iswspace_l(static_cast<wint_t>(ch), locale) : iswspace(static_cast<wint_t>(ch)));
}

}  // namespace

std::wstring foldWidthAndKana(std::wstring_view text) {
    std::wstring narrow(text);
    // Half-width u with the voiced mark is vu, which the kana table leaves alone.
    for (std::size_t at = narrow.find(L"\uFF73\uFF9E"); at != std::wstring::npos; at = narrow.find(L"\uFF73\uFF9E", at)) {
        narrow.replace(at, 2, 1, L'\u30F4');
    }
    for (wchar_t& ch : narrow) ch = narrowed(ch);
    return toHiragana(narrow);
}

std::wstring foldCase(std::wstring_view text) {
    const locale_t locale = unicodeLocale();
    std::wstring folded;
    folded.reserve(text.size());
    for (wchar_t ch : text) {
        if (ch < 0x80) {
            folded.push_back(ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + 0x20) : ch);
        } else if (!locale) {
            folded.push_back(ch);
        } else {
            // Upper then lower: final sigma, long s and title-case digraphs fold with their letters.
            const wint_t upper = towupper_l(static_cast<wint_t>(ch), locale);
            folded.push_back(static_cast<wchar_t>(towlower_l(upper, locale)));
        }
    }
    return folded;
}

std::wstring foldName(std::wstring_view text) {
    // Most names are plain ASCII: fold them in one pass, without the kana and locale tables.
    if (std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch < 0x80; })) {
        const locale_t locale = unicodeLocale();
        std::wstring key;
        key.reserve(text.size());
        for (wchar_t ch : text) {
            if (isSpace(ch, locale)) continue;
            key.push_back(ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + 0x20) : ch);
        }
        return key;
    }
    const std::wstring folded = foldCase(foldWidthAndKana(text));
    const locale_t locale = unicodeLocale();
    std::wstring key;
    key.reserve(folded.size());
    for (wchar_t ch : folded) {
        if (!isSpace(ch, locale)) key.push_back(ch);
    }
    return key;
}

}  // namespace lang
