#pragma once
// An address of a destination. It holds its id in the book's IdGen for as long as it exists (or
// until its text is emptied), so that only addresses that exist hold ids.
#include <cstdint>
#include <memory>
#include <string>

#include "addressbook/check.h"
#include "addressbook/idgen.h"
#include "addressbook/meta_address.h"
#include "addressbook/verdict.h"

namespace addressbook {

class Property;

namespace editable {
class Person;
}

namespace impl {

class Address : public meta::Address, public std::enable_shared_from_this<Address>, private IdGen::Holder {
public:
    // Throws std::invalid_argument for a null table. The address holds no id until takeFreshId.
    Address(int type, std::shared_ptr<Property> table, std::weak_ptr<editable::Person> owner, Check check,
            std::weak_ptr<IdGen> idGen);
    ~Address() override;

    int type() const override { return type_; }
    int destinationType() const override { return type_; }
    std::wstring value() const override { return text_; }
    std::shared_ptr<addressbook::Person> owner() const override;
    std::wstring property(std::uint16_t key) const override;
    const std::shared_ptr<Property>& properties() const override { return table_; }

    // With force the text is stored unchecked; otherwise only when the check answers 0.
    Verdict setValue(const std::wstring& text, bool force);

    // Draws a new id from the IdGen (throws IdGen::Exhausted when none is free).
    void takeFreshId();
    // Takes a stored id. When another address holds it, that one moves to a fresh id, so ids stay
    // unique and the IdGen knows every id held.
    void takeStoredId(std::uint16_t id);
    // Gives the id back if this address still holds it.
    void releaseId();
    // Whether the IdGen knows this address as the holder of its id.
    bool holdsId() const;
    // Holds its id again, or a fresh one when someone else took it meanwhile (the book was
    // cleared while this address lived on outside it).
    void ensureIdHeld();

private:
    void moveToId(std::uint16_t id) override { id_ = id; }

    int type_;
    std::wstring text_;
    std::weak_ptr<editable::Person> owner_;
    std::shared_ptr<Property> table_;
    Check check_;
    std::weak_ptr<IdGen> idGen_;
};

}  // namespace impl
}  // namespace addressbook
