#include "ui/services/search_text.h"

#include <string>

#include "lang/kana_hiragana.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace {

// Joins the fields of one row; a typed text never holds it, so no match spans two fields.
constexpr wchar_t kFieldBreak = L'\n';

wchar_t narrowed(wchar_t ch) {
    if (ch >= 0xFF01 && ch <= 0xFF5E) return static_cast<wchar_t>(ch - 0xFEE0);  // full-width ASCII
    if (ch == 0x3000) return L' ';                                              // ideographic space
    if (ch >= 0x30F4 && ch <= 0x30F6) return static_cast<wchar_t>(ch - 0x60);   // vu, small ka, small ke
    return ch;
}

}  // namespace

QString foldForSearch(std::wstring_view text) {
    std::wstring narrow(text);
    // Half-width u with the voiced mark is vu, which the kana table leaves alone.
    for (std::size_t at = narrow.find(L"\uFF73\uFF9E"); at != std::wstring::npos; at = narrow.find(L"\uFF73\uFF9E", at)) {
        narrow.replace(at, 2, 1, L'\u30F4');
    }
    for (wchar_t& ch : narrow) ch = narrowed(ch);
    return toQString(toHiragana(narrow)).toCaseFolded();
}

QString foldForSearch(const QString& text) { return foldForSearch(toWString(text)); }

void SearchIndex::assign(const std::vector<std::vector<std::wstring>>& rowFields) {
    rows_.clear();
    rows_.reserve(rowFields.size());
    std::wstring joined;
    for (const std::vector<std::wstring>& fields : rowFields) {
        joined.clear();
        for (const std::wstring& field : fields) {
            joined += field;
            joined += kFieldBreak;
        }
        rows_.push_back(foldForSearch(joined));
    }
}

std::vector<std::size_t> SearchIndex::matching(const QString& text) const {
    const QString needle = foldForSearch(text);
    if (needle.contains(QChar(kFieldBreak))) return {};
    std::vector<std::size_t> found;
    found.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (needle.isEmpty() || rows_[i].contains(needle)) found.push_back(i);
    }
    return found;
}

}  // namespace ui
