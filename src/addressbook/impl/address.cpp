/*
 * Implements an address that keeps its text, its property table and an id in the book's IdGen,
 * where it registers itself as the holder of that id. Every id operation first locks the weak
 * IdGen pointer, and once the generator is gone it does nothing (takeStoredId then only records
 * the id). Before taking another id, takeFreshId and takeStoredId give up the current one, and the
 * destructor gives it up too.
 */
#include "addressbook/impl/address.h"

#include <stdexcept>
#include <utility>

#include "addressbook/editable_person.h"
#include "addressbook/property.h"

namespace addressbook::impl {

Address::Address(int type, std::shared_ptr<Property> table, std::weak_ptr<editable::Person> owner, Check check,
                 std::weak_ptr<IdGen> idGen)
    : meta::Address(0, 0),
      type_(type),
      owner_(std::move(owner)),
      table_(std::move(table)),
      check_(std::move(check)),
      idGen_(std::move(idGen))
{
    // A constructor that throws runs no destructor, which is harmless here because no id has been
    // taken yet.
    if (!table_)
        throw std::invalid_argument("Invalid Argument : prop is NULL.");
}

Address::~Address()
{
    releaseId();
}

std::shared_ptr<addressbook::Person> Address::owner() const
{
    return owner_.lock();
}

std::wstring Address::property(std::uint16_t key) const
{
    // The address's own type key answers the text, so a table entry under that key is never seen
    // through property().
    if (key == type_)
        return text_;
    return table_->get(key);
}

Verdict Address::setValue(const std::wstring& text, bool force)
{
    if (!force) {
        // A missing check counts as a pass; a nonzero verdict is returned and the old text stays.
        Verdict verdict = check_ ? check_(text, table_.get()) : Verdict(0);
        if (verdict != 0)
            return verdict;
    }
    text_ = text;
    return 0;
}

void Address::takeFreshId()
{
    if (auto gen = idGen_.lock()) {
        // When allocate then throws, id_ keeps its old value but the IdGen no longer names this
        // address, so holdsId answers false.
        releaseId();
        id_ = gen->allocate(this);
    }
}

void Address::takeStoredId(std::uint16_t id)
{
    auto gen = idGen_.lock();
    if (!gen) {
        id_ = id;
        return;
    }
    IdGen::Holder* previous = gen->holderOf(id);
    if (previous == this)
        return;
    if (previous != nullptr) {
        // Only a damaged file gives two addresses one id: the later claim wins.
        std::uint16_t fresh;
        try {
            // The fresh id is registered to the previous holder before it learns of the move
            // through moveToId.
            fresh = gen->allocateAnywhere(previous);
        } catch (const IdGen::Exhausted&) {
            return;  // not a single id free: keep things as they are rather than share one
        }
        previous->moveToId(fresh);
    }
    releaseId();
    gen->claim(id, this);
    id_ = id;
}

void Address::ensureIdHeld()
{
    auto gen = idGen_.lock();
    if (!gen || gen->holderOf(id_) == this)
        return;
    // Example: after clear() reset the IdGen, id 42 is free and is simply claimed again; if
    // another address drew 42 meanwhile, a fresh id is drawn instead.
    if (gen->inUse(id_))
        takeFreshId();
    else
        gen->claim(id_, this);
}

bool Address::holdsId() const
{
    auto gen = idGen_.lock();
    return gen && gen->holderOf(id_) == this;
}

void Address::releaseId()
{
    // releaseIfHeldBy makes a repeated release, such as the destructor after an earlier one,
    // change nothing.
    if (auto gen = idGen_.lock())
        gen->releaseIfHeldBy(id_, this);
}

}  // namespace addressbook::impl
