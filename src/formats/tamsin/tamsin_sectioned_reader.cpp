/*
 * Reads versions 1 and 2 of the sectioned list line by line. A first cell starting with '#'
 * switches the current section, and every other line is read as that section says. Group lines add
 * named groups and register their numbers. Address and short-number lines add destinations and
 * remember the group numbers they list. Numbers become memberships only after the last line, so a
 * group may be listed after its members.
 */
#include "formats/tamsin/tamsin_sectioned_reader.h"

#include <memory>

#include "formats/import_result.h"
#include "formats/common/group_numbers.h"
#include "formats/common/numbers.h"
#include "lang/lang.h"

namespace tamsin {

namespace {

enum class Section { Ignored, Address, Group, ShortNumber };

Section sectionOf(const std::wstring& marker, const SectionMarkers& markers) {
    // The first text found decides; find() reports an empty text as found at once.
    if (marker.find(markers.address) != std::wstring::npos) return Section::Address;
    // Order matters: a marker holding both the address and the group text opens an address
    // section.
    if (marker.find(markers.group) != std::wstring::npos) return Section::Group;
    if (marker.find(markers.shortNumber) != std::wstring::npos) return Section::ShortNumber;
    return Section::Ignored;  // keypad dials, department codes and anything unknown
}

std::size_t minimumCells(Section section, int version) {
    // Address lines need 6 cells in version 1 and 9 in version 2; short-number lines need 8 and 6.
    // Group lines are never checked.
    if (section == Section::Address) return version == 1 ? 6 : 9;
    return version == 1 ? 8 : 6;
}

bool isSkippedEntryCode(const std::wstring& code) {
    // Lines with these entry codes are read but make no destination.
    return code == L"3" || code == L"10" || code == L"11" || code == L"12";
}

std::wstring lineTypeOfEntryCode(const std::wstring& code) {
    if (code == L"1") return L"g4";
    if (code == L"2" || code == L"8" || code == L"9" || code == L"13") return L"g3in";
    if (code == L"4") return L"g3_2";
    if (code == L"5" || code == L"6") return L"ig3";
    // Any other code, the empty one included, reads as g3.
    return L"g3";
}

// The hiragana that heads a kana row, the furigana version 2 stores as one digit.
std::wstring kanaOfRowDigit(const std::wstring& digit) {
    static const wchar_t* const kRows[] = {L"あ", L"か", L"さ", L"た", L"な", L"は", L"ま", L"や", L"ら"};
    if (digit.size() != 1) return {};
    // The digit picks its row in order: '1' gives あ and '9' gives ら.
    if (digit[0] >= L'1' && digit[0] <= L'9') return kRows[digit[0] - L'1'];
    if (digit[0] == L'A') return L"わ";
    return {};
}

class SectionedReader {
public:
    SectionedReader(Parser& parser, int version)
        : parser_(parser), version_(version), numbered_(std::make_unique<NumberedGroups>()) {
        numbered_->setKind(MembershipKind::fax);
    }

    // One data line of the current section; a ParseResult code.
    int readLine(Section section, const Csv::table_t& table, std::int32_t lineNumber) {
        if (section == Section::Group) {
            readGroup(table, lineNumber);
            return ParseOk;
        }
        if (section == Section::Ignored) return ParseOk;
        // Checked before any cell is read, so a short line ends the whole reading as
        // ParseIllegalFormat rather than adding a partial destination.
        if (table.columns(0) < minimumCells(section, version_)) return ParseIllegalFormat;
        const std::wstring code = parser_.cell(table, 0, 2);
        if (!isSkippedEntryCode(code)) readDestination(section, table, lineNumber, code);
        return ParseOk;
    }

    void linkMembers() { NumberedGroups::linkOrDefer(std::move(numbered_), parser_); }

private:
    void readGroup(const Csv::table_t& table, std::int32_t lineNumber) {
        const std::wstring number = parser_.cell(table, 0, 0);
        // A group line without a number makes no group. One whose number does not read as a number
        // is still added, but no member can reach it.
        if (number.empty()) return;
        auto group = std::make_shared<GroupInfo>();
        group->index = lineNumber;
        group->setField(0, parser_.cell(table, 0, 1));
        const std::wstring name = group->name();
        parser_.addGroup(std::move(group));
        // A group whose name was already held was dropped; its number names the held one.
        if (const auto value = readNumber(number)) numbered_->registerGroup(*value, parser_.findGroup(name));
    }

    void readDestination(Section section, const Csv::table_t& table, std::int32_t lineNumber,
                         const std::wstring& code) {
        // texts_ is reused for every line; clearing it keeps the fields of the previous
        // destination from carrying over.
        texts_.clear();
        auto& field = texts_.values;
        field[7] = lineTypeOfEntryCode(code);
        field[6] = parser_.cell(table, 0, 1);
        field[0] = parser_.cell(table, 0, 4);
        if (version_ == 1 && section == Section::ShortNumber) {
            field[1] = parser_.cell(table, 0, 7);
        } else if (version_ == 2 && section == Section::Address) {
            std::wstring digit = parser_.cell(table, 0, 7);
            // Version 2 stores the row digit in cell 7, or in cell 8 when 7 is empty. An unknown
            // digit leaves the reading empty.
            if (digit.empty()) digit = parser_.cell(table, 0, 8);
            field[1] = kanaOfRowDigit(digit);
        }
        field[11] = L"h323";
        field[9] = L"off";
        field[13] = L"off";
        PersonInfo& added = parser_.newPerson(lineNumber, texts_.views());

        const std::wstring groups = parser_.cell(table, 0, 5);
        if (!groups.empty()) {
            // The numbers are split at '/' into numbers_, reused between lines. The added record's
            // address stays valid because newPerson never moves it.
            readNumberList(groups, L'/', numbers_);
            numbered_->rememberMember(&added, numbers_);
        }
    }

    Parser& parser_;
    int version_;
    std::unique_ptr<NumberedGroups> numbered_;
    PersonTexts texts_;
    std::vector<std::int32_t> numbers_;
};

}  // namespace

SectionMarkers SectionMarkers::fromCatalogue(const Lang* lang) {
    if (!lang) return {};
    return {lang->text(L"tamsin_key_address"), lang->text(L"tamsin_key_group"), lang->text(L"tamsin_key_shortno"),
            lang->text(L"tamsin_key_tenkey"), lang->text(L"tamsin_key_deptcode")};
}

int readSectionedList(Parser& parser, LineReader& reader, const SectionMarkers& markers, int version) {
    SectionedReader sectioned(parser, version);
    Section section = Section::Ignored;  // lines before the first marker are ignored
    Csv::table_t table;
    std::wstring line;
    for (std::int32_t lineNumber = 2;; ++lineNumber) {
        const auto status = reader.next(line);
        if (status == LineReader::Status::End) break;
        if (status != LineReader::Status::Line) return lineFailure(status);

        table.parse(line);
        const std::wstring first = parser.cell(table, 0, 0);
        // The cell comes through parser.cell, so surrounding brackets are already gone when '#' is
        // looked for.
        if (!first.empty() && first.front() == L'#') {
            section = sectionOf(first, markers);
            continue;
        }
        // Lines of one cell or fewer carry no entry and are skipped in any section.
        if (table.columns(0) <= 1) continue;  // throws for a line without any row
        // Any failure returns at once, leaving the remembered memberships unmade.
        if (const int result = sectioned.readLine(section, table, lineNumber); result != ParseOk) return result;
    }
    sectioned.linkMembers();
    return ParseOk;
}

}  // namespace tamsin
