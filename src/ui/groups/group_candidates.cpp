/*
 * Lists the book's addresses that a group can take for one address key and one use-device value.
 */
#include "ui/groups/group_candidates.h"

#include "addressbook/address.h"
#include "addressbook/book.h"

namespace ui {

std::vector<addressbook::Address*> candidateAddresses(const addressbook::Book& book, int key,
                                                      const std::wstring& useDevice) {
    std::vector<addressbook::Address*> result;
    for (addressbook::Address* address : book.addresses()) {
        // Skips null entries, typed addresses and addresses of another key; the survivors keep the
        // book's order.
        if (!address || address->isTyped() || address->type() != key) continue;
        if (address->property(401) != useDevice) continue;
        result.push_back(address);
    }
    return result;
}

}  // namespace ui
