/*
 * Turns a vCard's text into the flat field map and member list the sync compares, and turns those
 * back into the values an upload writes. readCard reads only the first BEGIN/END VCARD block and
 * puts every UID it keeps through uidKey. It fills fields by key: 1000 and 1001 for a group,
 * PersonInfo's property keys for a person. ownedValues uses the same key layout and leaves a
 * member's kind empty when it equals the default its caller passes for that member.
 */
#include "sync/card_data.h"

#include <cwctype>
#include <optional>

#include "formats/common/person_info.h"
#include "formats/vcard/vcard_lines.h"

namespace zsync {

namespace {
// Trailing spaces and tabs are cut before the case-insensitive compare, so "vcard \t" still opens
// or closes a card.
bool namesVCard(const vcard::VCardLine& line) {
    std::string_view value = line.value;
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return vcard::equalsNoCase(value, "VCARD");
}
}  // namespace

std::wstring uidKey(const std::wstring& uid) {
    std::wstring key;
    key.reserve(uid.size());
    // Lower-casing comes before trimming and the prefix test: " URN:UUID:ABC " becomes
    // "urn:uuid:abc" after trimming, then "abc" once the 9-character prefix is gone.
    for (wchar_t c : uid) key.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    while (!key.empty() && std::iswspace(static_cast<wint_t>(key.back()))) key.pop_back();
    while (!key.empty() && std::iswspace(static_cast<wint_t>(key.front()))) key.erase(0, 1);
    if (key.starts_with(L"urn:uuid:")) key.erase(0, 9);
    return key;
}

// Field 100 wins when it is non-empty, then field 200; with neither set the answer is still "fax".
std::string defaultMemberKind(const Fields& person) {
    const auto fax = person.find(100);
    if (fax != person.end() && !fax->second.empty()) return "fax";
    const auto mail = person.find(200);
    if (mail != person.end() && !mail->second.empty()) return "mail";
    return "fax";
}

ParsedCard readCard(std::string_view text, const vcard::ReadingOptions& options) {
    ParsedCard parsed;
    // A leading three-byte marker is dropped so that the first line can match BEGIN.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    vcard::VCardLineReader reader(text, vcard::isKept);
    vcard::VCardLine line;
    std::optional<vcard::Card> card;
    // Lines before the first BEGIN are ignored. Once a card has started, a second BEGIN or the
    // first END stops reading. A card with no END is still used.
    while (reader.next(line)) {
        if (line.name == "BEGIN" && namesVCard(line)) {
            if (card) break;
            card.emplace(1, options);
        } else if (line.name == "END" && namesVCard(line)) {
            if (card) break;
        } else if (card) {
            card->add(line);
        }
    }
    // No BEGIN:VCARD anywhere gives an empty result with usable false.
    if (!card) return parsed;
    parsed.uid = uidKey(card->uid());
    if (card->isGroup()) {
        parsed.kind = Kind::group;
        parsed.fields[1000] = card->name();
        // The reading is kept only when options.japanese is set; otherwise it is stored empty.
        parsed.fields[1001] = options.japanese ? card->nameReading() : std::wstring();
        for (const vcard::Member& member : card->members()) {
            const std::wstring uid = uidKey(member.value);
            // Members whose key-form value starts with "mailto:", or is empty, are dropped. The
            // rest keep their UID in key form and a lower-cased kind, which may be empty.
            if (uid.starts_with(L"mailto:") || uid.empty()) continue;
            std::string kind = member.kind;
            for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            parsed.members.emplace_back(uid, kind);
        }
        // A group is usable only when it has a name.
        parsed.usable = !parsed.fields[1000].empty();
        return parsed;
    }
    const std::shared_ptr<PersonInfo> person = card->person();
    // A card that yields no person stays unusable.
    if (!person) return parsed;
    // Every field index is stored under its property key, empty values included.
    for (int n = 0; n < PersonInfo::kFieldCount; ++n) parsed.fields[PersonInfo::propertyKey(n)] = person->field(n);
    parsed.usable = true;
    return parsed;
}

vcard::OwnedValues ownedValues(Kind kind, const Fields& fields, const std::vector<Member>& members,
                               const std::vector<std::string>& memberDefaultKinds) {
    vcard::OwnedValues owned;
    const auto get = [&fields](std::uint16_t key) {
        const auto it = fields.find(key);
        return it == fields.end() ? std::wstring() : it->second;
    };
    if (kind == Kind::group) {
        owned.group = true;
        owned.groupName = get(1000);
        owned.groupReading = get(1001);
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Members past the end of memberDefaultKinds take "fax" as their default. A kind equal
            // to the default is written empty; for example, a default of "mail" and a member kind
            // of "mail" give "".
            const std::string& usual = i < memberDefaultKinds.size() ? memberDefaultKinds[i] : std::string("fax");
            owned.members.emplace_back(members[i].uid, members[i].kind == usual ? std::string() : members[i].kind);
        }
        return owned;
    }
    for (int n = 0; n < PersonInfo::kFieldCount; ++n) owned.person[n] = get(PersonInfo::propertyKey(n));
    return owned;
}

}  // namespace zsync
