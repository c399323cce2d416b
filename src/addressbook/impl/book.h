#pragma once
// The book: owns its destinations and groups, keeps the index of their addresses and the modified
// flag, and is what the file layer reads into and writes from.
#include <memory>
#include <string>
#include <vector>

#include "addressbook/book.h"
#include "addressbook/check.h"
#include "addressbook/impl/group.h"
#include "addressbook/impl/person.h"

namespace addressbook::impl {

class Book : public addressbook::Book, public std::enable_shared_from_this<Book> {
public:
    // Use create: the contexts need the book's shared pointer.
    Book(std::wstring name, std::wstring path);
    static std::shared_ptr<Book> create(bool nonJapanese, bool internationalLines, std::wstring name,
                                        std::wstring path);

    std::wstring name() const override { return name_; }
    Verdict setName(const std::wstring& text) override;
    int load() override;
    int save() override;
    Range<addressbook::Address> addresses() const override;
    Range<addressbook::Person> persons() const override;
    std::shared_ptr<editable::Person> createPerson() override;
    bool addGroup(const std::shared_ptr<editable::Group>& group) override;
    bool addPerson(const std::shared_ptr<editable::Person>& person) override;
    // addPerson for a destination the caller has just found valid (the file reader), which spares
    // checking every field a second time.
    bool addValidPerson(const std::shared_ptr<editable::Person>& person);
    void removeGroup(addressbook::Group* group) override;
    void removePerson(addressbook::Person* person) override;
    Range<addressbook::Group> groups() const override;
    std::shared_ptr<editable::Group> createGroup() override;
    bool isModified() const override { return modified_; }

    const std::wstring& path() const { return path_; }
    void setModified() { modified_ = true; }
    // Ends a load made through the file layer directly, as the book's own load does.
    void markUnmodified() { modified_ = false; }

    // Empties every list, the uniqueness counts, the IdGen and the pool, and resets both latches;
    // name, path and the modified flag stay.
    void clear();
    // Takes address out of every group of the book.
    void removeFromGroups(addressbook::Address* address);
    // Takes address out of every group and out of the address index.
    void forgetAddress(addressbook::Address* address);
    // A registered destination gained an address.
    void appendAddress(addressbook::Address* address);

    // The same as createPerson and createGroup, typed for the file layer and the importers.
    std::shared_ptr<impl::Person> newPerson();
    std::shared_ptr<impl::Group> newGroup();
    const std::shared_ptr<Person::Context>& personContext() const { return personContext_; }
    const std::shared_ptr<Group::Context>& groupContext() const { return groupContext_; }
    const std::shared_ptr<IdGen>& idGen() const { return personContext_->idGen(); }

private:
    std::wstring name_;
    std::wstring path_;
    std::vector<addressbook::Address*> addressIndex_;
    std::vector<std::shared_ptr<editable::Person>> persons_;
    std::vector<std::shared_ptr<editable::Group>> groups_;
    std::shared_ptr<Person::Context> personContext_;
    std::shared_ptr<Group::Context> groupContext_;
    bool modified_ = false;
    Check nameCheck_ = nullptr;
};

}  // namespace addressbook::impl
