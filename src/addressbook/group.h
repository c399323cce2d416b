#pragma once
// A group: a named list of addresses, each used as one destination type (100 fax, 200 mail,
// 300 IP fax), to which a fax is sent in one go.
#include <cstdint>
#include <memory>
#include <string>

#include "addressbook/range.h"

namespace addressbook {

class Address;

namespace editable {
class Group;
}

class Group {
public:
    virtual ~Group() = default;

    // Members in their present order.
    virtual Range<Address> members() const = 0;
    virtual std::wstring get(std::uint16_t key) const = 0;
    // Adds address as destType (0: its own type). Refuses a null or destination-typed address.
    // Does not look for an existing entry: ask contains first.
    virtual bool addMember(Address* address, int destType) = 0;
    // A plain address leaves under every type; a destination-typed entry only under its own.
    virtual void removeMember(Address* address) = 0;
    // Whether address is a member as destType (0: its own type). Makes the next add sort the list.
    virtual bool contains(const Address* address, int destType) = 0;
    // The group has a name.
    virtual bool isValid() const = 0;
    // An editable copy that is in no book, with the same members in the same order.
    virtual std::shared_ptr<editable::Group> clone() const = 0;
    // Commits an edited copy, all or nothing.
    virtual bool assign(const std::shared_ptr<Group>& source) = 0;
};

}  // namespace addressbook
