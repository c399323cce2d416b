/*
 * Reads a header-mapped list from bytes. The first line must carry a supported version marker. The
 * next line that is neither empty nor starts with '#' is the header, and its cells map columns.
 * Each later line becomes a destination or a group according to its type cell. Entry gives access
 * to one parsed line through that column map, and readPersonFields turns it into the 14 field
 * texts of a destination. Group numbers and member lists are gathered in a NumberedGroups while
 * lines are read and are handed to linkOrDefer only after the last line, so a line may name a
 * group whose line comes later.
 */
#include "formats/wrenlet/wrenlet_reader.h"

#include <array>
#include <memory>
#include <string_view>

#include "formats/import_result.h"
#include "lang/kana_hiragana.h"
#include "formats/common/line_reader.h"
#include "formats/wrenlet/wrenlet_columns.h"
#include "formats/common/group_numbers.h"
#include "formats/common/numbers.h"

namespace {

const std::wstring kVersionMarker = L"#Format Version: ";


// The version text right after the marker must have four dot-separated parts, the first "4".
bool isSupportedVersion(const std::wstring& firstCell) {
    const auto at = firstCell.find(kVersionMarker);
    if (at == std::wstring::npos) return false;
    const auto parts = splitAt(std::wstring_view(firstCell).substr(at + kVersionMarker.size()), L'.');
    return parts.size() == 4 && parts[0] == L"4";
}

// One entry line, its cells found through the header's column map and read in place, as the
// base cell operation reads them.
class Entry {
public:
    Entry(const Csv::table_t& table, const wrenlet::ColumnMap& columns) : table_(table), columns_(columns) {}

    bool has(wrenlet::Column column) const { return columns_[column].has_value(); }
    // A column the header does not name, or the line does not reach, reads as empty.
    const std::wstring& text(wrenlet::Column column) const {
        // Static, so the returned reference stays valid after the call; the check below also
        // covers a line that parsed to no row.
        static const std::wstring empty;
        if (!has(column) || table_.rowCount() == 0 || *columns_[column] >= table_.columns(0)) return empty;
        return table_.at(0, *columns_[column]);
    }

private:
    const Csv::table_t& table_;
    const wrenlet::ColumnMap& columns_;
};

// The fields of the destination an entry line describes.
struct PersonFields {
    std::array<std::wstring_view, PersonInfo::kFieldCount> texts;
    // Texts the views of texts point into.
    std::wstring reading;  // the phonetic name in hiragana
    // Kept here rather than locally because slots 7 and 11 view into it and must stay valid after
    // readPersonFields returns.
    wrenlet::LineTypeCode lineType;
};

// Fills field slots by column, leaving slots of absent columns empty; the views point into the
// entry's table cells, so the caller must use fields before the table parses another line.
void readPersonFields(const Entry& entry, PersonFields& fields) {
    using namespace wrenlet;
    auto& texts = fields.texts;
    texts = {};
    texts[0] = entry.text(Name);
    if (entry.has(PhoneticName)) {
        fields.reading = toHiragana(entry.text(PhoneticName));
        texts[1] = fields.reading;
    }

    bool ipFax = false;
    // Read before the destination, since its code decides whether the destination lands in the IP
    // fax slot 10 or the fax slot 6.
    if (entry.has(FaxLineType)) {
        const LineTypeCode& code = fields.lineType = lineTypeCode(entry.text(FaxLineType));
        if (code.lineType) texts[7] = *code.lineType;
        texts[11] = code.protocol;
        ipFax = code.ipFax;
    }
    if (entry.has(FaxDestination)) texts[ipFax ? 10 : 6] = entry.text(FaxDestination);

    // An IfaxEnable of 0 takes the mail address and direct SMTP cells, and 1 takes the internet
    // fax ones; any other value leaves slot 8 empty, while slot 9 still becomes "on" because smtp
    // stays empty.
    if (entry.has(IfaxEnable)) {
        const std::wstring& enable = entry.text(IfaxEnable);
        std::wstring_view smtp;
        if (enable == L"0") {
            texts[8] = entry.text(EmailAddress);
            smtp = entry.text(DirectSmtp);
        } else if (enable == L"1") {
            texts[8] = entry.text(IfaxAddress);
            smtp = entry.text(IfaxDirectSmtp);
        }
        if (smtp.empty() || smtp == L"0") texts[9] = L"on";
        else if (smtp == L"1") texts[9] = L"off";
    }

    // With the column present, an empty number turns slot 13 "off", and a number fills slot 12 and
    // turns it "on".
    if (entry.has(RegistrationNo)) {
        const std::wstring& device = entry.text(RegistrationNo);
        if (device.empty()) {
            texts[13] = L"off";
        } else {
            texts[12] = device;
            texts[13] = L"on";
        }
    }
}

}  // namespace

int WrenletParser::parseBytes(std::string_view bytes) {
    return readGuarded([&] { return read(bytes); });
}

int WrenletParser::read(std::string_view bytes) {
    using namespace wrenlet;
    LineReader reader = lineReader(bytes);
    std::wstring line;
    auto status = reader.next(line);
    // An input with no line at all is reported as empty, not as malformed.
    if (status == LineReader::Status::End) return ParseEmptyFile;
    if (status != LineReader::Status::Line) return lineFailure(status);

    Csv::table_t table;
    table.parse(line);
    if (!isSupportedVersion(table.at(0, 0))) return ParseIllegalFormat;

    std::int32_t lineNumber = 1;
    if (const int failed = readHeaderLine(reader, line, lineNumber)) return failed;

    table.parse(line);
    const ColumnMap columns = mapHeader(table);
    if (!hasRequiredColumns(columns)) return ParseIllegalFormat;

    auto numbered = std::make_unique<NumberedGroups>();
    PersonFields fields;
    std::vector<std::int32_t> numbers;
    while ((status = reader.next(line)) != LineReader::Status::End) {
        ++lineNumber;
        if (status != LineReader::Status::Line) return lineFailure(status);

        table.parse(line);
        const Entry entry(table, columns);
        // Lines whose type is neither U nor G are passed over but still counted.
        const std::wstring& type = entry.text(EntryType);
        if (type == L"U") {
            readPersonFields(entry, fields);
            PersonInfo& added = newPerson(lineNumber, fields.texts);
            if (entry.has(Groups)) {
                readNumberList(entry.text(Groups), L',', numbers);
                numbered->rememberMember(&added, numbers);
            }
        } else if (type == L"G") {
            auto group = std::make_shared<GroupInfo>();
            group->index = lineNumber;
            group->setField(0, entry.text(Name));
            if (entry.has(PhoneticName)) group->setField(1, toHiragana(entry.text(PhoneticName)));
            // Taken before the group is moved into addGroup, to look up the group actually held
            // under this name.
            const std::wstring name = group->name();
            addGroup(std::move(group));
            const std::wstring& number = entry.text(IndexNumber);
            if (number.empty()) continue;
            // A group whose name was already held was dropped; its number names the held one.
            if (const auto value = readNumber(number)) {
                numbered->registerGroup(*value, findGroup(name), readNumberList(entry.text(Groups), L','));
            }
        }
    }

    NumberedGroups::linkOrDefer(std::move(numbered), *this);
    return ParseOk;
}
