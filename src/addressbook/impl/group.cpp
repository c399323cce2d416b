/*
 * Implements groups: a property table plus a member list of (id, shared address) entries, where an
 * entry is either the address itself or a pooled destination-typed entry. Removal strikes entries
 * out by nulling their address and counting them, and sweep erases them later, for instance when
 * more than half are struck out or before members and clone read the list. sorted_ records whether
 * the list is in id order, which allows binary search in contains and removeMember, while
 * membersDirty_ and sortOnAdd_ decide when sorting is done. Changes reach the book through the
 * context's latch only once the group is registered.
 */
#include "addressbook/impl/group.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "addressbook/field_checks.h"
#include "addressbook/impl/address.h"
#include "addressbook/impl/dest_typed_address.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/dest_typed_address_pool.h"

namespace addressbook::impl {

namespace {

template <class Entry>
bool idLess(const Entry& a, const Entry& b)
{
    return a.id < b.id;
}

// Entries by id, equal ids keeping their order. A group may hold thousands of members, sorted at
// every save: two counting passes over the bytes of the 16-bit id beat comparing entries.
template <class Entry>
void stableSortById(std::vector<Entry>& entries)
{
    // Small lists use std::stable_sort.
    constexpr std::size_t kCompareBelow = 64;
    if (entries.size() < kCompareBelow) {
        std::stable_sort(entries.begin(), entries.end(), idLess<Entry>);
        return;
    }
    std::vector<Entry> sorted(entries.size());
    // Low byte first, then high byte; each pass is stable, so the high-byte pass keeps the
    // low-byte order of equal high bytes.
    for (const int shift : {0, 8}) {
        // The count of byte b is kept at index b + 1, so after the prefix sum next[b] is where
        // bucket b starts. Example: low bytes 2, 1, 1 give next[1] = 0 and next[2] = 2.
        std::array<std::size_t, 257> next{};
        for (const Entry& entry : entries)
            ++next[((entry.id >> shift) & 0xFF) + 1];
        // A byte value shared by every entry shows up as a count equal to the size.
        if (std::find(next.begin(), next.end(), entries.size()) != next.end())
            continue;  // one byte value for all: this pass would keep the order
        std::partial_sum(next.begin(), next.end(), next.begin());
        for (Entry& entry : entries)
            sorted[next[(entry.id >> shift) & 0xFF]++] = std::move(entry);
        entries.swap(sorted);
    }
}

}  // namespace

Group::Group(std::shared_ptr<Context> context) : context_(std::move(context))
{
    if (!context_)
        throw std::invalid_argument("Invalid argument : context is NULL.");
    // The table comes from the context's rule, so its fields follow the rule's definitions.
    table_ = context_->rule()->newProperty();
}

Range<addressbook::Address> Group::members() const
{
    // Sweeping first keeps struck-out entries out of the range.
    sweep();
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

Group::Member Group::entryFor(addressbook::Address* address, int destType, bool ownTypeIsPlain)
{
    // Example: for an address of destination type 3, addMember(a, 3) stores the address itself,
    // while setMemberAt(i, a, 3) stores a typed entry from the pool.
    if (destType == 0 || (ownTypeIsPlain && destType == address->destinationType())) {
        auto* plain = dynamic_cast<impl::Address*>(address);
        if (plain == nullptr)
            throw std::invalid_argument("Invalid Argument : original is NULL.");
        // shared_from_this throws std::bad_weak_ptr for an address not owned by a shared pointer;
        // the callers catch this and answer false.
        return Member{plain->id(), plain->shared_from_this()};
    }
    auto typed = context_->pool().obtainShared(address, destType);
    // A typed entry's id is its base's id at the time the entry was made.
    return Member{typed->id(), std::move(typed)};
}

std::vector<Group::Member>::iterator Group::lowerBound(std::uint16_t id)
{
    // Valid only while sorted_ holds, since partition_point needs the list ordered by id.
    return std::partition_point(members_.begin(), members_.end(), [id](const Member& e) { return e.id < id; });
}

bool Group::addMember(addressbook::Address* address, int destType)
{
    // Only plain addresses can be added; typed entries are made here, never passed in.
    if (address == nullptr || address->isTyped())
        return false;
    try {
        Member entry = entryFor(address, destType, true);
        membersDirty_ = true;
        // Example: adding id 5 to [3, 5, 5, 9] inserts it after the existing 5s, keeping equal ids
        // in adding order as the stable sort would.
        if (sortOnAdd_ && sorted_) {
            // Where appending and sorting would put it, without sorting the whole list again.
            members_.insert(std::upper_bound(members_.begin(), members_.end(), entry, idLess<Member>),
                            std::move(entry));
        } else {
            // An append that breaks id order marks the list unsorted.
            if (!members_.empty() && entry.id < members_.back().id)
                sorted_ = false;
            members_.push_back(std::move(entry));
            if (sortOnAdd_)
                sortMembers();
        }
        // sortOnAdd_ covers a single add after a lookup.
        sortOnAdd_ = false;
        changed();
        return true;
    } catch (...) {
        // Any throw, from a bad address, shared_from_this or the pool, answers false.
        return false;
    }
}

bool Group::contains(const addressbook::Address* address, int destType)
{
    if (address == nullptr || address->isTyped())
        return false;
    // A lookup asks that the next add keep the list sorted.
    sortOnAdd_ = true;
    const std::uint16_t id = address->id();
    // destType 0 means the address's own destination type.
    const int type = destType != 0 ? destType : address->destinationType();
    auto matches = [&](const Member& entry) {
        // The null test skips struck-out entries.
        return entry.address && entry.id == id && entry.address->destinationType() == type;
    };
    if (sorted_) {
        // Equal ids lie together from the lower bound on.
        for (auto it = lowerBound(id); it != members_.end() && it->id == id; ++it) {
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
        // Sorting first lets the search below take the sorted path; it does nothing unless adds
        // left the list dirty and unsorted.
        sortMembers();
        if (address->isTyped()) {
            // The pool is counted down once per call, though every entry showing this typed
            // address is struck out.
            context_->pool().release(address);
            for (Member& entry : members_) {
                if (entry.get() == address)
                    strikeOut(entry);
            }
        } else {
            const std::uint16_t id = address->id();
            // Copies of the typed entries' pointers keep them alive after strikeOut resets the
            // members, so the pool can still be released through them afterwards.
            std::vector<std::shared_ptr<addressbook::Address>> typed;
            auto take = [&](Member& entry) {
                // Matching by id alone takes the plain entry and every typed entry built on it,
                // whatever their types.
                if (!entry.address || entry.id != id)
                    return;
                if (entry.address->isTyped())
                    typed.push_back(entry.address);
                strikeOut(entry);
            };
            if (sorted_) {
                for (auto it = lowerBound(id); it != members_.end() && it->id == id; ++it)
                    take(*it);
            } else {
                // A list still in file order: no binary search on it.
                for (Member& entry : members_)
                    take(entry);
            }
            for (const auto& entry : typed)
                context_->pool().release(entry.get());
        }
        // Example: 10 entries with 6 struck out give 12 > 10, so the list is swept.
        if (struckOut_ * 2 > members_.size())
            sweep();
        changed();
    } catch (...) {
    }
}

void Group::strikeOut(Member& entry)
{
    entry.address.reset();
    ++struckOut_;
}

void Group::sweep() const
{
    if (struckOut_ == 0)
        return;
    std::erase_if(members_, [](const Member& entry) { return !entry.address; });
    struckOut_ = 0;
}

void Group::sortMembers()
{
    // Nothing to do when no add made the list dirty or it is already in order.
    if (!membersDirty_ || sorted_)
        return;
    sweep();
    stableSortById(members_);
    sorted_ = true;
}

std::shared_ptr<editable::Group> Group::clone() const
{
    sweep();
    auto copy = context_->createGroup();
    copy->table_->copyValuesFrom(*table_);
    // The copy's entries share the same address objects; the list was swept, so the copy starts
    // with no struck-out entries.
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
    // Assigning a group to itself only signals a change.
    if (sourceImpl != this) {
        sourceImpl->sweep();
        table_->copyValuesFrom(*sourceImpl->table_);
        members_ = sourceImpl->members_;
        struckOut_ = 0;
        sorted_ = sourceImpl->sorted_;
        membersDirty_ = membersDirty_ || sourceImpl->membersDirty_;
    }
    changed();
    return true;
}

void Group::resizeMembers(std::size_t count)
{
    members_.resize(count);
    // New slots are empty entries and count as struck out until setMemberAt fills them.
    struckOut_ = static_cast<std::size_t>(
        std::count_if(members_.begin(), members_.end(), [](const Member& entry) { return !entry.address; }));
    // Slots are filled by index in any order, so only an empty list is known to be sorted.
    sorted_ = members_.empty();
}

bool Group::setMemberAt(std::size_t index, addressbook::Address* address, int destType)
{
    if (index >= members_.size() || address == nullptr || address->isTyped())
        return false;
    try {
        // A stored type part always means a typed entry, even one naming the address's own type.
        Member entry = entryFor(address, destType, false);
        // Filling a struck-out slot takes it off the count.
        if (!members_[index].address)
            --struckOut_;
        members_[index] = std::move(entry);
        sorted_ = false;
        return true;
    } catch (...) {
        return false;
    }
}

void Group::dropEmptyMembers()
{
    sweep();
}

void Group::changed()
{
    // Unregistered groups change without touching the book's modified flag.
    if (registered_)
        context_->markChanged();
}

// ---- Context

Group::Context::Context(bool nonJapanese, bool internationalLines, std::weak_ptr<Book> book) : ChangeLatch(std::move(book))
{
    rule_ = Property::Rule::create();
    rule_->define(1000, ruleFor(1000, nonJapanese, internationalLines), L"");
    if (!nonJapanese)
        rule_->define(1001, ruleFor(1001, nonJapanese, internationalLines), L"");
    rule_->markUnique(1000);
}

std::shared_ptr<Group> Group::Context::createGroup()
{
    // The context must itself be owned by a shared pointer for shared_from_this to work.
    return std::make_shared<Group>(shared_from_this());
}

DestTypedAddressPool& Group::Context::pool()
{
    // The pool is made at first use.
    if (!pool_)
        pool_ = std::make_shared<DestTypedAddressPool>();
    return *pool_;
}

void Group::Context::resetPool()
{
    // Entries are dropped but the pool object stays.
    if (pool_)
        pool_->clear();
}

}  // namespace addressbook::impl
