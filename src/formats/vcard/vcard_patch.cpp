/*
 * Rewrites a stored card's text after an edit. The card is cut into raw content lines, each parsed
 * on its own. For each field whose before and after values differ, patchPerson or patchGroup marks
 * the lines carrying that field as removed and queues new lines. result() then writes every kept
 * line byte for byte, with the queued lines folded in after VERSION, so properties the book does
 * not use survive untouched. emptyCard builds a minimal 4.0 card holding only a UID, plus
 * KIND:group for a group.
 */
#include "formats/vcard/vcard_patch.h"

#include <cwctype>
#include <optional>

#include "formats/vcard/vcard_card.h"
#include "formats/vcard/vcard_lines.h"
#include "formats/vcard/vcard_values.h"
#include "formats/vcard/vcard_writer.h"
#include "platform/utf16.h"

namespace vcard {
namespace {

// Every value is copied so the removal predicates can read it.
bool keepAll(const VCardLine&) { return true; }

// One content line as it stands in the card: its physical lines with their ends.
struct RawLine {
    // Includes line ends and folds, so a kept line is written back exactly.
    std::string_view bytes;
    VCardLine parsed;
    // False for a chunk the reader passes over as junk; such lines are never removed.
    bool valid = false;
};

bool containsNoCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (equalsNoCase(text.substr(i, word.size()), word)) return true;
    }
    return false;
}

std::vector<RawLine> splitLines(std::string_view card) {
    std::vector<RawLine> lines;
    std::size_t pos = 0;
    auto physicalEnd = [&](std::size_t from, std::size_t& contentEnd) {
        std::size_t i = from;
        while (i < card.size() && card[i] != '\r' && card[i] != '\n') ++i;
        contentEnd = i;
        if (i < card.size() && card[i] == '\r') ++i;
        if (i < card.size() && card[i] == '\n') ++i;
        return i;
    };
    while (pos < card.size()) {
        const std::size_t start = pos;
        std::size_t contentEnd = 0;
        pos = physicalEnd(pos, contentEnd);
        // Any occurrence of QUOTED-PRINTABLE in the first physical line turns on soft-break
        // joining for this content line.
        const bool quotedPrintable = containsNoCase(card.substr(start, contentEnd - start), "QUOTED-PRINTABLE");
        bool softBreak = quotedPrintable && contentEnd > start && card[contentEnd - 1] == '=';
        // Following physical lines join while they start with a space or tab, or while the
        // previous one ended in a soft-break '='.
        while (pos < card.size() && (card[pos] == ' ' || card[pos] == '\t' || softBreak)) {
            pos = physicalEnd(pos, contentEnd);
            softBreak = quotedPrintable && contentEnd > 0 && card[contentEnd - 1] == '=';
        }
        RawLine line;
        line.bytes = card.substr(start, pos - start);
        // Each chunk gets its own reader, so parsed describes just this content line.
        VCardLineReader reader(line.bytes, keepAll);
        line.valid = reader.next(line.parsed);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

std::wstring uidKey(const std::wstring& value) {
    std::wstring key = lowered(value);
    while (!key.empty() && std::iswspace(static_cast<wint_t>(key.back()))) key.pop_back();
    // Example: "URN:UUID:AB-12 " becomes "ab-12"; "mailto:x" keeps its prefix.
    if (key.starts_with(L"urn:uuid:")) key.erase(0, 9);
    return key;
}

std::string escaped(const std::wstring& text) { return platform::toUtf8(escapeText(text)); }

std::string textLine(std::string_view name, const std::wstring& value) {
    std::string line(name);
    line += ':';
    line += escaped(value);
    return line;
}

// The settings the book keeps in X- properties, with the value that goes unwritten.
struct Setting {
    // Index of the PersonInfo field as Card::person() fills it.
    int field;
    const char* name;
    // Matches the default Card::person() supplies when the property is absent, so leaving it
    // unwritten reads back the same.
    const wchar_t* usual;
};
constexpr Setting kSettings[] = {
    {5, kHonorific, L""}, {7, kLineType, L"g3"}, {9, kNoSmtp, L"off"}, {10, kIpFax, L""},
    {11, kProtocol, L"h323"}, {12, kDevice, L""}, {13, kUseDevice, L"off"},
};

class Patcher {
public:
    Patcher(std::string_view card, const PatchOptions& options) : options_(options), lines_(splitLines(card)) {
        for (const RawLine& line : lines_) {
            // The raw value decides the version; with several VERSION lines the last wins, and
            // with none it stays 3.0.
            if (line.valid && line.parsed.name == "VERSION") {
                const std::string& v = line.parsed.value;
                version_ = v.starts_with("2") ? VCardVersion::v21 : v.starts_with("4") ? VCardVersion::v40 : VCardVersion::v30;
            }
        }
        removed_.assign(lines_.size(), false);
    }

    // Passes an empty fallback code page, unlike Card::text().
    std::wstring text(const VCardLine& line) const { return unescapeText(decodeValue(line, ""), version_); }

    template <typename Predicate>
    void remove(Predicate predicate) {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // Invalid lines are never marked.
            if (lines_[i].valid && predicate(lines_[i].parsed)) removed_[i] = true;
        }
    }
    void removeNamed(std::string_view name) {
        remove([name](const VCardLine& line) { return line.name == name; });
    }
    void add(std::string line) { added_.push_back(std::move(line)); }
    bool v40() const { return version_ == VCardVersion::v40; }

    std::string result() const {
        // New lines go after VERSION, or after BEGIN when there is none.
        std::size_t insertAfter = lines_.size();
        // The first VERSION line is the anchor, else the first BEGIN; with neither, the added
        // lines go at the end.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!lines_[i].valid) continue;
            if (lines_[i].parsed.name == "VERSION") {
                insertAfter = i;
                break;
            }
            if (lines_[i].parsed.name == "BEGIN" && insertAfter == lines_.size()) insertAfter = i;
        }
        std::string out;
        auto appendAdded = [&] {
            for (const std::string& line : added_) appendFolded(out, line);
        };
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!removed_[i]) {
                out.append(lines_[i].bytes);
                // A last line without an end gets CR LF, so an added line after it starts on a
                // line of its own.
                if (!lines_[i].bytes.ends_with('\n') && !lines_[i].bytes.ends_with('\r')) out += "\r\n";
            }
            // Added lines follow the anchor even when the anchor line itself was removed.
            if (i == insertAfter) appendAdded();
        }
        if (insertAfter == lines_.size()) appendAdded();
        return out;
    }

private:
    const PatchOptions& options_;
    std::vector<RawLine> lines_;
    std::vector<bool> removed_;
    std::vector<std::string> added_;
    VCardVersion version_ = VCardVersion::v30;
};

void patchPerson(Patcher& p, const OwnedValues& before, const OwnedValues& after, const PatchOptions& options) {
    const auto& b = before.person;
    const auto& a = after.person;
    // The whole name goes into FN and into N's first component, and Card::name() prefers FN.
    if (b[0] != a[0]) {
        p.removeNamed("FN");
        p.removeNamed("N");
        p.add(textLine("FN", a[0]));
        p.add("N:" + escaped(a[0]) + ";;;;");
    }
    if (b[1] != a[1]) {
        // Every source nameReading() tries before SORT-AS goes. X-PHONETIC-LAST-NAME comes first
        // there, so a new non-empty reading wins over any SORT-AS left on N.
        p.removeNamed("X-PHONETIC-LAST-NAME");
        p.removeNamed("X-PHONETIC-FIRST-NAME");
        p.removeNamed("SORT-STRING");
        p.remove([](const VCardLine& line) { return line.name == "SOUND" && line.hasParam("TYPE", "X-IRMC-N"); });
        if (!a[1].empty()) p.add(textLine("X-PHONETIC-LAST-NAME", a[1]));
    }
    if (b[2] != a[2] || b[4] != a[4]) {
        p.removeNamed("ORG");
        // The department is the second ORG part: company "" with department "Sales" gives
        // ORG:;Sales, which Card reads back from part 1.
        if (!a[2].empty() || !a[4].empty()) {
            std::string org = "ORG:" + escaped(a[2]);
            if (!a[4].empty()) org += ";" + escaped(a[4]);
            p.add(org);
        }
    }
    if (b[3] != a[3]) {
        p.removeNamed("X-PHONETIC-ORG");
        if (!a[3].empty()) p.add(textLine("X-PHONETIC-ORG", a[3]));
    }
    if (b[6] != a[6]) {
        // Only the fax line the book read goes; other fax numbers of the card stay.
        p.remove([&](const VCardLine& line) {
            // Each fax TEL is normalized with the same style the book reads with, so the match
            // finds the line the book read as b[6]; with no old fax nothing is removed.
            return line.name == "TEL" && line.hasParam("TYPE", "FAX") && !b[6].empty() &&
                   normalizeFaxNumber(p.text(line), options.faxStyle) == b[6];
        });
        p.removeNamed(kExactFax);
        if (!a[6].empty()) {
            const std::string uri = telUri(a[6]);
            // PREF=1 and TYPE=pref both rank 1 in Card's preference(). Ties keep the earlier line,
            // and added lines sit right after VERSION.
            if (p.v40()) {
                p.add("TEL;VALUE=uri;TYPE=fax;PREF=1:" + uri);
            } else {
                p.add("TEL;TYPE=fax,pref:" + platform::toUtf8(a[6]));
            }
            // A number a reader would not take back exactly keeps its exact form beside it.
            const std::wstring written = p.v40() ? platform::fromUtf8(uri) : a[6];
            // If normalizing what was written does not give back a[6], X-ZAB-FAX carries the exact
            // number, which person() prefers.
            if (normalizeFaxNumber(written, options.faxStyle) != a[6]) p.add(textLine(kExactFax, a[6]));
        }
    }
    if (lowered(b[8]) != lowered(a[8]) || b[8] != a[8]) {
        const std::wstring old = lowered(b[8]);
        // The old address matches ignoring case, after the same trimming and mailto: cut that
        // Card::add applies.
        p.remove([&](const VCardLine& line) {
            if (line.name != "EMAIL" || old.empty()) return false;
            std::wstring value = lowered(p.text(line));
            while (!value.empty() && std::iswspace(static_cast<wint_t>(value.front()))) value.erase(0, 1);
            while (!value.empty() && std::iswspace(static_cast<wint_t>(value.back()))) value.pop_back();
            if (value.starts_with(L"mailto:")) value.erase(0, 7);
            return value == old;
        });
        if (!a[8].empty()) p.add(textLine(p.v40() ? "EMAIL;PREF=1" : "EMAIL;TYPE=internet,pref", a[8]));
    }
    for (const Setting& setting : kSettings) {
        if (b[setting.field] == a[setting.field]) continue;
        p.removeNamed(setting.name);
        // A value equal to its default is only removed, not written.
        if (a[setting.field] != setting.usual) p.add(textLine(setting.name, a[setting.field]));
    }
}

void patchGroup(Patcher& p, const OwnedValues& before, const OwnedValues& after, const PatchOptions& options) {
    if (before.groupName != after.groupName) {
        p.removeNamed("FN");
        p.removeNamed("N");
        p.add(textLine("FN", after.groupName));
        // A 4.0 group gets FN alone; older versions also get N.
        if (!p.v40()) p.add("N:" + escaped(after.groupName) + ";;;;");
    }
    if (before.groupReading != after.groupReading) {
        p.removeNamed("X-PHONETIC-LAST-NAME");
        if (!after.groupReading.empty()) p.add(textLine("X-PHONETIC-LAST-NAME", after.groupReading));
    }
    if (before.members != after.members) {
        p.remove([&](const VCardLine& line) {
            if (line.name != "MEMBER" && line.name != "X-ADDRESSBOOKSERVER-MEMBER") return false;
            const std::wstring uid = uidKey(p.text(line));
            // mailto: members always stay. Other members go when managedMember accepts their
            // uidKey form, or all of them when managedMember is not set.
            return !uid.starts_with(L"mailto:") && (!options.managedMember || options.managedMember(uid));
        });
        // 4.0 uses MEMBER, older versions X-ADDRESSBOOKSERVER-MEMBER.
        const char* name = p.v40() ? "MEMBER" : "X-ADDRESSBOOKSERVER-MEMBER";
        for (const auto& [uid, kind] : after.members) {
            std::string line = name;
            if (!kind.empty()) line += std::string(";") + kMemberKind + "=" + kind;
            // Each member is written as urn:uuid, with its kind as X-ZAB-KIND when set.
            line += ":urn:uuid:" + platform::toUtf8(uid);
            p.add(line);
        }
    }
}

}  // namespace

std::string patchCard(std::string_view card, const OwnedValues& before, const OwnedValues& after,
                      const PatchOptions& options) {
    Patcher patcher(card, options);
    // after.group picks which fields are compared.
    if (after.group) {
        patchGroup(patcher, before, after, options);
    } else {
        patchPerson(patcher, before, after, options);
    }
    return patcher.result();
}

std::string emptyCard(const std::wstring& uid, bool group) {
    std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    // KIND:group is what makes Card::isGroup() true on reading.
    if (group) out += "KIND:group\r\n";
    appendFolded(out, "UID:urn:uuid:" + platform::toUtf8(uid));
    out += "END:VCARD\r\n";
    return out;
}

}  // namespace vcard
