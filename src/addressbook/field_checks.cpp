/*
 * Validates address-book field values. ruleFor maps a rule number and the book's nonJapanese and
 * internationalLines flags to a check that returns a Verdict for a value. A check may read the
 * record's other fields through the Property table. Each check is wrapped by guarded so that it
 * never throws. The checks rest on the predicates below, which combine length limits, whole-text
 * Regex matches and, for fax numbers and IP-fax addresses, FaxOptions parsing of the option part.
 * Each Regex is a function-local static that compiles on first use.
 */
#include "addressbook/field_checks.h"

#include <algorithm>
#include <vector>

#include "addressbook/field_codes.h"
#include "addressbook/field_fax_options.h"
#include "addressbook/field_regex.h"
#include "addressbook/property.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace addressbook {

namespace {

// Byte limit of fitsAnsi64, counted in the ANSI code page.
constexpr std::size_t kMaxAnsiBytes = 64;
// Limit in UTF-16 units for fax numbers, IP-fax addresses and mail addresses; isFaxNumber also
// uses one less as the bound past which dial options are refused.
constexpr std::size_t kMaxAddressUnits = 128;

// Keys of the fields that other checks depend on; each equals the rule number that checks that
// field (2, 101, 301).
constexpr Property::Key kCompanyKey = 2;
constexpr Property::Key kLineTypeKey = 101;
constexpr Property::Key kProtocolKey = 301;

// Letters, digits and the other atext characters of a mail atom.
const std::wstring kAtom = LR"([A-Za-z0-9!#$%&'*+\-/=?\^_`{|}~])";

// Example with units 128: a 200-unit text returns true from size() alone, while a 100-unit text is
// measured by utf16Length.
bool longerThan(const std::wstring& text, std::size_t units) {
    // A character is at least one UTF-16 unit, so long texts are decided without counting.
    return text.size() > units || platform::utf16Length(text) > units;
}

bool dotAtom(const std::wstring& text) {
    // One or more atoms joined by single dots, so "a.b" passes while ".a", "a." and "a..b" fail.
    static const Regex pattern(L"^" + kAtom + L"+(?:\\." + kAtom + L"+)*$");
    return pattern.matches(text);
}

bool domainLiteral(const std::wstring& text) {
    // Printable ASCII without space, ",", "[", "\" and "]" between the brackets.
    static const Regex pattern(LR"(^\[[\x21-\x2B\x2D-\x5A\x5E-\x7E]*\]$)");
    return pattern.matches(text);
}

bool isIpv4MappedIpv6(const std::wstring& text) {
    static const Regex pattern(
        LR"(^(?:(?:0{1,4}:){4}(?:(?:0{1,4}:)|:)|(?:0{1,4}:){3}(?::(?:0{1,4}:)|:)|(?:0{1,4}:){2}(?::(?:0{1,4}:){1,2}|:)|(?:0{1,4}:)(?::(?:0{1,4}:){1,3}|:)|:(:(?:0{1,4}:){1,4}|:))[fF]{4}:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(?:\.(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}$)");
    return pattern.matches(text);
}

// --- checks by rule number -------------------------------------------------------------------

Verdict requiredAnsi64(const std::wstring& value, const Property*) {
    // Empty answers Required; fitsAnsi64 alone would let it through.
    if (value.empty()) return verdict::Required;
    return fitsAnsi64(value) ? verdict::Ok : verdict::Invalid;
}

Verdict ansi64(const std::wstring& value, const Property*) {
    return fitsAnsi64(value) ? verdict::Ok : verdict::Invalid;
}

Verdict phonetic(const std::wstring& value, const Property*) {
    if (!fitsAnsi64(value)) return verdict::Invalid;
    return isPhonetic(value) ? verdict::Ok : verdict::Invalid;
}

Verdict companyPhonetic(const std::wstring& value, const Property* table) {
    // Without a table the company cannot be looked up, so even an empty reading is NotAllowed.
    if (!table) return verdict::NotAllowed;
    // A nonempty reading needs a company; an empty reading goes on to phonetic, which passes it.
    if (table->get(kCompanyKey).empty() && !value.empty()) return verdict::NotAllowed;
    return phonetic(value, table);
}

Verdict anyHonorific(const std::wstring&, const Property*) { return verdict::Ok; }

Verdict honorific(const std::wstring& value, const Property*) {
    return isOneOf(value, codes::kHonorifics) ? verdict::Ok : verdict::Invalid;
}

Verdict faxNumber(const std::wstring& value, const Property* table) {
    // An empty fax number passes without needing a line type.
    if (value.empty()) return verdict::Ok;
    const std::wstring lineType = table ? table->get(kLineTypeKey) : std::wstring();
    // A number without a line type cannot be judged, since the options it may carry depend on that
    // type.
    if (lineType.empty()) return verdict::DependencyMissing;
    return isFaxNumber(value, lineType) ? verdict::Ok : verdict::Invalid;
}

Verdict domesticLineType(const std::wstring& value, const Property*) {
    return isOneOf(value, codes::kDomesticLineTypes) ? verdict::Ok : verdict::Invalid;
}

Verdict internationalLineType(const std::wstring& value, const Property*) {
    return isOneOf(value, codes::kInternationalLineTypes) ? verdict::Ok : verdict::Invalid;
}

Verdict mailAddress(const std::wstring& value, const Property*) {
    if (value.empty()) return verdict::Ok;
    return isMailAddress(value) ? verdict::Ok : verdict::Invalid;
}

Verdict flag(const std::wstring& value, const Property*) {
    return isOneOf(value, codes::kFlags) ? verdict::Ok : verdict::Invalid;
}

Verdict ipFaxAddress(const std::wstring& value, const Property* table) {
    if (value.empty()) return verdict::Ok;
    // As with faxNumber, a nonempty address needs the protocol field set; the protocol's value is
    // not consulted here.
    if (!table || table->get(kProtocolKey).empty()) return verdict::DependencyMissing;
    return isIpFaxAddress(value) ? verdict::Ok : verdict::Invalid;
}

Verdict protocol(const std::wstring& value, const Property*) {
    return isOneOf(value, codes::kProtocols) ? verdict::Ok : verdict::Invalid;
}

Verdict deviceNumber(const std::wstring& value, const Property*) {
    if (value.empty()) return verdict::Ok;
    return isDeviceNumber(value) ? verdict::Ok : verdict::Invalid;
}

// Check for unknown rule numbers: every value, empty included, is NotAllowed.
Verdict noSuchRule(const std::wstring&, const Property*) { return verdict::NotAllowed; }

// Checks never throw: anything unexpected (an allocation failure) refuses the value.
template <Check check>
Verdict guarded(const std::wstring& value, const Property* table) noexcept {
    try {
        // Each instantiation is a distinct plain function with the Check signature, which is what
        // lets ruleFor return pointers to them.
        return check(value, table);
    } catch (...) {
        return verdict::Invalid;
    }
}

}  // namespace

// Several rule numbers share one check: 0, 1000 and 9999 need a nonempty ANSI value, 1 and 1001
// are phonetic readings, and 201 and 401 are on/off flags.
Check ruleFor(int ruleNumber, bool nonJapanese, bool internationalLines) {
    switch (ruleNumber) {
    case 0:
    case 1000:
    case 9999:
        return &guarded<requiredAnsi64>;
    case 1:
    case 1001:
        return &guarded<phonetic>;
    case 2:
    case 4:
        return &guarded<ansi64>;
    case 3:
        return &guarded<companyPhonetic>;
    case 5:
        // Outside Japanese books the honorific is free; otherwise it must be one of the stored
        // codes, the empty code included.
        return nonJapanese ? &guarded<anyHonorific> : &guarded<honorific>;
    case 100:
        return &guarded<faxNumber>;
    case 101:
        // The international list lacks g4 and ig3, so books with international lines refuse those
        // types.
        return internationalLines ? &guarded<internationalLineType> : &guarded<domesticLineType>;
    case 200:
        return &guarded<mailAddress>;
    case 201:
    case 401:
        return &guarded<flag>;
    case 300:
        return &guarded<ipFaxAddress>;
    case 301:
        return &guarded<protocol>;
    case 400:
        return &guarded<deviceNumber>;
    default:
        return &guarded<noSuchRule>;
    }
}

// --- predicates ------------------------------------------------------------------------------

bool fitsAnsi64(const std::wstring& text) {
    // Every character takes at least one byte, so longer texts cannot fit.
    if (text.size() > kMaxAnsiBytes) return false;
    return platform::fitsAnsi(text, kMaxAnsiBytes);
}

bool isPhonetic(const std::wstring& text) {
    // Hiragana U+3041..U+309E, the prolonged sound mark U+30FC, printable ASCII, white space.
    static const Regex pattern(L"^[\u3041-\u309E\u30FC!-~\\s]*$");
    // Most readings hold nothing but hiragana, ASCII and ASCII white space, which the pattern takes
    // under any locale; only the others need it.
    const auto plain = [](wchar_t ch) {
        // The same set as the pattern, with ASCII white space spelled out as space and tab through
        // carriage return.
        return (ch >= 0x3041 && ch <= 0x309E) || ch == 0x30FC || (ch >= L'!' && ch <= L'~') || ch == L' ' ||
               (ch >= L'\t' && ch <= L'\r');
    };
    if (std::all_of(text.begin(), text.end(), plain)) return true;
    return pattern.matches(text);
}

bool isOneOf(const std::wstring& text, std::span<const std::wstring_view> codes) {
    for (std::wstring_view code : codes) {
        // The comparison is exact, so case and surrounding spaces matter; an empty list matches
        // nothing.
        if (text == code) return true;
    }
    return false;
}

bool isFaxNumber(const std::wstring& text, const std::wstring& lineType) {
    // Group 1 is the dialled part, which starts with a digit, T, * or # and may take hyphens after
    // that; group 2 is everything from the first other character on.
    static const Regex numberAndRest(LR"(^([0-9Tt*#][0-9Tt*#-]*)(.*)$)");
    if (longerThan(text, kMaxAddressUnits)) return false;
    std::vector<std::wstring> groups;
    if (!numberAndRest.matchGroups(text, groups) || groups.size() < 3) return false;
    const std::wstring& rest = groups[2];
    // A bare number has no options to check, whatever the line type.
    if (rest.empty()) return true;

    FaxOptions options;
    if (!options.parse(rest) || !options.orderRulesHold()) return false;
    // A sub-address before the user data is refused: "U12/34" passes this step, but "/34U12" does
    // not.
    if (options.has(FaxOptions::U) && options.has(FaxOptions::Slash) &&
        options.position(FaxOptions::Slash) < options.position(FaxOptions::U))
        return false;
    const bool dialOptions = options.has(FaxOptions::P) || options.has(FaxOptions::W) ||
                             options.has(FaxOptions::S) || options.has(FaxOptions::I);
    // A text over 127 units, or a g4 line, refuses dial options; e.g. a 128-unit number ending in
    // "P1" fails here although it passed the 128-unit limit.
    if ((longerThan(text, kMaxAddressUnits - 1) || lineType == L"g4") && dialOptions) return false;
    const bool digitalOptions = options.has(FaxOptions::U) || options.has(FaxOptions::Slash);
    // User data and a sub-address pass only on ig3 and g4 lines.
    if (lineType != L"ig3" && lineType != L"g4" && digitalOptions) return false;
    return true;
}

bool isIpFaxAddress(const std::wstring& text) {
    // Group 1 is the host, made of URI-like characters and brackets; the optional group 2 is the
    // option part after a single "^" and holds no further "^".
    static const Regex hostAndOptions(LR"(^([0-9A-Za-z;?:&=+$,\-_.!~*#'()%/@[\]]+)(?:\^([^\^]+))?$)");
    static const Regex bracketed(LR"(^[^\[]*\[(.*)\][^\]]*$)");
    if (longerThan(text, kMaxAddressUnits)) return false;
    std::vector<std::wstring> groups;
    if (!hostAndOptions.matchGroups(text, groups) || groups.size() < 3) return false;
    // Copied, not referenced, because groups is overwritten by the bracketed match below.
    const std::wstring host = groups[1];
    const std::wstring optionPart = groups[2];

    std::wstring candidate = host;
    if (bracketed.matchGroups(host, groups) && groups.size() >= 2) candidate = groups[1];
    if (isIpv4MappedIpv6(candidate)) return false;
    if (optionPart.empty()) return true;

    FaxOptions options;
    if (!options.parse(optionPart) || !options.orderRulesHold()) return false;
    // IP-fax options may dial (P, W, S, I) but never carry user data or a sub-address.
    return !options.has(FaxOptions::U) && !options.has(FaxOptions::Slash);
}

bool isMailAddress(const std::wstring& text) {
    if (text.empty() || longerThan(text, kMaxAddressUnits)) return false;
    const std::size_t at = text.find(L'@');
    // Without "@" the whole text must be one dot-atom, e.g. "user.name".
    if (at == std::wstring::npos) return dotAtom(text);
    const std::wstring local = text.substr(0, at);
    const std::wstring domain = text.substr(at + 1);
    return dotAtom(local) && (dotAtom(domain) || domainLiteral(domain));
}

bool isDeviceNumber(const std::wstring& text) {
    static const Regex digits(LR"(^[0-9]{1,5}$)");
    if (!digits.matches(text)) return false;
    unsigned long number = 0;
    // At most five digits, so the number stays below 100000 and cannot overflow; leading zeros add
    // nothing, e.g. "00042" is 42.
    for (wchar_t ch : text) number = number * 10 + static_cast<unsigned long>(ch - L'0');
    // Zero and 50001 to 99999 are refused.
    return number >= 1 && number <= 50000;
}

}  // namespace addressbook
