/*
 * Builds small books for the dialog tests through the model's own calls, so every entry a dialog
 * shows is one the model accepted.
 */
#pragma once
// Small books for the dialog tests, made through the model's own protocol.
#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"

#include <memory>
#include <string>

namespace uitest {

// createBook takes the opposite flag, a non-Japanese switch, hence the negation.
inline std::shared_ptr<addressbook::Book> emptyBook(bool japanese, const std::wstring& path = L"/nonexistent/ui-test.zab") {
    return addressbook::createBook(!japanese, true, path);
}

struct Entry {
    std::wstring name = {};
    std::wstring namePhonetic = {};
    std::wstring company = {};
    std::wstring department = {};
    // Defaults to a fax number so that an entry given only a name still has an address.
    std::wstring fax = L"0123";
    std::wstring mail = {};
};

// Adds a destination; returns it, or null when the model refused it.
inline addressbook::Person* addEntry(addressbook::Book& book, const Entry& e) {
    auto person = book.createPerson();
    addressbook::PersonValues values;
    values.add(0, e.name).add(2, e.company).add(4, e.department);
    // An empty phonetic is left out and keeps the model's default.
    if (!e.namePhonetic.empty()) values.add(1, e.namePhonetic);
    values.add(100, e.fax).add(200, e.mail);
    if (!person->setAll(values) || !book.addPerson(person)) return nullptr;
    return person.get();
}

inline addressbook::Group* addGroup(addressbook::Book& book, const std::wstring& name, const std::wstring& phonetic) {
    auto group = book.createGroup();
    // A nonzero result from set means the value was refused; returning here leaves the group out
    // of the book.
    if (group->set(1000, name) != 0) return nullptr;
    if (!phonetic.empty() && group->set(1001, phonetic) != 0) return nullptr;
    if (!book.addGroup(group)) return nullptr;
    return group.get();
}

}  // namespace uitest
