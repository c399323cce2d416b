/*
 * Builds vCard 4.0 text from person and group records. composeVCards first gives every person a
 * fresh UUID, so that group cards, written first, can name their members by UID before those cards
 * appear. Every content line passes through appendFolded, which adds folding and CR LF; values go
 * through escapeText and then UTF-8. A membership in the member's default kind is written as
 * CATEGORIES on the member's card, any other kind as a MEMBER line on the group's card.
 */
#include "formats/vcard/vcard_writer.h"

#include <cstdint>
#include <random>
#include <unordered_map>

#include "formats/common/fax_number_normalize.h"
#include "formats/vcard/vcard_card.h"
#include "formats/vcard/vcard_values.h"
#include "platform/utf16.h"

namespace vcard {

namespace {

// A fresh random (version 4) UUID per card: a fixed one would make other programs merge the
// cards of different exports.
class UuidSource {
public:
    // The seed combines two random_device draws into 64 bits, one shifted into the high half.
    UuidSource() : random_((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()) {}

    std::string next() {
        // The 13th hex digit is forced to 4, the version, and the low word's top two bits to 10,
        // the variant, so the text reads xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx.
        const std::uint64_t high = (random_() & ~0xF000ULL) | 0x4000ULL;
        const std::uint64_t low = (random_() & ~(0xC000ULL << 48)) | (0x8000ULL << 48);
        static const char digits[] = "0123456789abcdef";
        std::string text = "urn:uuid:";
        // The first 16 digits come from high and the rest from low, most significant nibble first;
        // dashes follow digits 8, 12, 16 and 20.
        for (int i = 0; i < 32; ++i) {
            const std::uint64_t word = i < 16 ? high : low;
            text.push_back(digits[(word >> (60 - 4 * (i % 16))) & 0xF]);
            if (i == 7 || i == 11 || i == 15 || i == 19) text.push_back('-');
        }
        return text;
    }

private:
    std::mt19937_64 random_;
};

std::string escaped(const std::wstring& text) { return platform::toUtf8(escapeText(text)); }

// head is written as it is, so it must already hold any parameters; only the value is escaped.
void property(std::string& out, std::string_view head, const std::wstring& value) {
    std::string line(head);
    line += ':';
    line += escaped(value);
    appendFolded(out, line);
}

// Characters a tel: URI may carry as they are; the rest is percent-encoded.

void setting(std::string& out, const char* name, const std::wstring& value, const wchar_t* usual) {
    // The property is left out when the value equals usual, so default settings add no lines.
    if (value != usual) property(out, name, value);
}

// Only mail and ipfax get a parameter; any other kind writes a bare MEMBER line.
const char* kindParameter(MembershipKind kind) {
    switch (kind) {
    case MembershipKind::mail: return ";X-ZAB-KIND=mail";
    case MembershipKind::ipfax: return ";X-ZAB-KIND=ipfax";
    default: return "";
    }
}

}  // namespace

std::string telUri(const std::wstring& number) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "tel:";
    for (unsigned char c : platform::toUtf8(number)) {
        // Example: "+81 3#1" becomes "tel:+81%203%231", since space and '#' are outside the plain
        // set; a non-ASCII character is escaped byte by byte of its UTF-8.
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '.' || c == '*' || c == '(' || c == ')' || c == '+';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 0xF]);
        }
    }
    return uri;
}

void appendFolded(std::string& out, std::string_view line) {
    std::size_t limit = 75;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // Example: an 80-octet ASCII line becomes 75 octets, CR LF, then a space and the last 5
        // octets.
        limit = 74;  // the leading space counts
    }
    out.append(line);
    out += "\r\n";
}

std::string composeVCards(const std::vector<PersonInfo*>& persons, const std::vector<GroupInfo*>& groups) {
    UuidSource uuids;
    std::unordered_map<const PersonInfo*, std::string> uidOf;
    // All person UIDs are drawn before any output, so the group cards written first can refer to
    // them.
    for (const PersonInfo* person : persons) uidOf.emplace(person, uuids.next());

    std::string out;
    out.reserve(persons.size() * 200 + groups.size() * 100);
    // A membership the reader would give anyway (CATEGORIES) is written on the member's card;
    // the others need a MEMBER line of the group's card.
    for (const GroupInfo* group : groups) {
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\n";
        appendFolded(out, "UID:" + uuids.next());
        property(out, "FN", group->name());
        if (!group->furigana().empty()) property(out, "X-PHONETIC-LAST-NAME", group->furigana());
        for (MembershipKind kind : kMembershipKinds) {
            for (const PersonInfo* member : group->memberList(kind)) {
                auto uid = uidOf.find(member);
                // Skips members outside persons, which have no UID, and members in their default
                // kind, which their CATEGORIES line covers.
                if (uid == uidOf.end() || vcard::defaultKind(*member) == kind) continue;
                appendFolded(out, std::string("MEMBER") + kindParameter(kind) + ":" + uid->second);
            }
        }
        out += "END:VCARD\r\n";
    }

    for (const PersonInfo* person : persons) {
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        appendFolded(out, "UID:" + uidOf[person]);
        property(out, "FN", person->field(0));
        // N carries the whole name as its first component, with the other four components empty.
        appendFolded(out, "N:" + escaped(person->field(0)) + ";;;;");
        if (!person->field(1).empty()) property(out, "X-PHONETIC-LAST-NAME", person->field(1));
        if (!person->field(2).empty() || !person->field(4).empty()) {
            std::string org = "ORG:" + escaped(person->field(2));
            // Field 4 becomes the second ORG component; an empty field 2 still leaves an empty
            // first component before it.
            if (!person->field(4).empty()) org += ";" + escaped(person->field(4));
            appendFolded(out, org);
        }
        if (!person->field(3).empty()) property(out, "X-PHONETIC-ORG", person->field(3));
        if (!person->field(5).empty()) property(out, vcard::kHonorific, person->field(5));

        const std::wstring& fax = person->field(6);
        if (!fax.empty()) {
            const std::string uri = telUri(fax);
            appendFolded(out, "TEL;VALUE=uri;TYPE=fax:" + uri);
            // Options and characters a tel: URI cannot carry as they are keep the number exact.
            if (normalizeFaxNumber(platform::fromUtf8(uri), defaultFaxNumberStyle(false)) != fax) {
                property(out, vcard::kExactFax, fax);
            }
        }
        setting(out, vcard::kLineType, person->field(7), L"g3");
        if (!person->field(8).empty()) property(out, "EMAIL", person->field(8));
        setting(out, vcard::kNoSmtp, person->field(9), L"off");
        if (!person->field(10).empty()) property(out, vcard::kIpFax, person->field(10));
        setting(out, vcard::kProtocol, person->field(11), L"h323");
        if (!person->field(12).empty()) property(out, vcard::kDevice, person->field(12));
        setting(out, vcard::kUseDevice, person->field(13), L"off");

        std::string categories;
        const MembershipKind usual = vcard::defaultKind(*person);
        // Only groups joined in the default kind become categories; the other memberships went out
        // as MEMBER lines on the group cards.
        for (const GroupInfo* group : person->groupList(usual)) {
            categories += categories.empty() ? "CATEGORIES:" : ",";
            categories += escaped(group->name());
        }
        if (!categories.empty()) appendFolded(out, categories);
        out += "END:VCARD\r\n";
    }
    return out;
}

}  // namespace vcard
