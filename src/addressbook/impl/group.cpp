#include "addressbook/impl/group.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "addressbook/field_checks.h"
#include "addressbook/impl/address.h"
#include "addressbook/impl/dest_typed_address.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/dest_typed_address_pool.h"

namespace addressbook::impl {

namespace {

bool idLess(const std::shared_ptr<addressbook::Address>& a, const std::shared_ptr<addressbook::Address>& b)
{
    // Empty slots (a file reference to an unknown id) sort first; they are dropped before use.
    if (!a || !b)
        return !a && b;
    return a->id() < b->id();
}

}  // namespace

Group::Group(std::shared_ptr<Context> context) : context_(std::move(context))
{
    if (!context_)
        throw std::invalid_argument("Invalid argument : context is NULL.");
    table_ = context_->rule()->newProperty();
}

Range<addressbook::Address> Group::members() const
{
    return Range<addressbook::Address>(members_);
}

std::wstring Group::get(std::uint16_t key) const
{
    return table_->get(key);
}

Verdict Group::set(std::uint16_t key, const std::wstring& value)
{
    return table_->set(key, value);
}

bool Group::isValid() const
{
    return context_->rule()->validateAll(table_.get());
}

std::vector<std::uint16_t> Group::keys() const
{
    return table_->keys();
}

Group::Member Group::entryFor(addressbook::Address* address, int destType)
{
    if (destType == 0 || destType == address->destinationType()) {
        auto* plain = dynamic_cast<impl::Address*>(address);
        if (plain == nullptr)
            throw std::invalid_argument("Invalid Argument : original is NULL.");
        return plain->shared_from_this();
    }
    return context_->pool().obtainShared(address, destType);
}

bool Group::addMember(addressbook::Address* address, int destType)
{
    if (address == nullptr || address->isTyped())
        return false;
    try {
        Member entry = entryFor(address, destType);
        membersDirty_ = true;
        if (sortOnAdd_ && sorted_) {
            // Where appending and sorting would put it, without sorting the whole list again.
            members_.insert(std::upper_bound(members_.begin(), members_.end(), entry, idLess), std::move(entry));
        } else {
            if (!members_.empty() && idLess(entry, members_.back()))
                sorted_ = false;
            members_.push_back(std::move(entry));
            if (sortOnAdd_)
                sortMembers();
        }
        sortOnAdd_ = false;
        changed();
        return true;
    } catch (...) {
        return false;
    }
}

bool Group::contains(const addressbook::Address* address, int destType)
{
    if (address == nullptr || address->isTyped())
        return false;
    sortOnAdd_ = true;
    const int type = destType != 0 ? destType : address->destinationType();
    auto matches = [&](const Member& entry) {
        return entry && entry->id() == address->id() && entry->destinationType() == type;
    };
    if (sorted_) {
        auto first = std::partition_point(members_.begin(), members_.end(),
                                          [&](const Member& e) { return !e || e->id() < address->id(); });
        for (auto it = first; it != members_.end() && (*it)->id() == address->id(); ++it) {
            if (matches(*it))
                return true;
        }
        return false;
    }
    return std::any_of(members_.begin(), members_.end(), matches);
}

void Group::removeMember(addressbook::Address* address)
{
    if (address == nullptr)
        return;
    try {
        sortMembers();
        if (address->isTyped()) {
            context_->pool().release(address);
            std::erase_if(members_, [&](const Member& entry) { return entry.get() == address; });
        } else {
            const std::uint16_t id = address->id();
            std::vector<Member> typed;
            auto sameId = [&](const Member& entry) { return entry && entry->id() == id; };
            if (sorted_) {
                auto first = std::partition_point(members_.begin(), members_.end(),
                                                  [&](const Member& e) { return !e || e->id() < id; });
                auto last = std::find_if_not(first, members_.end(), sameId);
                for (auto it = first; it != last; ++it) {
                    if ((*it)->isTyped())
                        typed.push_back(*it);
                }
                members_.erase(first, last);
            } else {
                // A list still in file order: no binary search on it.
                for (const Member& entry : members_) {
                    if (sameId(entry) && entry->isTyped())
                        typed.push_back(entry);
                }
                std::erase_if(members_, sameId);
            }
            for (const Member& entry : typed)
                context_->pool().release(entry.get());
        }
        changed();
    } catch (...) {
    }
}

void Group::sortMembers()
{
    if (!membersDirty_ || sorted_)
        return;
    std::stable_sort(members_.begin(), members_.end(), idLess);
    sorted_ = true;
}

std::shared_ptr<editable::Group> Group::clone() const
{
    auto copy = context_->createGroup();
    copy->table_->copyValuesFrom(*table_);
    copy->members_ = members_;
    copy->sorted_ = sorted_;
    return copy;
}

bool Group::assign(const std::shared_ptr<addressbook::Group>& source)
{
    if (!source || !source->isValid())
        return false;
    auto* sourceImpl = dynamic_cast<const Group*>(source.get());
    if (sourceImpl == nullptr)
        return false;
    if (sourceImpl != this) {
        table_->copyValuesFrom(*sourceImpl->table_);
        members_ = sourceImpl->members_;
        sorted_ = sourceImpl->sorted_;
        membersDirty_ = membersDirty_ || sourceImpl->membersDirty_;
    }
    changed();
    return true;
}

void Group::resizeMembers(std::size_t count)
{
    members_.resize(count);
    sorted_ = members_.empty();
}

bool Group::setMemberAt(std::size_t index, addressbook::Address* address, int destType)
{
    if (index >= members_.size() || address == nullptr || address->isTyped())
        return false;
    try {
        members_[index] = entryFor(address, destType);
        sorted_ = false;
        return true;
    } catch (...) {
        return false;
    }
}

void Group::dropEmptyMembers()
{
    std::erase_if(members_, [](const Member& entry) { return !entry; });
}

void Group::changed()
{
    if (registered_)
        context_->markChanged();
}

// ---- Context

Group::Context::Context(bool nonJapanese, bool internationalLines, std::weak_ptr<Book> book) : book_(std::move(book))
{
    rule_ = Property::Rule::create();
    rule_->define(1000, ruleFor(1000, nonJapanese, internationalLines), L"");
    if (!nonJapanese)
        rule_->define(1001, ruleFor(1001, nonJapanese, internationalLines), L"");
    rule_->markUnique(1000);
}

std::shared_ptr<Group> Group::Context::createGroup()
{
    return std::make_shared<Group>(shared_from_this());
}

DestTypedAddressPool& Group::Context::pool()
{
    if (!pool_)
        pool_ = std::make_shared<DestTypedAddressPool>();
    return *pool_;
}

void Group::Context::resetPool()
{
    if (pool_)
        pool_->clear();
}

void Group::Context::markChanged()
{
    if (changeSignalled_)
        return;
    if (auto book = book_.lock()) {
        book->setModified();
        changeSignalled_ = true;
    }
}

}  // namespace addressbook::impl
