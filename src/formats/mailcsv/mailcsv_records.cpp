/*
 * Turns one CSV row into a person record and its group names, given the field of each column.
 * mailRowOf collects the first value of each single field and picks one fax by rank among fax
 * columns and fax-labelled phones. It then builds the person's name, readings and fixed settings.
 * groupNamesOf splits a group cell written either with Google's ":::" or as a ';' list.
 */
#include "formats/mailcsv/mailcsv_records.h"

#include <array>
#include <cwctype>
#include <unordered_map>

#include "lang/kana_hiragana.h"

namespace {

std::wstring_view trimmed(std::wstring_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(static_cast<wint_t>(text[begin]))) ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Google writes several values of one column as "a ::: b"; the first is the one meant.
std::wstring firstValue(std::wstring_view cell) {
    // Without ":::" the cell is returned as it came, so callers pass it already trimmed. "a ::: b"
    // gives "a".
    const std::size_t separator = cell.find(L":::");
    return std::wstring(separator == std::wstring_view::npos ? cell : trimmed(cell.substr(0, separator)));
}

// Only text is lowered, so word must already be in lower case. A word longer than text is never
// found.
bool containsNoCase(const std::wstring& text, std::wstring_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < word.size() && std::towlower(static_cast<wint_t>(text[i + j])) == static_cast<wint_t>(word[j])) ++j;
        if (j == word.size()) return true;
    }
    return false;
}

// Joins the non-empty parts with one space: "Ann", "", "Lee" gives "Ann Lee", and all empty parts
// give an empty string.
std::wstring joined(std::initializer_list<const std::wstring*> parts) {
    std::wstring text;
    for (const std::wstring* part : parts) {
        if (part->empty()) continue;
        if (!text.empty()) text.push_back(L' ');
        text += *part;
    }
    return text;
}

// The rank of a fax column: business before home before other.
int faxRank(MailField field) {
    switch (field) {
    case MailField::BusinessFax: return 0;
    case MailField::HomeFax: return 1;
    default: return 2;
    }
}

// The rank of a phone labelled as a fax ("Work Fax", "Home Fax", "Fax"); -1 when it is no fax.
int phoneFaxRank(const std::wstring& label) {
    // "Work Fax" gives 0, "Home Fax" gives 1, "Fax" gives 2 and "Mobile" gives -1. A label naming
    // both work and home takes the better rank, 0.
    if (!containsNoCase(label, L"fax") && !containsNoCase(label, L"ｆａｘ")) return -1;
    if (containsNoCase(label, L"work") || containsNoCase(label, L"business")) return 0;
    if (containsNoCase(label, L"home")) return 1;
    return 2;
}

}  // namespace

std::vector<std::wstring> groupNamesOf(std::wstring_view cell) {
    std::vector<std::wstring> names;
    const bool google = cell.find(L":::") != std::wstring_view::npos;
    const std::wstring_view separator = google ? L":::" : L";";
    std::size_t begin = 0;
    // Using <= lets a cell ending in a separator end cleanly, because begin passes the end after
    // the last piece. "* myContacts ::: Friends" gives only "Friends": the "* " mark is stripped
    // and myContacts is dropped. Empty names are dropped too.
    while (begin <= cell.size()) {
        std::size_t end = cell.find(separator, begin);
        if (end == std::wstring_view::npos) end = cell.size();
        std::wstring_view name = trimmed(cell.substr(begin, end - begin));
        if (name.starts_with(L"* ")) name = trimmed(name.substr(2));
        if (!name.empty() && name != L"myContacts") names.emplace_back(name);
        begin = end + separator.size();
    }
    return names;
}

MailRow mailRowOf(std::span<const std::wstring> cells, const std::vector<MailColumn>& columns,
                  const MailRowRules& rules) {
    // The first non-empty value of each single-valued field, in column order.
    std::array<std::wstring, kMailFieldCount> first;
    std::wstring fax;
    // 3 is worse than any rank faxRank or phoneFaxRank gives, so the first fax found is always
    // taken.
    int faxRankFound = 3;
    std::vector<std::wstring> groups;
    std::vector<std::pair<int, std::wstring>> phoneLabels;  // slot, label

    const std::size_t count = std::min(cells.size(), columns.size());
    for (std::size_t c = 0; c < count; ++c) {
        const MailColumn& column = columns[c];
        if (column.field == MailField::Ignore) continue;
        const std::wstring_view value = trimmed(cells[c]);
        if (value.empty()) continue;
        switch (column.field) {
        case MailField::Groups:
            for (std::wstring& name : groupNamesOf(value)) groups.push_back(std::move(name));
            break;
        case MailField::BusinessFax:
        case MailField::HomeFax:
        case MailField::OtherFax:
            // Only a strictly better rank replaces the fax, so among columns of one rank the
            // leftmost non-empty one stays.
            if (faxRank(column.field) < faxRankFound) {
                faxRankFound = faxRank(column.field);
                fax = firstValue(value);
            }
            break;
        case MailField::PhoneType:
            phoneLabels.emplace_back(column.slot, std::wstring(value));
            break;
        default: {
            std::wstring& held = first[static_cast<int>(column.field)];
            if (held.empty()) held = firstValue(value);
        }
        }
    }
    // A Google phone counts as a fax when its type or label says so; its value column carries the
    // same number.
    if (!phoneLabels.empty()) {
        std::unordered_map<int, std::wstring> phoneValues;  // slot -> first non-empty value
        for (std::size_t c = 0; c < count; ++c) {
            if (columns[c].field != MailField::PhoneValue) continue;
            std::wstring value = firstValue(trimmed(cells[c]));
            if (!value.empty()) phoneValues.try_emplace(columns[c].slot, std::move(value));
        }
        // A labelled phone wins only with a strictly better rank than the fax chosen so far. A
        // Home Fax column (rank 1) loses to a phone labelled "Work Fax" whose value slot is
        // filled, but not to one labelled "Fax" (rank 2). A label whose slot has no value changes
        // nothing.
        for (const auto& [slot, label] : phoneLabels) {
            const int rank = phoneFaxRank(label);
            if (rank < 0 || rank >= faxRankFound) continue;
            if (auto it = phoneValues.find(slot); it != phoneValues.end()) {
                faxRankFound = rank;
                fax = it->second;
            }
        }
    }

    const auto& of = [&first](MailField field) -> const std::wstring& { return first[static_cast<int>(field)]; };
    MailRow row;
    PersonInfo& person = row.person;
    std::wstring name = of(MailField::Name);
    // The name falls back to the name parts, family name first in Japanese mode, then to the
    // company, then to the mail address.
    if (name.empty()) {
        name = rules.japaneseMode ? joined({&of(MailField::LastName), &of(MailField::FirstName), &of(MailField::MiddleName)})
                                  : joined({&of(MailField::FirstName), &of(MailField::MiddleName), &of(MailField::LastName)});
    }
    if (name.empty()) name = of(MailField::Company);
    if (name.empty()) name = of(MailField::Mail);
    person.setField(0, std::move(name));
    // Readings are kept only in Japanese mode and are converted to hiragana; otherwise fields 1
    // and 3 stay empty.
    if (rules.japaneseMode) {
        std::wstring reading = of(MailField::NameReading);
        if (reading.empty()) reading = joined({&of(MailField::LastNameReading), &of(MailField::FirstNameReading)});
        person.setField(1, toHiragana(reading));
        person.setField(3, toHiragana(of(MailField::CompanyReading)));
    }
    person.setField(2, of(MailField::Company));
    person.setField(4, of(MailField::Department));
    // Normalisation sets the row's flag when it dropped an extension, and buildRecords turns that
    // flag into a notice.
    person.setField(6, fax.empty() ? std::wstring() : normalizeFaxNumber(fax, rules.faxStyle, &row.faxExtensionDropped));
    // Sets fixed values for the fields the legacy export converts as line type, flag and protocol.
    person.setField(7, L"g3");
    person.setField(8, of(MailField::Mail));
    person.setField(9, L"off");
    person.setField(11, L"h323");
    person.setField(13, L"off");
    row.groups = std::move(groups);
    return row;
}
