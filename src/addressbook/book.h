#pragma once
// The root of the model: one open address book with its name, destinations, groups and the index
// of every address its destinations hold.
#include <memory>
#include <string>

#include "addressbook/range.h"
#include "addressbook/verdict.h"

namespace addressbook {

class Address;
class Group;
class Person;

namespace editable {
class Group;
class Person;
}  // namespace editable

class Book {
public:
    virtual ~Book() = default;

    virtual std::wstring name() const = 0;
    // 0 without change for the current name; otherwise the name check's verdict, storing the
    // name and marking the book modified on 0.
    virtual Verdict setName(const std::wstring& text) = 0;
    // File result codes (0 success, 1 to 5 failures). load always leaves the book unmodified;
    // save does so only when it succeeds.
    virtual int load() = 0;
    virtual int save() = 0;
    virtual Range<Address> addresses() const = 0;
    virtual Range<Person> persons() const = 0;
    // A new destination with the default values, in no book yet.
    virtual std::shared_ptr<editable::Person> createPerson() = 0;
    // Admit valid entries only; false leaves the book unchanged.
    virtual bool addGroup(const std::shared_ptr<editable::Group>& group) = 0;
    virtual bool addPerson(const std::shared_ptr<editable::Person>& person) = 0;
    // Null does nothing. A removed destination's addresses leave every group.
    virtual void removeGroup(Group* group) = 0;
    virtual void removePerson(Person* person) = 0;
    virtual Range<Group> groups() const = 0;
    virtual std::shared_ptr<editable::Group> createGroup() = 0;
    virtual bool isModified() const = 0;
};

}  // namespace addressbook
