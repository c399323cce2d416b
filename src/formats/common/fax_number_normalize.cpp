#include "formats/common/fax_number_normalize.h"

#include <algorithm>
#include <cwctype>

namespace {

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Where an extension or URI parameter starts; the number ends there.
std::size_t extensionStart(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L';' || c == L'#' || c == L',') return i;
        if (i > 0 && (c == L'x' || c == L'X' || c == L'e' || c == L'E')) {
            const std::wstring_view rest = text.substr(i);
            if (startsWithNoCase(rest, L"ext") || c == L'x' || c == L'X') return i;
        }
    }
    return text.size();
}

bool isSeparator(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'.' || c == L'(' || c == L')' || c == L'[' ||
           c == L']' || c == L'/' || c == L'\u00a0' || c == L'\u3000';
}

bool holdsDigit(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; });
}

// Whether the text cut off after the number names an extension: digits after "ext", "x", "#" or
// a pause ",", or a ";ext=" parameter among URI parameters such as ";phone-context=+81".
bool namesExtension(std::wstring_view tail) {
    if (!tail.starts_with(L';')) return holdsDigit(tail);
    while (!tail.empty()) {
        tail.remove_prefix(1);
        const std::size_t next = tail.find(L';');
        const std::wstring_view parameter = tail.substr(0, next);
        if (startsWithNoCase(parameter, L"ext=") && holdsDigit(parameter)) return true;
        if (next == std::wstring_view::npos) break;
        tail.remove_prefix(next);
    }
    return false;
}

}  // namespace

FaxNumberStyle defaultFaxNumberStyle(bool japaneseMode) {
    return japaneseMode ? FaxNumberStyle{L"81", L"010"} : FaxNumberStyle{L"", L"00"};
}

std::wstring normalizeFaxNumber(std::wstring_view text, const FaxNumberStyle& style, bool* extensionDropped) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    if (startsWithNoCase(text, L"tel:")) text.remove_prefix(4);
    const std::size_t cut = extensionStart(text);
    if (extensionDropped) *extensionDropped = namesExtension(text.substr(cut));
    text = text.substr(0, cut);

    std::wstring number;
    number.reserve(text.size());
    for (wchar_t c : text) {
        if (!isSeparator(c)) number.push_back(c);
    }
    if (number.empty() || number.front() != L'+') return number;

    // The hyphen directly after "+81-" belongs to the separators people write, not to the number.
    std::wstring rest = number.substr(1);
    while (!rest.empty() && rest.front() == L'-') rest.erase(0, 1);
    if (!style.ownCountryCode.empty() && rest.starts_with(style.ownCountryCode)) {
        std::wstring national = rest.substr(style.ownCountryCode.size());
        while (!national.empty() && national.front() == L'-') national.erase(0, 1);
        // A national number written with its trunk zero after the code: "+81 (0)3 ..." -> "03...".
        if (!national.empty() && national.front() == L'0') return national;
        return L"0" + national;
    }
    return style.internationalPrefix + rest;
}
