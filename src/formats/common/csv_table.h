#pragma once
// The tokenising table every CSV-based format reads through, and the writer the export uses.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Csv {

class table_t {
public:
    // Rewrites a cell that contains a comma; may set the caller's flag.
    using Transform = std::function<std::wstring(const std::wstring& cell, bool& flag)>;

    table_t() { clear(); }

    void clear();
    void pushCell(std::wstring text);
    void newRow();

    // Number of rows that received at least one cell.
    std::size_t rowCount() const { return rowCount_; }
    // Both throw std::out_of_range for a position outside the table.
    std::size_t columns(std::size_t row) const;
    const std::wstring& at(std::size_t row, std::size_t column) const;

    // Replaces the whole content with the cells of text. False (and an empty table) when the text
    // ends inside quotes.
    bool parse(const std::wstring& text);

    // Rows that hold cells, cells joined by ",", each row closed by CR LF. A cell holding a comma
    // is written as transform(cell, flag); nothing is ever quoted.
    std::wstring serialise(const Transform& transform, bool& flag) const;

private:
    // A table is parsed again for every line of a file: rows and cells keep their storage when
    // it is cleared, so that a line costs no allocation once the first ones are read.
    struct Row {
        std::vector<std::wstring> cells;
        std::size_t used = 0;  // cells[0..used) belong to the table
    };

    // The current row's next cell, emptied, to be filled in place.
    std::wstring& nextCell();
    // Makes the filled next cell part of the current row.
    void commitCell();

    std::vector<Row> rows_;
    std::size_t rowsUsed_ = 0;  // rows_[0..rowsUsed_) belong to the table; the last is current
    std::size_t rowCount_ = 0;
};

// The export's transform: drops every comma of the cell and sets the flag.
std::wstring removeCommas(const std::wstring& cell, bool& removed);

}  // namespace Csv
