/*
 * Builds and searches folded row texts: assign joins each row's fields with a line break after
 * each one and folds the result once, and matching folds the typed text the same way and tests
 * every stored row for it as a substring.
 */
#include "ui/services/search_text.h"

#include <string>

#include "lang/text_fold.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace {

// Joins the fields of one row; a typed text never holds it, so no match spans two fields.
constexpr wchar_t kFieldBreak = L'\n';

}  // namespace

QString foldForSearch(std::wstring_view text) {
    return toQString(lang::foldWidthAndKana(text)).toCaseFolded();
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
    // A needle with a line break could span two fields, so it matches nothing; an empty needle
    // matches every row.
    if (needle.contains(QChar(kFieldBreak))) return {};
    std::vector<std::size_t> found;
    found.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (needle.isEmpty() || rows_[i].contains(needle)) found.push_back(i);
    }
    return found;
}

}  // namespace ui
