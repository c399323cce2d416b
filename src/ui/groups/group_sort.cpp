/*
 * Sorts group and address lists by a pair of text keys. Each list is turned into Keyed entries
 * holding the item and its two UTF-16 keys; these are stable-sorted and written back, with null
 * items appended at the end. AddressSortState keeps the sort column and one direction flag per
 * column, and each click inverts that flag. sortAddresses takes such a column and direction; the
 * address column is keyed on the address text alone.
 */
#include "ui/groups/group_sort.h"

#include "addressbook/address.h"
#include "addressbook/group.h"
#include "platform/utf16.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

namespace ui {
namespace {

// The item is stored untyped so that one entry shape serves both groups and addresses; sortKeyed
// casts it back.
struct Keyed {
    std::u16string primary;
    std::u16string secondary;
    void* item;
};

// The property that orders a column first, and the one that breaks ties.
std::pair<std::uint16_t, std::uint16_t> columnKeys(int column) {
    switch (column) {
    case 0:
        return {1, 0};  // phonetic name, name
    case 1:
        return {3, 2};  // phonetic company, company
    default:
        // Department has no reading, so both keys name the same property; sortAddresses then
        // leaves the secondary key empty.
        return {4, 4};  // department
    }
}

template <class T, class KeyFn>
void sortKeyed(std::vector<T*>& items, bool ascending, KeyFn keysOf) {
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    // Null items get no keys. They are only counted, and they are re-added at the end in both
    // directions.
    std::size_t nulls = 0;
    for (T* item : items) {
        if (!item) {
            ++nulls;
            continue;
        }
        auto [primary, secondary] = keysOf(*item);
        keyed.push_back({std::move(primary), std::move(secondary), item});
    }
    // Stable, so entries equal on both keys keep their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
        // Descending swaps the operands instead of negating the result. The comparison stays a
        // strict weak order, and equal entries keep their order.
        const auto& [x, y] = ascending ? std::tie(a, b) : std::tie(b, a);
        if (x.primary != y.primary) return x.primary < y.primary;
        return x.secondary < y.secondary;
    });
    items.clear();
    for (const Keyed& entry : keyed) items.push_back(static_cast<T*>(entry.item));
    items.insert(items.end(), nulls, nullptr);
}

}  // namespace

AddressSortState::AddressSortState() : ascending_{true, false, false, false} {}

// For example, from the start state, a click on name flips its flag to false (descending). A later
// click on company sorts it ascending, and name keeps false until it is clicked again.
void AddressSortState::click(int column) {
    if (column < 0 || column >= ColumnCount) return;
    column_ = column;
    ascending_[static_cast<std::size_t>(column)] = !ascending_[static_cast<std::size_t>(column)];
}

bool AddressSortState::ascending(int column) const {
    // Out-of-range columns read as ascending.
    if (column < 0 || column >= ColumnCount) return true;
    return ascending_[static_cast<std::size_t>(column)];
}

void sortGroups(std::vector<addressbook::Group*>& groups) {
    sortKeyed(groups, true, [](const addressbook::Group& group) {
        return std::pair(platform::toUtf16(group.get(1001)), platform::toUtf16(group.get(1000)));
    });
}

void sortAddresses(std::vector<addressbook::Address*>& addresses, int column, bool ascending) {
    if (column < 0 || column >= AddressSortState::ColumnCount) return;
    // The address column has a single key; the empty secondary key never breaks a tie.
    if (column == AddressSortState::AddressColumn) {
        sortKeyed(addresses, ascending, [](const addressbook::Address& address) {
            return std::pair(platform::toUtf16(address.value()), std::u16string());
        });
        return;
    }
    const auto [first, second] = columnKeys(column);
    sortKeyed(addresses, ascending, [first, second](const addressbook::Address& address) {
        return std::pair(platform::toUtf16(address.property(first)),
                         first == second ? std::u16string() : platform::toUtf16(address.property(second)));
    });
}

}  // namespace ui
