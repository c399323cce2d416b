#pragma once
// Finding entries by what the user types: texts are folded so that case, full- and half-width
// forms and hiragana against katakana make no difference, then searched as plain substrings.
#include <QString>
#include <string_view>
#include <vector>

namespace ui {

// text with full-width ASCII made half-width, katakana (full- or half-width) made hiragana and
// letters case-folded.
QString foldForSearch(std::wstring_view text);
QString foldForSearch(const QString& text);

// The folded texts of a list's rows, made once per rebuild so that a keystroke only searches.
class SearchIndex {
public:
    // One entry per row, each the row's searchable fields; fields never match across each other.
    void assign(const std::vector<std::vector<std::wstring>>& rowFields);
    void clear() { rows_.clear(); }
    std::size_t size() const { return rows_.size(); }

    // The positions of the rows that contain text (folded here), ascending; every row for an
    // empty text, none for a text with a line break.
    std::vector<std::size_t> matching(const QString& text) const;

private:
    std::vector<QString> rows_;
};

}  // namespace ui
