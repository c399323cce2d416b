#pragma once
// The group of a book: its property table and its member list. Each member list entry shares
// ownership of the address it shows, so no list ever shows an object that is gone.
#include "addressbook/impl/change_latch.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/editable_group.h"
#include "addressbook/property.h"

namespace addressbook::impl {

class Book;
class DestTypedAddressPool;

class Group : public editable::Group {
public:
    class Context;

    // Throws std::invalid_argument for a null context.
    explicit Group(std::shared_ptr<Context> context);

    Range<addressbook::Address> members() const override;
    std::wstring get(std::uint16_t key) const override;
    bool addMember(addressbook::Address* address, int destType) override;
    void removeMember(addressbook::Address* address) override;
    bool contains(const addressbook::Address* address, int destType) override;
    bool isValid() const override;
    std::shared_ptr<editable::Group> clone() const override;
    bool assign(const std::shared_ptr<addressbook::Group>& source) override;
    Verdict set(std::uint16_t key, const std::wstring& value) override;

    // Brings the list into ascending id order once a member was added.
    void sortMembers();
    std::vector<std::uint16_t> keys() const;

    // For the file reader: size the list, then fill its slots. destType 0 puts the address itself,
    // any other (its own type included) the pool's entry for (address, destType). A slot left empty is dropped by
    // dropEmptyMembers (the book does it when it admits the group).
    void resizeMembers(std::size_t count);
    bool setMemberAt(std::size_t index, addressbook::Address* address, int destType);
    void dropEmptyMembers();

    void markRegistered() { registered_ = true; }
    bool isRegistered() const { return registered_; }
    const std::shared_ptr<Property>& table() const { return table_; }
    const std::shared_ptr<Context>& context() const { return context_; }

private:
    // A removed entry is struck out (address null) rather than erased at once, keeping its id so
    // that a sorted list stays searchable: taking one address out of 2000 full groups then costs
    // no shifting of 2000 lists. Struck-out entries are swept before the list is shown or copied.
    struct Member {
        std::uint16_t id = 0;
        std::shared_ptr<addressbook::Address> address;  // null: struck out, or a slot never filled
        addressbook::Address* get() const { return address.get(); }
    };

    // The list entry for address used as destType: the address itself for 0 (and, when
    // ownTypeIsPlain, for its own type), otherwise the pool's typed entry.
    Member entryFor(addressbook::Address* address, int destType, bool ownTypeIsPlain);
    // The first entry of a sorted list whose id is not below id.
    std::vector<Member>::iterator lowerBound(std::uint16_t id);
    void strikeOut(Member& entry);
    // Drops struck-out and empty entries, keeping the order of the others.
    void sweep() const;
    void changed();

    std::shared_ptr<Property> table_;
    std::shared_ptr<Context> context_;
    mutable std::vector<Member> members_;
    mutable std::size_t struckOut_ = 0;
    bool membersDirty_ = false;
    bool sorted_ = true;  // the list is known to be in id order (sorting again would change nothing)
    bool registered_ = false;
    bool sortOnAdd_ = false;
};

// Shared by every group of one book: the group rule, the pool of destination-typed entries and
// the book.
class Group::Context : public std::enable_shared_from_this<Group::Context>, public ChangeLatch {
public:
    Context(bool nonJapanese, bool internationalLines, std::weak_ptr<Book> book);

    std::shared_ptr<Group> createGroup();
    // Made on first use.
    DestTypedAddressPool& pool();
    // Drops the pool's entries (book clear); member lists keep theirs.
    void resetPool();

    const std::shared_ptr<Property::Rule>& rule() const { return rule_; }

private:
    std::shared_ptr<Property::Rule> rule_;
    std::shared_ptr<DestTypedAddressPool> pool_;
};

}  // namespace addressbook::impl
