#pragma once
// One destination-typed entry per (address, type), shared by every group of a book. The count of
// an entry follows addMember and removeMember; member lists share ownership of their entries, so
// an entry the pool drops stays valid for every list still showing it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace addressbook {
class Address;
}

namespace addressbook::impl {

class Address;
class DestTypedAddress;

class DestTypedAddressPool {
public:
    // type in the high 16 bits, id in the low 16 bits.
    static std::uint32_t keyOf(int type, std::uint16_t id)
    {
        return (static_cast<std::uint32_t>(type) << 16) | id;
    }

    // The entry for (address, type), counted once more. Throws std::invalid_argument when address
    // is null or not an address of a destination.
    addressbook::Address* obtain(addressbook::Address* address, int type);
    std::shared_ptr<DestTypedAddress> obtainShared(addressbook::Address* address, int type);
    // Counts the entry once less and drops it at zero. Anything not in the pool is ignored.
    void release(addressbook::Address* typedAddress);

    // The entry under key, null when there is none.
    DestTypedAddress* find(std::uint32_t key) const;
    int countOf(std::uint32_t key) const;
    std::size_t size() const { return entries_.size(); }
    // Drops every entry (lists holding entries keep them).
    void clear() { entries_.clear(); }

private:
    struct Entry {
        int count = 0;
        std::shared_ptr<DestTypedAddress> address;
    };
    std::map<std::uint32_t, Entry> entries_;
};

}  // namespace addressbook::impl
