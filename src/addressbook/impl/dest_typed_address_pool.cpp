/*
 * Implements the pool: entries are keyed by keyOf(destination type, address id) and carry a use
 * count. obtainShared reuses an entry only while it still points at the same address object, and
 * release finds an entry through its base's present id and drops it when the count falls to zero.
 */
#include "addressbook/impl/dest_typed_address_pool.h"

#include <stdexcept>

#include "addressbook/impl/address.h"
#include "addressbook/impl/dest_typed_address.h"

namespace addressbook::impl {

addressbook::Address* DestTypedAddressPool::obtain(addressbook::Address* address, int type)
{
    return obtainShared(address, type).get();
}

std::shared_ptr<DestTypedAddress> DestTypedAddressPool::obtainShared(addressbook::Address* address, int type)
{
    // The cast also rejects typed entries, so they are reported like a null address.
    auto* plain = dynamic_cast<impl::Address*>(address);
    if (plain == nullptr)
        throw std::invalid_argument("Invalid Argument : original is NULL.");
    // Example: type 2 and id 42 give (2 << 16) | 42 = 131114.
    const std::uint32_t key = keyOf(type, plain->id());
    auto it = entries_.find(key);
    // Matching the key alone is not enough: after ids were moved or reset, the same key may belong
    // to an entry built on another address.
    if (it != entries_.end() && it->second.address->base().get() == plain) {
        ++it->second.count;
        return it->second.address;
    }
    // A new entry, or one left over from an address that no longer holds this id: start afresh.
    Entry entry{1, std::make_shared<DestTypedAddress>(plain->shared_from_this(), type)};
    auto result = entry.address;
    // Replaces a stale entry; lists still holding the old shared pointer keep it alive.
    entries_.insert_or_assign(key, std::move(entry));
    return result;
}

void DestTypedAddressPool::release(addressbook::Address* typedAddress)
{
    auto* typed = dynamic_cast<DestTypedAddress*>(typedAddress);
    if (typed == nullptr)
        return;
    auto it = entries_.find(keyOf(typed->destinationType(), typed->baseId()));
    // Only the very entry stored under the key is counted down, not one that has since replaced
    // it.
    if (it == entries_.end() || it->second.address.get() != typed)
        return;
    if (--it->second.count <= 0)
        entries_.erase(it);
}

DestTypedAddress* DestTypedAddressPool::find(std::uint32_t key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.address.get();
}

int DestTypedAddressPool::countOf(std::uint32_t key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.count;
}

}  // namespace addressbook::impl
