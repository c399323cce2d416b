/*
 * Provides helpers that build small in-memory books for the model tests and add destinations and
 * groups to them. makePerson fills a new destination through setAll, and addPerson and addGroup
 * then register the result with the book. membersOf, memberIds and fax read state back for the
 * assertions. Each helper reports a failed step through a gtest expectation and still returns its
 * object, so the calling test goes on.
 */
#pragma once
// Small books made in memory for the model tests.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addressbook/editable_person.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/address.h"
#include "addressbook/impl/dest_typed_address_pool.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/group.h"
#include "addressbook/impl/person.h"

namespace model_test {

using namespace addressbook;

inline std::shared_ptr<impl::Book> makeBook(bool nonJapanese = false, bool internationalLines = false)
{
    return impl::Book::create(nonJapanese, internationalLines, L"Book", L"/nonexistent-folder/book.zab");
}

// A destination made through setAll, not yet in the book.
inline std::shared_ptr<impl::Person> makePerson(impl::Book& book, const PersonValues& values)
{
    // The person comes from the book, so it shares the book's IdGen but is not yet one of the
    // book's persons.
    auto person = book.newPerson();
    FieldErrors errors;
    // A refused setAll is recorded as a failure, but the half-made person is still returned, and
    // later checks then show what went wrong.
    EXPECT_TRUE(person->setAll(values, &errors));
    return person;
}

inline std::shared_ptr<impl::Person> addPerson(impl::Book& book, const std::wstring& name, const std::wstring& fax,
                                               const std::wstring& mail = L"")
{
    // Keys 0, 100 and 200 carry name, fax number and mail; an empty mail is passed on and given to
    // setAll like any other value.
    auto person = makePerson(book, PersonValues().add(0, name).add(100, fax).add(200, mail));
    EXPECT_TRUE(book.addPerson(person));
    return person;
}

inline std::shared_ptr<impl::Group> addGroup(impl::Book& book, const std::wstring& name)
{
    auto group = book.newGroup();
    EXPECT_EQ(group->set(1000, name), 0);
    EXPECT_TRUE(book.addGroup(group));
    return group;
}

inline std::vector<Address*> membersOf(const Group& group)
{
    auto range = group.members();
    // The members range is copied into a vector so tests can compare and index it.
    return {range.begin(), range.end()};
}

inline std::vector<std::uint16_t> memberIds(const Group& group)
{
    std::vector<std::uint16_t> ids;
    // Ids are collected in member order, so a comparison also checks that order.
    for (Address* member : group.members())
        ids.push_back(member->id());
    return ids;
}

inline Address* fax(const Person& person)
{
    // Returns a raw pointer to the address under key 100, or null when the person has none; the
    // person keeps ownership.
    return person.address(100).get();
}

}  // namespace model_test
