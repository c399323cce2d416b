#pragma once
// A stand-in for an address used by groups under another destination type (a fax number used as
// a mail destination). It holds no id of its own and keeps no destination alive.
#include <memory>

#include "addressbook/meta_address.h"

namespace addressbook::impl {

class Address;

class DestTypedAddress : public meta::Address {
public:
    // Throws std::invalid_argument for a null base.
    DestTypedAddress(const std::shared_ptr<impl::Address>& base, int destinationType);

    int type() const override;
    int destinationType() const override { return destinationType_; }
    std::wstring value() const override;
    std::shared_ptr<addressbook::Person> owner() const override;
    std::wstring property(std::uint16_t key) const override;
    const std::shared_ptr<Property>& properties() const override;

    // The address it stands for; null once that is gone.
    std::shared_ptr<impl::Address> base() const { return base_.lock(); }
    // The base's present id, or the id taken at creation once the base is gone.
    std::uint16_t baseId() const;

private:
    std::weak_ptr<impl::Address> base_;
    int baseType_;
    int destinationType_;
};

}  // namespace addressbook::impl
