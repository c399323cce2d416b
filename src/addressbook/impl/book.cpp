/*
 * Implements the book, which owns the lists of destinations and groups, the index of their
 * addresses and the two contexts that create destinations and groups for it. create builds the
 * book before the contexts because each context is handed the book's shared pointer, and the
 * person context also carries the IdGen that all its addresses draw from. appendAddress,
 * forgetAddress and removeFromGroups keep the index and the groups in step with the destinations.
 * Changes set modified_; load always clears it, while save clears it only on success.
 */
#include "addressbook/impl/book.h"

#include <algorithm>
#include <utility>

#include "addressbook/field_checks.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/address.h"
#include "addressbook/impl/dest_typed_address_pool.h"

namespace addressbook::impl {

Book::Book(std::wstring name, std::wstring path) : name_(std::move(name)), path_(std::move(path)) {}

std::shared_ptr<Book> Book::create(bool nonJapanese, bool internationalLines, std::wstring name, std::wstring path)
{
    auto book = std::make_shared<Book>(std::move(name), std::move(path));
    auto idGen = std::make_shared<IdGen>();
    // Both contexts are given the book made above, which is why the book must already be owned by
    // a shared pointer.
    book->personContext_ = std::make_shared<Person::Context>(nonJapanese, internationalLines, idGen, book);
    book->groupContext_ = std::make_shared<Group::Context>(nonJapanese, internationalLines, book);
    book->nameCheck_ = ruleFor(9999, nonJapanese, internationalLines);
    return book;
}

Verdict Book::setName(const std::wstring& text)
{
    // An unchanged name answers Ok without running the check or marking the book modified.
    if (text == name_)
        return verdict::Ok;
    if (nameCheck_) {
        // The name check runs without a property table.
        Verdict v = nameCheck_(text, nullptr);
        if (v != verdict::Ok)
            return v;
    }
    name_ = text;
    modified_ = true;
    return verdict::Ok;
}

int Book::load()
{
    int result;
    try {
        result = file::load(*this, path_);
    } catch (...) {
        // Any exception from the file layer is reported as file::Damaged rather than passed on.
        result = file::Damaged;
    }
    // Cleared whatever load answered, unlike save below.
    modified_ = false;
    return result;
}

int Book::save()
{
    int result;
    try {
        result = file::save(*this, path_);
    } catch (...) {
        result = file::Damaged;
    }
    if (result == file::Ok)
        modified_ = false;
    return result;
}

Range<addressbook::Address> Book::addresses() const
{
    return Range<addressbook::Address>(addressIndex_);
}

Range<addressbook::Person> Book::persons() const
{
    return Range<addressbook::Person>(persons_);
}

Range<addressbook::Group> Book::groups() const
{
    return Range<addressbook::Group>(groups_);
}

std::shared_ptr<editable::Person> Book::createPerson()
{
    return newPerson();
}

std::shared_ptr<editable::Group> Book::createGroup()
{
    return newGroup();
}

std::shared_ptr<impl::Person> Book::newPerson()
{
    return personContext_->createPerson();
}

std::shared_ptr<impl::Group> Book::newGroup()
{
    return groupContext_->createGroup();
}

bool Book::addPerson(const std::shared_ptr<editable::Person>& person)
{
    // addPerson validates every field first; addValidPerson trusts the caller on that and checks
    // only ownership.
    return person && person->isValid() && addValidPerson(person);
}

bool Book::addValidPerson(const std::shared_ptr<editable::Person>& person)
{
    // The cast rejects destinations of other implementations; the context test rejects those made
    // by another book.
    auto* own = dynamic_cast<impl::Person*>(person.get());
    // A destination of another book, or one already in this book, would bring ids twice.
    if (own == nullptr || own->context() != personContext_ || own->isRegistered())
        return false;
    persons_.push_back(person);
    own->registerIn();
    modified_ = true;
    return true;
}

bool Book::addGroup(const std::shared_ptr<editable::Group>& group)
{
    if (!group || !group->isValid())
        return false;
    auto* own = dynamic_cast<impl::Group*>(group.get());
    if (own == nullptr || own->context() != groupContext_)
        return false;
    // Groups are refused as duplicates by pointer comparison, since the check above looks only at
    // the context.
    if (std::find(groups_.begin(), groups_.end(), group) != groups_.end())
        return false;
    // Struck-out members are swept before the group enters the book.
    own->dropEmptyMembers();
    groups_.push_back(group);
    own->markRegistered();
    modified_ = true;
    return true;
}

void Book::removePerson(addressbook::Person* person)
{
    if (person == nullptr)
        return;
    // A destination of another type or context skips the address handling below but is still
    // erased from the list by pointer.
    auto* own = dynamic_cast<impl::Person*>(person);
    if (own != nullptr && own->context() == personContext_) {
        if (own->isRegistered()) {
            own->unregister();  // takes every address out of every group and the index
        } else {
            // A destination that was never admitted, whose addresses joined groups all the same.
            for (std::uint16_t key : Person::AddressKeys) {
                if (auto* address = own->addressOf(key))
                    removeFromGroups(address);
            }
        }
    }
    // Erasing may drop the last owner: the destination is destroyed here.
    std::erase_if(persons_, [&](const std::shared_ptr<editable::Person>& p) {
        return static_cast<addressbook::Person*>(p.get()) == person;
    });
    // Set even when no destination matched.
    modified_ = true;
}

void Book::removeGroup(addressbook::Group* group)
{
    if (group == nullptr)
        return;
    // Only the book's reference goes; the group lives on while anyone else holds it.
    std::erase_if(groups_, [&](const std::shared_ptr<editable::Group>& g) {
        return static_cast<addressbook::Group*>(g.get()) == group;
    });
    modified_ = true;
}

void Book::clear()
{
    // The index holds raw pointers, so it is emptied before any destination can be destroyed.
    addressIndex_.clear();
    // Whoever still holds a destination of the old content holds one that is in no book.
    auto oldPersons = std::move(persons_);
    auto oldGroups = std::move(groups_);
    // A moved-from vector is valid but unspecified, so it is cleared to be sure it is empty.
    persons_.clear();
    groups_.clear();
    for (const auto& person : oldPersons) {
        if (auto* own = dynamic_cast<impl::Person*>(person.get()))
            own->forgetRegistration();
    }
    personContext_->rule()->clearUnique();
    groupContext_->rule()->clearUnique();
    // After this reset, addresses that live on outside the book find their ids free and can hold
    // them again through ensureIdHeld.
    personContext_->idGen()->reset();
    groupContext_->resetPool();
    personContext_->resetLatch();
    groupContext_->resetLatch();
    // The old lists are destroyed only after every reset: groups first, dropping their shared hold
    // on member addresses, then the destinations, whose addresses then release ids the reset IdGen
    // no longer gives them, which changes nothing.
    oldGroups.clear();
    oldPersons.clear();
}

void Book::removeFromGroups(addressbook::Address* address)
{
    if (address == nullptr)
        return;
    for (const auto& group : groups_)
        group->removeMember(address);
}

void Book::forgetAddress(addressbook::Address* address)
{
    if (address == nullptr)
        return;
    removeFromGroups(address);
    // Removes every occurrence of the pointer.
    std::erase(addressIndex_, address);
}

void Book::appendAddress(addressbook::Address* address)
{
    // A null address is ignored; duplicates are not checked.
    if (address != nullptr)
        addressIndex_.push_back(address);
}

}  // namespace addressbook::impl
