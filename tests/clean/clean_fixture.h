#pragma once
// Small books made in memory for the duplicate finder and the merge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addressbook/editable_person.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/group.h"
#include "addressbook/impl/person.h"

namespace clean_test {

using namespace addressbook;

// A Japanese-mode book, so that names in kana and readings are texts the book takes.
inline std::shared_ptr<impl::Book> makeBook() {
    return impl::Book::create(false, false, L"Book", L"/nonexistent-folder/book.zab");
}

inline impl::Person* add(impl::Book& book, const PersonValues& values) {
    auto person = book.newPerson();
    FieldErrors errors;
    EXPECT_TRUE(person->setAll(values, &errors));
    EXPECT_TRUE(book.addPerson(person));
    return person.get();
}

inline impl::Person* add(impl::Book& book, const std::wstring& name, const std::wstring& fax, const std::wstring& mail = L"") {
    PersonValues values;
    values.add(0, name);
    if (!fax.empty()) values.add(100, fax);
    if (!mail.empty()) values.add(200, mail);
    return add(book, values);
}

inline impl::Group* addGroup(impl::Book& book, const std::wstring& name) {
    auto group = book.newGroup();
    EXPECT_EQ(group->set(1000, name), 0);
    EXPECT_TRUE(book.addGroup(group));
    return group.get();
}

inline std::vector<Person*> personsOf(const Book& book) {
    std::vector<Person*> out;
    for (Person* person : book.persons()) out.push_back(person);
    return out;
}

}  // namespace clean_test
