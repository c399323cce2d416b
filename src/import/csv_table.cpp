/*
 * Splits text into rows of cells with a table-driven state machine, and writes such rows back out.
 * clear and newRow keep an empty row at the end of rows_, and pushCell counts a row only when its
 * first cell arrives, so rowCount_ is the number of rows that hold cells. columns and at check
 * indices against that count and throw std::out_of_range past it. serialise joins cells with
 * commas and ends each row with CR LF, passing any cell that holds a comma through the given
 * transform, such as removeCommas.
 */
#include "import/csv_table.h"

#include <algorithm>
#include <stdexcept>

namespace Csv {
namespace {

const char* const kTooLarge = "Csv::table_t : specified index is too large";

enum CharClass { Comma = 0, Quote = 1, LineEnd = 2, Other = 3 };

enum State {
    LineStart = 0,
    Unquoted = 1,
    QuoteOpened = 2,
    InsideQuotes = 3,
    QuoteInsideQuotes = 4,
    CellEnded = 5,
    RowEnded = 6,
};

// Next state by current state (row) and character class (column).
constexpr State kTransitions[7][4] = {
    {CellEnded, QuoteOpened, RowEnded, Unquoted},               // line start
    {CellEnded, Unquoted, RowEnded, Unquoted},                  // unquoted cell
    {InsideQuotes, QuoteInsideQuotes, InsideQuotes, InsideQuotes},  // quote opened
    {InsideQuotes, QuoteInsideQuotes, InsideQuotes, InsideQuotes},  // inside quotes
    {CellEnded, InsideQuotes, RowEnded, Unquoted},              // quote inside quotes
    {CellEnded, QuoteOpened, RowEnded, Unquoted},               // cell ended
    {CellEnded, QuoteOpened, LineStart, Unquoted},              // row ended: LF of CR LF is absorbed
};

CharClass classify(wchar_t ch) {
    switch (ch) {
    case L',': return Comma;
    case L'"': return Quote;
    case L'\r':
    case L'\n': return LineEnd;
    default: return Other;
    }
}

}  // namespace

void table_t::clear() {
    rows_.clear();
    rows_.emplace_back();
    rowCount_ = 0;
}

void table_t::pushCell(std::wstring text) {
    if (rows_.back().empty()) ++rowCount_;
    rows_.back().push_back(std::move(text));
}

void table_t::newRow() { rows_.emplace_back(); }

std::size_t table_t::columns(std::size_t row) const {
    if (row >= rowCount_) throw std::out_of_range(kTooLarge);
    return rows_[row].size();
}

const std::wstring& table_t::at(std::size_t row, std::size_t column) const {
    if (column >= columns(row)) throw std::out_of_range(kTooLarge);
    return rows_[row][column];
}

// Quotes only group text: a doubled quote inside quotes yields one quote, and text after a closing
// quote continues the cell, so a,"b""c" gives the cells a and b"c. Commas and line ends inside
// quotes are kept.
bool table_t::parse(const std::wstring& text) {
    clear();
    State state = LineStart;
    std::wstring pending;
    for (wchar_t ch : text) {
        state = kTransitions[state][classify(ch)];
        switch (state) {
        case Unquoted:
        case InsideQuotes:
            pending.push_back(ch);
            break;
        case CellEnded:
            pushCell(std::move(pending));
            pending.clear();
            break;
        case RowEnded:
            pushCell(std::move(pending));
            pending.clear();
            newRow();
            break;
        default:
            break;
        }
    }
    // A trailing comma still closes an empty last cell, so "a," gives two cells.
    if (!pending.empty() || state == CellEnded) {
        pushCell(std::move(pending));
        newRow();
    }
    // An unclosed quote discards every row read and reports failure.
    if (state == QuoteOpened || state == InsideQuotes) {
        clear();
        return false;
    }
    return true;
}

// Rows without cells, including the trailing empty one, write nothing.
std::wstring table_t::serialise(const Transform& transform, bool& flag) const {
    std::wstring out;
    for (const auto& row : rows_) {
        if (row.empty()) continue;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out.push_back(L',');
            const std::wstring& cell = row[i];
            if (cell.find(L',') != std::wstring::npos && transform)
                out += transform(cell, flag);
            else
                out += cell;
        }
        out += L"\r\n";
    }
    return out;
}

// Sets removed only when a comma was dropped and never clears it, so the caller presets it.
std::wstring removeCommas(const std::wstring& cell, bool& removed) {
    std::wstring out;
    out.reserve(cell.size());
    std::copy_if(cell.begin(), cell.end(), std::back_inserter(out), [](wchar_t ch) { return ch != L','; });
    if (out.size() != cell.size()) removed = true;
    return out;
}

}  // namespace Csv
