/*
 * Collects the texts the main window's find field matches against, one per key, in a fixed key
 * order.
 */
#include "ui/main_window/destination_filter.h"

#include <cstdint>
#include <iterator>

#include "addressbook/person.h"

namespace ui {

std::vector<std::wstring> destinationSearchFields(const addressbook::Person& person) {
    static constexpr std::uint16_t keys[] = {0, 1, 2, 3, 4, 100, 200, 300, 400};
    std::vector<std::wstring> fields;
    fields.reserve(std::size(keys));
    for (std::uint16_t key : keys) fields.push_back(person.get(key));
    return fields;
}

}  // namespace ui
