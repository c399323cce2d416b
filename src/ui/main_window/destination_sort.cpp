/*
 * Defines the list's columns, tracks the sort direction of each column, and sorts destination
 * pointers by a column's key. The name and company columns sort first by their phonetic key and
 * then by the shown value.
 */
#include "ui/main_window/destination_sort.h"

#include "addressbook/person.h"
#include "platform/utf16.h"

#include <algorithm>
#include <string>

namespace ui {
namespace {

// The key whose value orders a column first.
std::uint16_t primaryKey(std::uint16_t columnKey) {
    switch (columnKey) {
    case 0:
        return 1;  // phonetic name
    case 2:
        return 3;  // phonetic company
    default:
        return columnKey;
    }
}

struct SortEntry {
    std::wstring primary;
    std::wstring secondary;
    addressbook::Person* person;
};

}  // namespace

const std::vector<ListColumn>& destinationColumns() {
    static const std::vector<ListColumn> columns = {
        {0, L"column_name", 160},
        {2, L"column_company", 160},
        {4, L"column_department_name", 160},
    };
    return columns;
}

// Only the name column starts ascending. Since click toggles the flag, a first click on company
// makes it ascending.
SortState::SortState() : ascending_{true, false, false} {}

// An out-of-range column changes neither the sort column nor any direction.
void SortState::click(int column) {
    if (column < 0 || column >= static_cast<int>(ascending_.size())) return;
    column_ = column;
    ascending_[static_cast<std::size_t>(column)] = !ascending_[static_cast<std::size_t>(column)];
}

// After reset every column is ascending, so the next click on any column sorts it descending.
void SortState::reset() {
    column_ = 0;
    std::fill(ascending_.begin(), ascending_.end(), true);
}

bool SortState::ascending(int column) const {
    if (column < 0 || column >= static_cast<int>(ascending_.size())) return true;
    return ascending_[static_cast<std::size_t>(column)];
}

void sortDestinations(std::vector<addressbook::Person*>& rows, int column, bool ascending) {
    const auto& columns = destinationColumns();
    // An out-of-range column leaves the rows as they are.
    if (column < 0 || column >= static_cast<int>(columns.size())) return;
    const std::uint16_t key = columns[static_cast<std::size_t>(column)].key;
    // For example, column 0 (key 0) sorts by key 1 and then key 0. The department column has no
    // phonetic key, so its secondary text is left empty.
    const std::uint16_t first = primaryKey(key);

    std::vector<SortEntry> entries;
    entries.reserve(rows.size());
    std::size_t nulls = 0;
    for (addressbook::Person* person : rows) {
        // Null pointers are counted and left out of the sort.
        if (!person) {
            ++nulls;
            continue;
        }
        entries.push_back({person->get(first), first == key ? std::wstring() : person->get(key), person});
    }
    // The entries stay where they are; sorting moves pointers rather than their texts.
    std::vector<const SortEntry*> order;
    order.reserve(entries.size());
    for (const SortEntry& entry : entries) order.push_back(&entry);
    // A stable sort keeps equal entries in their incoming order.
    std::stable_sort(order.begin(), order.end(), [ascending](const SortEntry* a, const SortEntry* b) {
        // Descending swaps the operands, so one comparison serves both directions.
        const auto& [x, y] = ascending ? std::tie(*a, *b) : std::tie(*b, *a);
        // Texts order by their UTF-16 units, as the list always has.
        if (x.primary != y.primary) return platform::utf16Less(x.primary, y.primary);
        return platform::utf16Less(x.secondary, y.secondary);
    });
    rows.clear();
    for (const SortEntry* entry : order) rows.push_back(entry->person);
    // Null pointers always go last, whatever the direction.
    rows.insert(rows.end(), nulls, nullptr);
}

}  // namespace ui
