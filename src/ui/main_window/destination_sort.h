#pragma once
// Order of the destination list: by the sort column's reading (phonetic name, phonetic company,
// department), ties broken by the column's own text, compared as UTF-16 code units.
#include <cstdint>
#include <vector>

namespace addressbook {
class Person;
}

namespace ui {

struct ListColumn {
    std::uint16_t key;       // the destination property shown
    const wchar_t* labelKey; // catalogue key of the header
    int width;
};

// Name, company, department.
const std::vector<ListColumn>& destinationColumns();

class SortState {
public:
    // Column 0 first; ascending flags true, false, false, so that the first click on the name
    // column sorts descending and on the others ascending.
    SortState();

    // A click makes column the sort column and inverts its flag; other flags keep their values.
    void click(int column);
    // After another book has been opened: column 0 and every flag true.
    void reset();

    int column() const { return column_; }
    bool ascending(int column) const;

private:
    int column_ = 0;
    std::vector<bool> ascending_;
};

// Sorts rows by the given column of destinationColumns() in the given direction. Null entries
// go last. O(n log n) with each key converted once.
void sortDestinations(std::vector<addressbook::Person*>& rows, int column, bool ascending);

}  // namespace ui
