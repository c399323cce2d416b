#pragma once
// An address that also hands out its owner's property table.
#include <memory>

#include "addressbook/address.h"

namespace addressbook {

class Property;

namespace meta {

class Address : public addressbook::Address {
public:
    // The owning destination's table (the one the address's check reads).
    virtual const std::shared_ptr<Property>& properties() const = 0;

protected:
    using addressbook::Address::Address;
};

}  // namespace meta
}  // namespace addressbook
