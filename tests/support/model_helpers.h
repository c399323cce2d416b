/*
 * Builds and inspects books through the real addressbook model for the import tests. addPerson and
 * addGroup go through the book's create and add calls, so a book holds only what the model
 * accepted. personTexts, memberViews and groupViews turn a book into plain values that two books
 * can be compared by, with members named by their owner's position rather than by id.
 */
#pragma once
// Small helpers over the real model for the import tests.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"
#include "addressbook/group.h"
#include "addressbook/person.h"

// The 14 keys in the order addPerson feeds them to setAll and personTexts reads them back.
inline constexpr std::uint16_t kPersonKeys[] = {0, 1, 2, 3, 4, 5, 101, 201, 301, 401, 100, 200, 300, 400};

// A destination made as the editor's Add does; empty values are left at the defaults.
inline addressbook::Person* addPerson(addressbook::Book& book,
                                      const std::vector<std::pair<std::uint16_t, std::wstring>>& values) {
    auto person = book.createPerson();
    addressbook::PersonValues pairs;
    // Values are passed in key order whatever order the caller listed them in; a key outside the
    // list is dropped and a repeated key is added each time.
    for (std::uint16_t key : kPersonKeys) {
        for (const auto& [k, v] : values)
            if (k == key) pairs.add(k, v);
    }
    addressbook::FieldErrors errors;
    // Null when setAll refuses the values or the book refuses the destination.
    if (!person->setAll(pairs, &errors) || !book.addPerson(person)) return nullptr;
    return person.get();
}

inline addressbook::Group* addGroup(addressbook::Book& book, const std::wstring& name, const std::wstring& furigana = L"") {
    auto group = book.createGroup();
    group->set(1000, name);
    if (!furigana.empty()) group->set(1001, furigana);
    // Null only when the book refuses the group; the results of set are not checked here.
    if (!book.addGroup(group)) return nullptr;
    return group.get();
}

// Every destination's 14 texts, in book order.
inline std::vector<std::vector<std::wstring>> personTexts(const addressbook::Book& book) {
    std::vector<std::vector<std::wstring>> out;
    for (const addressbook::Person* p : book.persons()) {
        out.emplace_back();
        for (std::uint16_t key : kPersonKeys) out.back().push_back(p->get(key));
    }
    return out;
}

// (owner's position in the book, address key, destination type) of a group's members, sorted:
// ids differ between books, positions do not.
using MemberView = std::tuple<int, int, int>;

inline std::vector<MemberView> memberViews(const addressbook::Book& book, const addressbook::Group& group) {
    std::unordered_map<const addressbook::Person*, int> position;
    int i = 0;
    for (const addressbook::Person* p : book.persons()) position[p] = i++;
    std::vector<MemberView> out;
    for (const addressbook::Address* a : group.members()) {
        // A member with no owner is recorded at position -1.
        auto owner = a->owner();
        out.emplace_back(owner ? position[owner.get()] : -1, a->type(), a->destinationType());
    }
    // Sorting makes the result independent of member order: (2, 200, 1) and (0, 100, 0) come out
    // as (0, 100, 0), (2, 200, 1).
    std::sort(out.begin(), out.end());
    return out;
}

struct GroupView {
    std::wstring name;
    std::wstring furigana;
    std::vector<MemberView> members;
    // Equal only when name, furigana and the sorted member views all match.
    bool operator==(const GroupView&) const = default;
};

inline std::vector<GroupView> groupViews(const addressbook::Book& book) {
    std::vector<GroupView> out;
    for (const addressbook::Group* g : book.groups()) out.push_back({g->get(1000), g->get(1001), memberViews(book, *g)});
    return out;
}

// Found by argument-dependent lookup, so a failed comparison prints only the member count instead
// of the raw bytes.
inline void PrintTo(const GroupView& g, std::ostream* os) {
    *os << "group of " << g.members.size() << " members";
}
