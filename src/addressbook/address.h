#pragma once
// One way of reaching a destination: its fax number (100), mail address (200), IP-fax address (300)
// or device number (400). Groups and the book file refer to addresses by their id.
#include <cstdint>
#include <memory>
#include <string>

namespace addressbook {

class Person;

class Address {
public:
    virtual ~Address() = default;

    // The key of the address itself (for a destination-typed entry: of the address it stands for).
    virtual int type() const = 0;
    // The type it is used as: its own key, or the type a destination-typed entry stands for.
    virtual int destinationType() const = 0;
    virtual std::wstring value() const = 0;
    // The destination it belongs to; null once that no longer exists.
    virtual std::shared_ptr<Person> owner() const = 0;
    // Its own text for its own key, otherwise the owner's property of that key.
    virtual std::wstring property(std::uint16_t key) const = 0;

    std::uint16_t id() const { return id_; }
    // 1 for a destination-typed entry of a group, 0 for an address of a destination.
    int isTyped() const { return isTyped_; }

protected:
    Address(std::uint16_t id, int isTyped) : id_(id), isTyped_(isTyped) {}
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;

    std::uint16_t id_;
    int isTyped_;
};

}  // namespace addressbook
