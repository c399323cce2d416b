/*
 * Reads the tagged list. A header line maps tags such as "<name>" to columns, and each later line
 * is an address entry ("A") or a group ("G") by its second cell. Entries become destinations whose
 * fields are views into the parsed line, built by readPersonFields through the code tables here.
 * Groups become named groups whose numbers are registered. The group numbers each entry lists are
 * linked after the last line.
 */
#include "formats/tamsin/tamsin_tagged_reader.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "formats/import_result.h"
#include "lang/kana_hiragana.h"
#include "formats/tamsin/tamsin_reader.h"
#include "formats/common/group_numbers.h"
#include "formats/common/numbers.h"

namespace tamsin {

namespace {

const std::wstring kVersionMarker = L"#Format Version:";

enum Tag : std::size_t {
    NameTag,
    PhoneticNameTag,
    FaxNumberTag,
    LineTypeTag,
    AddressTag,
    IpFaxAddressTag,
    IpFaxProtocolTag,
    IndexTag,
    DirectSmtpTag,
    GroupTag,
    kTagCount
};

// Indexed by Tag, so the order here must follow the enum.
constexpr std::array<const wchar_t*, kTagCount> kTagNames = {
    L"<name>",         L"<phoneticName>",  L"<faxNumber>", L"<lineType>",   L"<address>",
    L"<IPfaxAddress>", L"<IPfaxProtocol>", L"<index>",     L"<DirectSMTP>", L"<group>",
};

using TagMap = std::array<std::optional<std::size_t>, kTagCount>;

struct LineTypeCode {
    std::optional<std::wstring_view> lineType;  // nullopt: not set
    std::optional<std::wstring_view> protocol;  // nullopt: taken from "<IPfaxProtocol>"
    bool ipFax = false;                    // the fax number is an IP-fax address
};

LineTypeCode faxLine(const wchar_t* lineType) { return {lineType, std::nullopt, false}; }

LineTypeCode lineTypeCode(std::wstring_view code) {
    // Codes share one line type in runs. 13 and 14 mark the fax number as an IP-fax address with a
    // fixed protocol. Any other code leaves both the line type and the protocol unset.
    if (code.empty() || code == L"0" || code == L"1" || code == L"2" || code == L"3") return faxLine(L"g3");
    if (code == L"4" || code == L"5") return faxLine(L"g3_2");
    if (code == L"6" || code == L"7") return faxLine(L"g3_3");
    if (code == L"8") return faxLine(L"g3out");
    if (code == L"9") return faxLine(L"g3in");
    if (code == L"10" || code == L"11") return faxLine(L"ig3");
    if (code == L"12") return faxLine(L"g4");
    if (code == L"13") return {L"g3", L"h323", true};
    if (code == L"14") return {L"g3", L"sip", true};
    return {std::nullopt, std::nullopt, false};
}

std::optional<std::wstring_view> protocolOfCode(std::wstring_view code) {
    // Empty and 0 read as h323 and 1 as sip; any other code leaves the protocol field empty.
    if (code.empty() || code == L"0") return L"h323";
    if (code == L"1") return L"sip";
    return std::nullopt;
}

std::optional<std::wstring_view> smtpOptionOfCode(std::wstring_view code) {
    // Empty and 0 read as "on" and 1 as "off"; any other code leaves the field empty.
    if (code.empty() || code == L"0") return L"on";
    if (code == L"1") return L"off";
    return std::nullopt;
}

// One entry line, read in place; a column the header does not name, or the line does not reach,
// reads as empty.
class Entry {
public:
    Entry(const Csv::table_t& table, const TagMap& tags) : table_(table), tags_(tags) {}

    // These are views into the table's cells, valid only until the table parses another line.
    std::wstring_view text(Tag tag) const { return tags_[tag] ? column(*tags_[tag]) : std::wstring_view(); }
    std::wstring_view column(std::size_t column) const {
        // A line with fewer cells than the header names reads as empty at the missing columns.
        if (table_.rowCount() == 0 || column >= table_.columns(0)) return {};
        return TamsinVekParser::withoutBrackets(table_.at(0, column));
    }

private:
    const Csv::table_t& table_;
    const TagMap& tags_;
};

// The fields of the destination an entry line describes: views into the line, but for the reading.
struct PersonFields {
    std::array<std::wstring_view, PersonInfo::kFieldCount> texts;
    // Owned here so that field 1, a view of it, stays valid until newPerson has taken the fields.
    std::wstring reading;  // the phonetic name in hiragana
};

void readPersonFields(const Entry& entry, PersonFields& fields) {
    auto& field = fields.texts;
    // Every view is reset, so a field this line does not give cannot keep the previous entry's
    // text.
    field = {};
    field[0] = entry.text(NameTag);
    fields.reading = toHiragana(entry.text(PhoneticNameTag));
    field[1] = fields.reading;

    const LineTypeCode code = lineTypeCode(entry.text(LineTypeTag));
    if (code.lineType) field[7] = *code.lineType;
    if (code.ipFax) {
        field[10] = entry.text(FaxNumberTag);
        // protocol is always set for codes 13 and 14, the only codes with ipFax.
        field[11] = *code.protocol;
    } else {
        field[6] = entry.text(FaxNumberTag);
        field[10] = entry.text(IpFaxAddressTag);
        if (const auto protocol = protocolOfCode(entry.text(IpFaxProtocolTag))) field[11] = *protocol;
    }
    field[8] = entry.text(AddressTag);
    field[12] = entry.text(IndexTag);
    if (const auto smtp = smtpOptionOfCode(entry.text(DirectSmtpTag))) field[9] = *smtp;
    // The sectioned reader sets field 13 to "off" instead.
    field[13] = L"on";
}

}  // namespace

bool isTaggedListVersion(const std::wstring& firstCell) {
    if (firstCell.find(kVersionMarker) == std::wstring::npos) return false;
    // The version is what follows the cell's first 16 characters, the marker's length, wherever
    // the marker stands.
    const auto parts = splitAt(std::wstring_view(firstCell).substr(kVersionMarker.size()), L'.');
    if (parts.size() != 4) return false;
    const auto major = readNumber(parts[0]);
    const auto minor = readNumber(parts[1]);
    const auto patch = readNumber(parts[2]);
    if (!major || !minor || !patch || *major != 3) return false;
    return (*minor == 1 && *patch >= 2) || (*minor == 5 && *patch >= 1);
}

int readTaggedList(Parser& parser, LineReader& reader) {
    std::wstring line;
    std::int32_t lineNumber = 2;
    LineReader::Status status;
    if (const int failed = readHeaderLine(reader, line, lineNumber)) return failed;

    // The header keeps its cells as written, brackets included: the tags are bracketed.
    Csv::table_t table;
    table.parse(line);
    TagMap tags;
    // A tag named by more than one column maps to the last of them; unknown headers are ignored.
    for (std::size_t column = 0; table.rowCount() > 0 && column < table.columns(0); ++column) {
        const std::wstring& name = table.at(0, column);
        for (std::size_t tag = 0; tag < kTagCount; ++tag) {
            if (name == kTagNames[tag]) tags[tag] = column;
        }
    }
    // Without both a name and an index column, the file is not a tagged list.
    if (!tags[NameTag] || !tags[IndexTag]) return ParseIllegalFormat;

    auto numbered = std::make_unique<NumberedGroups>();
    PersonFields fields;
    std::vector<std::int32_t> numbers;
    while ((status = reader.next(line)) != LineReader::Status::End) {
        ++lineNumber;
        if (status != LineReader::Status::Line) return lineFailure(status);

        table.parse(line);
        const Entry entry(table, tags);
        // The entry type is always taken from the second cell, whatever the header names there.
        const std::wstring_view type = entry.column(1);
        if (type == L"A") {
            readPersonFields(entry, fields);
            PersonInfo& added = parser.newPerson(lineNumber, fields.texts);
            const std::wstring_view groups = entry.text(GroupTag);
            if (!groups.empty()) {
                readNumberList(groups, L'/', numbers);
                numbered->rememberMember(&added, numbers);
            }
        } else if (type == L"G") {
            const std::wstring_view number = entry.text(IndexTag);
            // A group line without an index makes no group.
            if (number.empty()) continue;
            auto group = std::make_shared<GroupInfo>();
            group->index = lineNumber;
            group->setField(0, std::wstring(entry.text(NameTag)));
            group->setField(1, toHiragana(entry.text(PhoneticNameTag)));
            const std::wstring name = group->name();
            parser.addGroup(std::move(group));
            // A group whose name was already held was dropped; its number names the held one.
            if (const auto value = readNumber(number)) numbered->registerGroup(*value, parser.findGroup(name));
        }
    }
    // Links are made only after all lines, so a group line may come after the entries that name
    // its number.
    NumberedGroups::linkOrDefer(std::move(numbered), parser);
    return ParseOk;
}

}  // namespace tamsin
