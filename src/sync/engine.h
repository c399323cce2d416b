#pragma once
// The sync engine: pairs the book's entries with the server's cards, compares both with what they
// last agreed on, and plans what to change on each side. Plain data in, plain data out: applying
// the plan is the caller's job.
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/vcard/vcard_card.h"
#include "formats/vcard/vcard_patch.h"
#include "sync/sync_types.h"

namespace zsync {

inline constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

struct EngineOptions {
    bool preferBook = false;  // --prefer book
    vcard::ReadingOptions reading;
    // -1 when the book can take the entry, otherwise the importer's code for it.
    std::function<int(Kind, const Fields&)> check;
    std::size_t maxPersons = 2000;
    std::size_t maxGroups = 2000;
    // A fresh UID (lower case, without "urn:uuid:") for a card the sync creates.
    std::function<std::wstring()> newUid;
    // Path of the address book collection, ending in '/': new cards go there.
    std::string collectionPath;
};

struct BookOp {
    enum Type { add, update, remove } type = add;
    Kind kind = Kind::person;
    std::size_t entry = kNone;  // the book's index of the entry (update, remove)
    Fields fields;
    std::vector<Member> members;
    std::size_t link = kNone;   // its link in the plan's next state (add, update)
};

struct ServerOp {
    enum Type { create, update, remove } type = create;
    Kind kind = Kind::person;
    std::string href;
    std::string etag;                 // for If-Match (update, remove)
    std::optional<std::string> text;  // the card as fetched, when it was
    vcard::OwnedValues before;        // what the card holds now of the book's values
    vcard::OwnedValues after;         // what it is to hold
    std::size_t link = kNone;         // its link in the next state (create, update)
    std::optional<Link> previous;     // the link as it was, restored when the server refuses
};

struct Conflict {
    std::wstring name;
    bool keptServer = true;
    Fields lost;  // the losing version's values that differ
    std::optional<std::wstring> lostMembers;  // the losing member list, when it differs
};

struct Skip {
    std::string href;
    int code = 0;
};

struct Counts {
    int addedToBook = 0, updatedInBook = 0, deletedFromBook = 0;
    int addedToServer = 0, updatedOnServer = 0, deletedFromServer = 0;
};

struct Plan {
    std::vector<BookOp> bookOps;      // destinations first, then groups
    std::vector<ServerOp> serverOps;  // destinations first, then groups
    std::vector<Conflict> conflicts;
    std::vector<Skip> skipped;
    Counts counts;
    // The state once every operation has succeeded; addressIds of destinations are the caller's to
    // fill in after saving the book.
    State next;
    // For each book destination and group, its link in next (kNone when it has none).
    std::vector<std::size_t> personLinks;
    std::vector<std::size_t> groupLinks;
    // UIDs of the destinations the book manages: a group card's MEMBER lines naming others stay.
    std::set<std::wstring> managedMembers;

    bool nothingToDo() const { return bookOps.empty() && serverOps.empty(); }
};

// server holds every card of the collection; a card without text is one the listing says has not
// changed since the state was written.
Plan planSync(const BookSide& book, const std::vector<ServerCard>& server, const State& state,
              const EngineOptions& options);

// A href in one form whether the server wrote it as a path or a URL, escaped or not.
std::string hrefKey(std::string_view href);

}  // namespace zsync
