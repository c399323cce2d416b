/*
 * Turns the bytes of a vCard file into person and group records, and writes records back out
 * through the composer. readBytes normalizes the encoding, then walks content lines from a line
 * reader. It opens a Card at each BEGIN:VCARD and hands it to finish at END, at the next BEGIN, or
 * at the end of input. finish adds persons and groups at once but queues group members, which are
 * joined to persons by UID or mail address only after every card is read. compose must run before
 * write, which saves the bytes compose built.
 */
#include "formats/vcard/vcard_reader.h"

#include <cwctype>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <vector>

#include "formats/import_result.h"
#include "formats/common/list_file.h"
#include "formats/vcard/vcard_card.h"
#include "formats/vcard/vcard_writer.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace {

// Lower-cases each wide character on its own with towlower, so keys built from the result match
// regardless of case.
std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// "urn:uuid:ABC" and "abc" name the same card.
std::wstring uidKey(const std::wstring& uid) {
    std::wstring key = lowered(uid);
    // The prefix is checked after lowering, so "URN:UUID:" is stripped as well; 9 is the length of
    // "urn:uuid:".
    if (key.starts_with(L"urn:uuid:")) key.erase(0, 9);
    return key;
}

// True when a BEGIN or END line names VCARD in any case, ignoring trailing spaces and tabs, so
// BEGIN:VCALENDAR and other objects are passed over.
bool namesVCard(const vcard::VCardLine& line) {
    std::string_view value = line.value;
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return vcard::equalsNoCase(value, "VCARD");
}

// Maps a MEMBER line's kind parameter, in any case, to a membership kind; a missing or
// unrecognized one gets fallback, which the caller sets to the member's default kind.
MembershipKind kindNamed(const std::string& kind, MembershipKind fallback) {
    if (vcard::equalsNoCase(kind, "mail")) return MembershipKind::mail;
    if (vcard::equalsNoCase(kind, "ipfax")) return MembershipKind::ipfax;
    if (vcard::equalsNoCase(kind, "fax")) return MembershipKind::fax;
    return fallback;
}

}  // namespace

// An unreadable file gives ParseCannotOpen and a zero-length one ParseEmptyFile before any
// decoding is tried.
int VCardParser::parse(const std::wstring& path) {
    return readGuarded([&]() -> int {
        // Read rather than mapped: a file another program cuts short while it is read would end
        // a mapping's reader with SIGBUS.
        std::string bytes;
        if (!readListFile(path, bytes)) return ParseCannotOpen;
        if (bytes.empty()) return ParseEmptyFile;
        return readBytes(bytes);
    });
}

int VCardParser::parseBytes(std::string_view bytes) {
    return readGuarded([&] { return readBytes(bytes); });
}

int VCardParser::readBytes(std::string_view bytes) {
    if (bytes.empty()) return ParseEmptyFile;
    // Some Windows tools write UTF-16 with a byte-order mark; everything after works on UTF-8.
    std::string converted;
    // Either UTF-16 byte-order mark makes the whole input decode to UTF-8, and a decode failure
    // makes the file IllegalFormat; converted owns the new bytes so the view stays valid.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        auto text = platform::decode(std::string(bytes), "UTF-16");
        if (!text) return ParseIllegalFormat;
        converted = platform::toUtf8(*text);
        bytes = converted;
    }
    // A UTF-8 byte-order mark is dropped whether the file came as UTF-8 or was just converted.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

    vcard::ReadingOptions options;
    options.japanese = language() == L"japanese";
    options.faxStyle = defaultFaxNumberStyle(options.japanese);
    // A set prefix replaces only the default style's international prefix; the rest of the style
    // follows the language.
    if (!internationalPrefix_.empty()) options.faxStyle.internationalPrefix = internationalPrefix_;
    options.fallbackCodePage = inputCodePage();

    struct PendingMember {
        GroupInfo* group;
        vcard::Member member;
    };
    // Members are queued with their group because the cards they name may not have been read yet.
    std::vector<PendingMember> pending;
    // Keyed by uidKey; try_emplace keeps the first card read for a UID, so MEMBER lines never
    // reach a later card with the same UID.
    std::unordered_map<std::wstring, PersonInfo*> byUid;

    // Returns the existing group of that name, so a group card and CATEGORIES values with that
    // name share one record; a new group takes the index of the card that first named it.
    auto groupNamed = [&](const std::wstring& name, std::int32_t index) {
        if (GroupInfo* held = findGroup(name)) return held;
        auto group = std::make_shared<GroupInfo>();
        group->index = index;
        group->setField(0, name);
        GroupInfo* const added = group.get();
        addGroup(std::move(group));
        return added;
    };

    auto finish = [&](const vcard::Card& card) {
        if (card.longLineDropped()) addNotice(card.index(), ImportErrorCode::LongLineDropped);
        if (card.isGroup()) {
            GroupInfo* group = groupNamed(card.name(), card.index());
            // A reading is set only for Japanese and only while the group has none, so the first
            // reading given across same-named cards wins.
            if (options.japanese && group->furigana().empty()) group->setField(1, card.nameReading());
            for (const vcard::Member& member : card.members()) pending.push_back({group, member});
            return;
        }
        std::shared_ptr<PersonInfo> person = card.person();
        // A card that yields no person adds nothing, and its categories are ignored.
        if (!person) return;
        if (card.faxExtensionDropped()) addNotice(card.index(), ImportErrorCode::FaxExtensionDropped);
        PersonInfo* const added = person.get();
        addPerson(std::move(person));
        if (!card.uid().empty()) byUid.try_emplace(uidKey(card.uid()), added);
        for (const std::wstring& category : card.categories()) {
            // CATEGORIES joins with the person's default kind, the kind the writer leaves off
            // MEMBER lines.
            linkBoth(vcard::defaultKind(*added), *added, *groupNamed(category, card.index()));
        }
    };

    vcard::VCardLineReader reader(bytes, vcard::isKept);
    vcard::VCardLine line;
    std::optional<vcard::Card> card;
    bool sawCard = false;
    // A line dropped for its length belongs to the card open when it was read: the one open
    // before the line that follows it is handled.
    std::size_t longLines = 0;
    auto noteLongLines = [&] {
        if (reader.longLinesDropped() == longLines) return;
        longLines = reader.longLinesDropped();
        if (card) card->noteLongLineDropped();
    };
    while (reader.next(line)) {
        // Example: a too-long line inside a card followed by END raises the count when END is
        // fetched, and this runs before END closes the card, so that card gets the notice.
        noteLongLines();
        if (line.name == "BEGIN") {
            if (!namesVCard(line)) continue;
            // A card without END ends where the next one begins.
            if (card) finish(*card);
            card.emplace(static_cast<std::int32_t>(line.lineNumber), options);
            sawCard = true;
        } else if (line.name == "END") {
            // An END for another object, or with no card open, is ignored, and so are lines
            // outside any card.
            if (card && namesVCard(line)) {
                finish(*card);
                card.reset();
            }
        } else if (card) {
            card->add(line);
        }
    }
    noteLongLines();
    if (card) finish(*card);
    // Input with no BEGIN:VCARD at all is rejected even when it had lines.
    if (!sawCard) return ParseIllegalFormat;

    // Members name cards that may come later in the file, so they are joined at the end.
    std::unordered_map<std::wstring, PersonInfo*> byMail;
    // Field 8 holds the mail address; the first person with an address wins, compared regardless
    // of case.
    for (PersonInfo* person : personList()) {
        if (!person->field(8).empty()) byMail.try_emplace(lowered(person->field(8)), person);
    }
    for (const PendingMember& entry : pending) {
        const std::wstring& value = entry.member.value;
        // The scheme is compared regardless of case, so "MAILTO:" matches; any other value is
        // taken as a UID.
        if (lowered(value.substr(0, 7)) == L"mailto:") {
            const std::wstring address = value.substr(7);
            if (address.empty()) continue;
            // operator[] inserts a null entry for a new address, and the new record is stored
            // through the reference, so a later member with the same address reuses it.
            PersonInfo*& person = byMail[lowered(address)];
            if (!person) {
                // A member known only by its address becomes a destination of its own.
                auto record = std::make_shared<PersonInfo>();
                // The new record takes the group's index, and fields 7, 9, 11 and 13 get the
                // values the writer treats as usual and leaves unwritten.
                record->index = entry.group->index;
                record->setField(0, address);
                record->setField(7, L"g3");
                record->setField(8, address);
                record->setField(9, L"off");
                record->setField(11, L"h323");
                record->setField(13, L"off");
                person = record.get();
                addPerson(std::move(record));
            }
            linkBoth(MembershipKind::mail, *person, *entry.group);
            continue;
        }
        auto found = byUid.find(uidKey(value));
        // A UID naming no card in this input is dropped without a notice.
        if (found == byUid.end()) continue;
        PersonInfo& person = *found->second;
        linkBoth(kindNamed(entry.member.kind, vcard::defaultKind(person)), person, *entry.group);
    }
    return ParseOk;
}

int VCardParser::compose() {
    // Always returns 0.
    composed_ = vcard::composeVCards(personList(), groupList());
    return 0;
}

bool VCardParser::write(const std::wstring& path) {
    // Truncates any existing file; the result is the stream state after flush, so a failed write
    // or flush returns false.
    std::ofstream out(platform::toUtf8(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(composed_.data(), static_cast<std::streamsize>(composed_.size()));
    out.flush();
    return static_cast<bool>(out);
}
