/*
 * Builds one address-book entry from a card's content lines. add() takes each kept line in order
 * and stores the first FN, N, ORG, UID and phonetic values, every category and member, and the
 * best-ranked fax and mail. The queries read only that stored state, so every add() for a card
 * must come before person(), name() or nameReading(). person() fills fixed PersonInfo fields and
 * uses X-ZAB- properties for settings vCard cannot express, with the same defaults the patcher
 * leaves unwritten.
 */
#include "formats/vcard/vcard_card.h"

#include <cwctype>
#include <string_view>

#include "lang/kana_hiragana.h"

namespace vcard {
namespace {

// Rank of a line with no preference. A PREF value is at most three digits (999), so any PREF or
// TYPE=pref line outranks it.
constexpr int kNotPreferred = 1000;

std::wstring trim(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return std::wstring(text);
}

std::wstring joined(const std::wstring& first, const std::wstring& second) {
    const std::wstring a = trim(first);
    const std::wstring b = trim(second);
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + L" " + b;
}

// The n-th part, trimmed, or empty when the value had fewer parts; a bare N "Doe" still gives an
// empty given name.
std::wstring unit(const std::vector<std::wstring>& parts, std::size_t n) {
    return n < parts.size() ? trim(parts[n]) : std::wstring();
}

// Only text is lower-cased, so prefix must already be lower case: "MAILTO:x" matches L"mailto:".
bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
    }
    return true;
}

// PREF=n (4.0) ranks by n; TYPE=pref (2.1, 3.0) ranks first; anything else after both.
int preference(const VCardLine& line) {
    int rank = line.hasParam("TYPE", "PREF") ? 1 : kNotPreferred;
    const std::string pref = line.param("PREF");
    // At most three digits keeps stoi in range and rejects signs; the lower number wins, so
    // TYPE=pref with PREF=3 ranks 1, and PREF=0 alone ranks 0.
    if (!pref.empty() && pref.size() <= 3 && pref.find_first_not_of("0123456789") == std::string::npos) {
        rank = std::min(rank, std::stoi(pref));
    }
    return rank;
}

bool isGroupKind(const std::wstring& value) {
    const std::wstring kind = trim(value);
    // Exactly "group" in any case after trimming; "groups" does not count.
    return kind.size() == 5 && startsWithNoCase(kind, L"group");
}

}  // namespace

bool isKept(const VCardLine& line) {
    static const std::string_view kKept[] = {
        "BEGIN", "END", "VERSION", "FN", "N", "ORG", "TEL", "EMAIL", "CATEGORIES", "UID", "KIND",
        "X-ADDRESSBOOKSERVER-KIND", "MEMBER", "X-ADDRESSBOOKSERVER-MEMBER", "SORT-STRING",
        "X-PHONETIC-FIRST-NAME", "X-PHONETIC-LAST-NAME", "X-PHONETIC-ORG",
    };
    const std::string& name = line.name;
    // Every X-ZAB- property is kept so that extra() can read its setting.
    if (name.starts_with("X-ZAB-")) return true;
    // SOUND is kept only as a name reading (X-IRMC-N) and never when base64, so sound data is not
    // copied.
    if (name == "SOUND") return line.hasParam("TYPE", "X-IRMC-N") && !line.hasParam("ENCODING", "BASE64");
    for (std::string_view kept : kKept) {
        if (name == kept) return true;
    }
    return false;
}

MembershipKind defaultKind(const PersonInfo& person) {
    // Field 6 holds the fax number and field 8 the mail address, as person() fills them; with
    // neither, fax is still chosen.
    if (!person.field(6).empty()) return MembershipKind::fax;
    if (!person.field(8).empty()) return MembershipKind::mail;
    return MembershipKind::fax;
}

void Card::Ranked::offer(std::wstring candidate, int candidateRank, bool candidateExtensionDropped) {
    // A candidate replaces the held one only with a strictly lower rank, so among equal ranks the
    // first line offered stays.
    if (set && candidateRank >= rank) return;
    text = std::move(candidate);
    rank = candidateRank;
    set = true;
    extensionDropped = candidateExtensionDropped;
}

std::wstring Card::text(const VCardLine& line) const {
    // Uses the version read so far, so lines that come before VERSION are unescaped as 3.0.
    return unescapeText(decodeValue(line, options_.fallbackCodePage), version_);
}

std::vector<std::wstring> Card::parts(const VCardLine& line, std::wstring_view separators) const {
    return splitValue(decodeValue(line, options_.fallbackCodePage), separators, version_);
}

std::vector<std::wstring> Card::paramTexts(const VCardLine& line, std::string_view name) const {
    std::vector<std::wstring> texts;
    // Values of every parameter of that name, in line order; SORT-AS="Doe,John" gives two entries
    // that nameReading() takes as family and given.
    for (const VCardParam& param : line.params) {
        if (param.name != name) continue;
        for (const std::string& value : param.values) texts.push_back(decodeBytes(value, {}, options_.fallbackCodePage));
    }
    return texts;
}

std::wstring Card::extra(const char* name) const {
    // The first stored entry of that name wins; a missing property reads as empty, which person()
    // turns into its default.
    for (const auto& [key, value] : extras_) {
        if (key == name) return value;
    }
    return {};
}

void Card::add(const VCardLine& line) {
    const std::string& name = line.name;
    if (name == "VERSION") {
        const std::wstring v = text(line);
        // "2.1" gives v21, "4.0" gives v40, anything else v30.
        version_ = v.starts_with(L"2") ? VCardVersion::v21 : v.starts_with(L"4") ? VCardVersion::v40 : VCardVersion::v30;
    } else if (name == "FN") {
        // An empty first FN still blocks later ones; name() then falls back to N.
        if (!fn_) fn_ = trim(text(line));
    } else if (name == "N") {
        if (!n_) {
            n_ = parts(line, L";");
            nSortAs_ = paramTexts(line, "SORT-AS");
        }
    } else if (name == "ORG") {
        if (!org_) {
            org_ = parts(line, L";");
            orgSortAs_ = paramTexts(line, "SORT-AS");
        }
    } else if (name == "TEL") {
        if (!line.hasParam("TYPE", "FAX")) return;
        bool extensionDropped = false;
        // A number that normalizes to empty is dropped; firstFax_ keeps the first accepted one
        // regardless of rank, for name()'s last fallback.
        std::wstring number = normalizeFaxNumber(text(line), options_.faxStyle, &extensionDropped);
        if (number.empty()) return;
        if (firstFax_.empty()) firstFax_ = number;
        fax_.offer(std::move(number), preference(line), extensionDropped);
    } else if (name == "EMAIL") {
        std::wstring address = trim(text(line));
        // A mailto: prefix in any case is cut (seven characters) and the rest trimmed again.
        if (startsWithNoCase(address, L"mailto:")) address = trim(std::wstring_view(address).substr(7));
        if (address.empty()) return;
        if (firstMail_.empty()) firstMail_ = address;
        mail_.offer(std::move(address), preference(line));
    } else if (name == "CATEGORIES") {
        for (const std::wstring& category : parts(line, version_ == VCardVersion::v21 ? L",;" : L",")) {
            std::wstring value = trim(category);
            if (!value.empty()) categories_.push_back(std::move(value));
        }
    } else if (name == "UID") {
        if (uid_.empty()) uid_ = trim(text(line));
    } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND") {
        // Once any kind line says group, the card stays a group.
        if (isGroupKind(text(line))) isGroup_ = true;
    } else if (name == "MEMBER" || name == "X-ADDRESSBOOKSERVER-MEMBER") {
        std::wstring value = trim(text(line));
        if (!value.empty()) members_.push_back({std::move(value), line.param(kMemberKind)});
    } else if (name == "X-PHONETIC-LAST-NAME") {
        if (phoneticLast_.empty()) phoneticLast_ = text(line);
    } else if (name == "X-PHONETIC-FIRST-NAME") {
        if (phoneticFirst_.empty()) phoneticFirst_ = text(line);
    } else if (name == "X-PHONETIC-ORG") {
        if (phoneticOrg_.empty()) phoneticOrg_ = text(line);
    } else if (name == "SORT-STRING") {
        if (sortString_.empty()) sortString_ = text(line);
    } else if (name == "SOUND") {
        if (!soundName_) soundName_ = parts(line, L";");
    } else if (name.starts_with("X-ZAB-")) {
        // Every X-ZAB- line is stored in order, duplicates included; extra() returns the first.
        extras_.emplace_back(name, text(line));
    }
}

std::wstring Card::name() const {
    if (fn_ && !fn_->empty()) return *fn_;
    if (n_) {
        const std::wstring family = unit(*n_, 0);
        const std::wstring given = unit(*n_, 1);
        // Japanese order puts the family name first: N "Doe;John" gives "Doe John", otherwise
        // "John Doe".
        const std::wstring name = options_.japanese ? joined(family, given) : joined(given, family);
        if (!name.empty()) return name;
    }
    // Then the first ORG part, the first mail address and last the first fax, each taken
    // regardless of rank.
    if (org_ && !unit(*org_, 0).empty()) return unit(*org_, 0);
    if (!firstMail_.empty()) return firstMail_;
    return firstFax_;
}

std::wstring Card::nameReading() const {
    // The first non-empty source wins: phonetic last and first names, the first two SOUND parts,
    // the first two N SORT-AS values, then SORT-STRING; the result goes through toHiragana.
    std::wstring reading = joined(phoneticLast_, phoneticFirst_);
    if (reading.empty() && soundName_) reading = joined(unit(*soundName_, 0), unit(*soundName_, 1));
    if (reading.empty()) reading = joined(unit(nSortAs_, 0), unit(nSortAs_, 1));
    if (reading.empty()) reading = trim(sortString_);
    return toHiragana(reading);
}

// An X-ZAB-FAX value replaces the ranked fax in person(), so the dropped extension no longer
// matters.
bool Card::faxExtensionDropped() const { return fax_.extensionDropped && extra(kExactFax).empty(); }

std::shared_ptr<PersonInfo> Card::person() const {
    const std::wstring exactFax = extra(kExactFax);
    // X-ZAB-FAX overrides the ranked TEL number.
    const std::wstring fax = exactFax.empty() ? fax_.text : exactFax;
    const std::wstring company = org_ ? unit(*org_, 0) : std::wstring();
    const std::wstring department = org_ ? unit(*org_, 1) : std::wstring();
    const std::wstring ipFax = extra(kIpFax);
    const std::wstring device = extra(kDevice);
    const std::wstring name = this->name();
    if (name.empty() && company.empty() && department.empty() && fax.empty() && mail_.text.empty() &&
        ipFax.empty() && device.empty()) {
        return nullptr;
    }

    auto person = std::make_shared<PersonInfo>();
    person->index = index_;
    person->setField(0, name);
    person->setField(2, company);
    person->setField(4, department);
    // Readings and the honorific are set only in Japanese mode.
    if (options_.japanese) {
        person->setField(1, nameReading());
        std::wstring companyReading = trim(phoneticOrg_);
        if (companyReading.empty()) companyReading = unit(orgSortAs_, 0);
        person->setField(3, toHiragana(companyReading));
        person->setField(5, extra(kHonorific));
    }
    person->setField(6, fax);
    const std::wstring lineType = extra(kLineType);
    // Absent settings take the defaults g3, off, h323 and off; the patcher writes nothing for
    // exactly these values, so they survive a round trip.
    person->setField(7, lineType.empty() ? L"g3" : lineType);
    person->setField(8, mail_.text);
    const std::wstring noSmtp = extra(kNoSmtp);
    person->setField(9, noSmtp.empty() ? L"off" : noSmtp);
    person->setField(10, ipFax);
    const std::wstring protocol = extra(kProtocol);
    person->setField(11, protocol.empty() ? L"h323" : protocol);
    person->setField(12, device);
    const std::wstring useDevice = extra(kUseDevice);
    person->setField(13, useDevice.empty() ? L"off" : useDevice);
    return person;
}

}  // namespace vcard
