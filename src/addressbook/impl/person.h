#pragma once
// The destination of a book: its property table and its addresses, one per key 100, 200, 300, 400.
#include "addressbook/impl/change_latch.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/editable_person.h"
#include "addressbook/idgen.h"
#include "addressbook/property.h"

namespace addressbook::impl {

class Address;
class Book;

class Person : public editable::Person {
public:
    class Context;

    static constexpr std::uint16_t AddressKeys[] = {100, 200, 300, 400};
    static bool isAddressKey(std::uint16_t key) { return key == 100 || key == 200 || key == 300 || key == 400; }

    // Throws std::invalid_argument for a null context.
    explicit Person(std::shared_ptr<Context> context);
    ~Person() override;

    std::wstring get(std::uint16_t key) const override;
    std::shared_ptr<addressbook::Address> address(int type) const override;
    bool isValid() const override;
    std::shared_ptr<editable::Person> clone() const override;
    bool assign(const std::shared_ptr<addressbook::Person>& source) override;
    Verdict set(std::uint16_t key, const std::wstring& value) override;
    bool setAll(const PersonValues& values, FieldErrors* errors = nullptr) override;

    // Creates, changes or (with the empty text) removes the address of one key; force stores the
    // text unchecked.
    Verdict setAddress(int type, const std::wstring& text, bool force);
    // Whether the address set lets a fax reach the destination; appends the empty keys it tested.
    bool isComplete(std::vector<std::uint16_t>& missing) const;
    // The table's keys, then the keys of the present addresses, each ascending.
    std::vector<std::uint16_t> keys() const;
    // Gives the address of type a stored id (file reader); nothing without such an address.
    void replaceAddressId(int type, std::uint16_t newId);
    // The file reader's store of an address: the stored text unchecked and, for a new address, no
    // id yet, since the file's binding is about to give it one (drawMissingIds covers an address
    // without binding).
    void restoreAddress(int type, const std::wstring& text);
    // Draws a fresh id for every address that holds none; an address for which no id is left goes.
    void drawMissingIds();

    // Called by the book when it admits and drops the destination.
    void registerIn();
    void unregister();
    // The book was emptied under a destination someone still holds: it is in no list any more.
    void forgetRegistration() { registered_ = false; }
    bool isRegistered() const { return registered_; }

    const std::shared_ptr<Property>& table() const { return table_; }
    const std::shared_ptr<Context>& context() const { return context_; }
    // The present address of type; null when there is none.
    impl::Address* addressOf(int type) const;

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<Property> table_;
    std::map<int, std::shared_ptr<impl::Address>> addresses_;
    bool registered_ = false;
};

// Shared by every destination of one book: the destination rule, the IdGen and the book.
class Person::Context : public std::enable_shared_from_this<Person::Context>, public ChangeLatch {
public:
    Context(bool nonJapanese, bool internationalLines, std::shared_ptr<IdGen> idGen, std::weak_ptr<Book> book);

    std::shared_ptr<Person> createPerson();
    // A new address holding a fresh id (or none when withId is false); null when none can be made
    // (missing table, no free id).
    std::shared_ptr<impl::Address> createAddress(int type, std::shared_ptr<Property> table,
                                                 std::weak_ptr<editable::Person> owner, bool withId = true);


    bool nonJapanese() const { return nonJapanese_; }
    bool internationalLines() const { return internationalLines_; }
    const std::shared_ptr<Property::Rule>& rule() const { return rule_; }
    const std::shared_ptr<IdGen>& idGen() const { return idGen_; }

private:
    int nonJapanese_;
    int internationalLines_;
    std::shared_ptr<Property::Rule> rule_;
    std::shared_ptr<IdGen> idGen_;
};

}  // namespace addressbook::impl
