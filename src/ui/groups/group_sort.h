#pragma once
// Orders of the group dialog's lists: groups by reading then name, member and candidate
// addresses by their owner's name, company or department (reading first), or by the address
// text. Texts compare as UTF-16 code units.
#include <cstddef>
#include <vector>

namespace addressbook {
class Address;
class Group;
}  // namespace addressbook

namespace ui {

// Sort column and one ascending flag per column of an address list (name, company, department,
// address). Column 0 first; flags true, false, false, false, so the first click on the name
// column sorts descending and on the others ascending.
class AddressSortState {
public:
    static constexpr int ColumnCount = 4;
    static constexpr int AddressColumn = 3;

    AddressSortState();
    // column becomes the sort column and its flag is inverted; other flags keep their values.
    // Out-of-range columns do nothing.
    void click(int column);
    int column() const { return column_; }
    bool ascending(int column) const;

private:
    int column_ = 0;
    std::vector<bool> ascending_;
};

// By phonetic name (1001), ties by name (1000), ascending. Null entries go last.
void sortGroups(std::vector<addressbook::Group*>& groups);

// By the column of AddressSortState; O(n log n), each key read once. Null entries go last.
void sortAddresses(std::vector<addressbook::Address*>& addresses, int column, bool ascending);

}  // namespace ui
