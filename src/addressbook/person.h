#pragma once
// A destination: a person or an office with its texts and up to four addresses.
#include <cstdint>
#include <memory>
#include <string>

namespace addressbook {

class Address;

namespace editable {
class Person;
}

class Person {
public:
    virtual ~Person() = default;

    // Keys 100, 200, 300, 400: the text of that address (empty without one); any other key: the
    // property table's value.
    virtual std::wstring get(std::uint16_t key) const = 0;
    // The address of key 100, 200, 300 or 400; null when there is none.
    virtual std::shared_ptr<Address> address(int type) const = 0;
    // Every property passes its rule and the address set is complete.
    virtual bool isValid() const = 0;
    // An editable copy that is in no book; its addresses have ids of their own.
    virtual std::shared_ptr<editable::Person> clone() const = 0;
    // Commits an edited copy into this destination, all or nothing. Addresses this destination
    // keeps keep their objects and ids.
    virtual bool assign(const std::shared_ptr<Person>& source) = 0;
};

}  // namespace addressbook
