#include "addressbook/impl/dest_typed_address.h"

#include <stdexcept>

#include "addressbook/impl/address.h"
#include "addressbook/person.h"

namespace addressbook::impl {

DestTypedAddress::DestTypedAddress(const std::shared_ptr<impl::Address>& base, int destinationType)
    : meta::Address(base ? base->id() : 0, 1), base_(base), baseType_(base ? base->type() : 0),
      destinationType_(destinationType)
{
    if (!base)
        throw std::invalid_argument("Invalid Argument : original is NULL.");
}

int DestTypedAddress::type() const
{
    auto base = base_.lock();
    return base ? base->type() : baseType_;
}

std::wstring DestTypedAddress::value() const
{
    auto base = base_.lock();
    return base ? base->value() : std::wstring();
}

std::shared_ptr<addressbook::Person> DestTypedAddress::owner() const
{
    auto base = base_.lock();
    return base ? base->owner() : nullptr;
}

std::wstring DestTypedAddress::property(std::uint16_t key) const
{
    auto base = base_.lock();
    return base ? base->property(key) : std::wstring();
}

const std::shared_ptr<Property>& DestTypedAddress::properties() const
{
    static const std::shared_ptr<Property> none;
    auto base = base_.lock();
    // The base's table outlives this call: the base address holds it and the caller's member
    // list keeps this entry; a gone base answers the empty pointer.
    return base ? base->properties() : none;
}

std::uint16_t DestTypedAddress::baseId() const
{
    auto base = base_.lock();
    return base ? base->id() : id_;
}

}  // namespace addressbook::impl
