#pragma once
// Cards as the book sees them: what a reader takes from a card's text, and what an upload writes.
#include <string>
#include <string_view>
#include <vector>

#include "formats/vcard/vcard_card.h"
#include "formats/vcard/vcard_patch.h"
#include "sync/sync_types.h"

namespace zsync {

struct ParsedCard {
    bool usable = false;  // false: the card holds nothing a destination or group could use
    Kind kind = Kind::person;
    std::wstring uid;     // lower case, without "urn:uuid:"
    Fields fields;
    // Members as written: UID (lower case, without "urn:uuid:") and the kind parameter, maybe empty.
    std::vector<std::pair<std::wstring, std::string>> members;
};

// The first card of text, read with the importer's rules.
ParsedCard readCard(std::string_view text, const vcard::ReadingOptions& options);

// "urn:uuid:ABC" and "abc" name the same card.
std::wstring uidKey(const std::wstring& uid);

// The kind a reader gives a member whose MEMBER line names none.
std::string defaultMemberKind(const Fields& person);

// The values an upload writes for an entry.
vcard::OwnedValues ownedValues(Kind kind, const Fields& fields, const std::vector<Member>& members,
                               const std::vector<std::string>& memberDefaultKinds);

}  // namespace zsync
