#pragma once
// The plain data the sync engine works on: what the book holds, what the server holds, and what
// both last agreed on.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zsync {

// Property key to text: a destination's 14 keys, or a group's 1000 and 1001.
using Fields = std::map<std::uint16_t, std::wstring>;

enum class Kind { person, group };

// A group's member: the member card's UID (lower case, without "urn:uuid:") and how it joins
// ("fax", "mail" or "ipfax").
struct Member {
    std::wstring uid;
    std::string kind;
    auto operator<=>(const Member&) const = default;
};

// A destination's keys in the order the editor hands a whole form over.
inline constexpr std::uint16_t kPersonKeys[] = {0, 1, 2, 3, 4, 5, 101, 201, 301, 401, 100, 200, 300, 400};

struct BookPerson {
    Fields fields;
    std::vector<std::uint16_t> addressIds;
};

struct BookGroup {
    Fields fields;
    // Index into the book's persons, and the kind.
    std::vector<std::pair<std::size_t, std::string>> members;
};

struct BookSide {
    std::vector<BookPerson> persons;
    std::vector<BookGroup> groups;
};

// A card as listed; text is missing for a card the listing says is unchanged since the last sync.
struct ServerCard {
    std::string href;
    std::string etag;
    std::optional<std::string> text;
};

// One pair of a book entry and a card, as both sides last agreed.
struct Link {
    Kind kind = Kind::person;
    std::string href;
    std::string etag;
    std::wstring uid;
    Fields agreed;
    std::vector<Member> members;             // groups
    std::vector<std::uint16_t> addressIds;   // destinations: the ids of their addresses in the book
};

// A card the book could not take, remembered so that an unchanged one is reported again without
// fetching it.
struct SkippedCard {
    std::string href;
    std::string etag;
    int code = 0;
};

struct State {
    std::string collection;  // the address book's URL, without credentials
    std::string syncToken;
    std::vector<Link> links;
    std::vector<SkippedCard> skipped;
};

}  // namespace zsync
