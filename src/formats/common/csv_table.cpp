/*
 * Parses CSV text into a table whose rows and cells keep their storage between parses, and writes
 * a table back as text. parse steps a state machine one character at a time: kTransitions gives
 * the next state from the current state and the character's class. Runs of plain text are appended
 * to the pending cell in one call. A comma or a line end commits that cell through commitCell and
 * opens the next one with nextCell, adding a row with newRow at a line end. serialise reads the
 * same used counts that clear resets.
 */
#include "formats/common/csv_table.h"

#include <algorithm>
#include <stdexcept>

namespace Csv {
namespace {

const char* const kTooLarge = "Csv::table_t : specified index is too large";

// The values are the column indexes of kTransitions, so their order must match the table's
// columns.
enum CharClass { Comma = 0, Quote = 1, LineEnd = 2, Other = 3 };

// The values are the row indexes of kTransitions; reordering them without reordering the rows
// changes the parser.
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

// One row is always kept in use as the current row, so nextCell and commitCell can index
// rows_[rowsUsed_ - 1]. Only the used counts are reset, so the cell strings keep their capacity.
void table_t::clear() {
    if (rows_.empty()) rows_.emplace_back();
    for (std::size_t row = 0; row < rowsUsed_; ++row) rows_[row].used = 0;
    rowsUsed_ = 1;
    rowCount_ = 0;
}

// A cell beyond those ever allocated in this row is added. An existing one is emptied but keeps
// its capacity.
std::wstring& table_t::nextCell() {
    Row& row = rows_[rowsUsed_ - 1];
    if (row.used == row.cells.size()) row.cells.emplace_back();
    std::wstring& cell = row.cells[row.used];
    cell.clear();
    return cell;
}

void table_t::commitCell() {
    Row& row = rows_[rowsUsed_ - 1];
    // The first cell committed to a row is what makes it count in rowCount_.
    if (row.used == 0) ++rowCount_;
    ++row.used;
}

void table_t::pushCell(std::wstring text) {
    nextCell() = std::move(text);
    commitCell();
}

void table_t::newRow() {
    if (rowsUsed_ == rows_.size()) rows_.emplace_back();
    rows_[rowsUsed_].used = 0;
    ++rowsUsed_;
}

std::size_t table_t::columns(std::size_t row) const {
    if (row >= rowCount_) throw std::out_of_range(kTooLarge);
    return rows_[row].used;
}

const std::wstring& table_t::at(std::size_t row, std::size_t column) const {
    if (column >= columns(row)) throw std::out_of_range(kTooLarge);
    return rows_[row].cells[column];
}

bool table_t::parse(const std::wstring& text) {
    clear();
    State state = LineStart;
    std::wstring* pending = &nextCell();
    const std::size_t size = text.size();
    for (std::size_t at = 0; at < size; ++at) {
        const wchar_t ch = text[at];
        // A quote right after a closing quote goes back to InsideQuotes. The quoted-text case then
        // appends from that second quote, so "a""b" yields a"b. Text after a closing quote, as in
        // "ab"c, continues the cell as unquoted: abc.
        state = kTransitions[state][classify(ch)];
        switch (state) {
        case Unquoted: {
            // Only a comma or a line end leaves an unquoted cell: take the run up to one at once.
            std::size_t end = at + 1;
            while (end < size && text[end] != L',' && text[end] != L'\r' && text[end] != L'\n') ++end;
            pending->append(text, at, end - at);
            // Setting at = end - 1 lets the loop's increment land on the comma, line end or quote
            // that stopped the run.
            at = end - 1;
            break;
        }
        case InsideQuotes: {
            // Only a quote leaves the inside of quotes.
            std::size_t end = at + 1;
            while (end < size && text[end] != L'"') ++end;
            pending->append(text, at, end - at);
            at = end - 1;
            break;
        }
        case CellEnded:
            commitCell();
            // The pointer is taken again because the next cell is a different string, and newRow
            // or nextCell may reallocate the vectors it pointed into.
            pending = &nextCell();
            break;
        case RowEnded:
            commitCell();
            newRow();
            pending = &nextCell();
            break;
        default:
            break;
        }
    }
    // At the end, pending text or a trailing comma still forms a last cell. "a,b" commits "b", and
    // "a," commits an empty second cell. Text that ended with a line end leaves an empty pending
    // cell in LineStart, which adds no row.
    if (!pending->empty() || state == CellEnded) {
        commitCell();
        newRow();
    }
    if (state == QuoteOpened || state == InsideQuotes) {
        clear();
        return false;
    }
    return true;
}

// Rows with no cells are skipped, which includes the open current row. removeCommas turns the
// cells "1,2" and "c" into "12,c\r\n" and sets flag.
std::wstring table_t::serialise(const Transform& transform, bool& flag) const {
    std::wstring out;
    for (std::size_t r = 0; r < rowsUsed_; ++r) {
        const Row& row = rows_[r];
        if (row.used == 0) continue;
        for (std::size_t i = 0; i < row.used; ++i) {
            if (i > 0) out.push_back(L',');
            const std::wstring& cell = row.cells[i];
            if (cell.find(L',') != std::wstring::npos && transform)
                out += transform(cell, flag);
            else
                out += cell;
        }
        out += L"\r\n";
    }
    return out;
}

std::wstring removeCommas(const std::wstring& cell, bool& removed) {
    std::wstring out;
    out.reserve(cell.size());
    std::copy_if(cell.begin(), cell.end(), std::back_inserter(out), [](wchar_t ch) { return ch != L','; });
    // The flag is only ever set here, never cleared, so the caller must initialise it.
    if (out.size() != cell.size()) removed = true;
    return out;
}

}  // namespace Csv
