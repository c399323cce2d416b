#pragma once
// Finding destinations that are likely one entry: books that grew over years of imports hold the
// same person under a second spelling, with another address.
#include <cstddef>
#include <string>
#include <vector>

namespace addressbook {
class Book;
class Person;
}  // namespace addressbook

namespace clean {

// What links two destinations, strongest first.
enum class Link { Fax = 0, Mail = 1, Name = 2 };

// "fax", "mail" or "name".
const char* linkName(Link link);

// The keys a destination is linked by; empty ones link nothing.
std::wstring faxKey(const std::wstring& fax);    // its digits alone
std::wstring mailKey(const std::wstring& mail);  // case folded
std::wstring nameKey(const std::wstring& name);  // case, width, kana and spaces folded

struct DuplicateSet {
    std::vector<std::size_t> persons;  // positions among the destinations, ascending
    Link why = Link::Name;             // the strongest link between two of them
    bool operator==(const DuplicateSet&) const = default;
};

// The connected groups of linked destinations (two or more each), ordered by their first
// position. Each destination is looked at once and its keys hashed: no pair is compared.
std::vector<DuplicateSet> findDuplicates(const std::vector<const addressbook::Person*>& persons);
std::vector<DuplicateSet> findDuplicates(const addressbook::Book& book);

}  // namespace clean
