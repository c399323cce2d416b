/*
 * Loads a whole mail CSV file into a table and turns its rows into destinations and groups.
 * parseBytes decodes the bytes and picks the delimiter the text declares, or else one detected
 * from it. It maps each header to a field, lets fields set through setHeaderField override that by
 * folded header name, and records set names that no header matched. remap stores the column
 * mapping and rebuilds every record from the table, so a caller can change the mapping without
 * reading the file again. buildRecords applies the fax number style set through setFaxNumberStyle,
 * or else the language default.
 */
#include "import/mail_csv_parser.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "import/import_result.h"
#include "import/mail_csv_records.h"

namespace {

bool isBlank(const std::vector<std::wstring>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::wstring& cell) {
        return std::all_of(cell.begin(), cell.end(), [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
    });
}

}  // namespace

MailCsvParser::MailCsvParser(const Lang* lang) : Parser(lang) {}

int MailCsvParser::parse(const std::wstring& path) {
    return readGuarded([&]() -> int {
        const std::filesystem::path file(path);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) return ParseCannotOpen;
        std::ifstream in(file, std::ios::binary);
        if (!in) return ParseCannotOpen;
        // Reads the whole file at once; a read error after opening is still reported as a file
        // that cannot be opened.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return ParseCannotOpen;
        return parseBytes(bytes);
    });
}

int MailCsvParser::parseBytes(std::string_view bytes) {
    // State from any earlier parse is dropped before decoding, so a failure leaves no old records
    // behind.
    clearRecords();
    table_ = {};
    headers_.clear();
    columns_.clear();
    unmatched_.clear();
    return readGuarded([&]() -> int {
        const std::optional<std::wstring> text = decodeMailCsvBytes(bytes, inputCodePage());
        if (!text) return ParseIllegalFormat;
        const std::optional<wchar_t> declared = declaredDelimiter(*text);
        if (!readMailCsvTable(*text, declared.value_or(detectDelimiter(*text)), table_)) return ParseIllegalFormat;
        // The first row is the delimiter declaration, not the header; removing it from both
        // vectors keeps rows and their source line numbers aligned.
        if (declared && !table_.rows.empty()) {
            table_.rows.erase(table_.rows.begin());
            table_.lines.erase(table_.lines.begin());
        }
        if (table_.rows.empty()) return ParseEmptyFile;

        headers_ = table_.rows.front();
        std::vector<MailColumn> columns;
        columns.reserve(headers_.size());
        for (const std::wstring& header : headers_) columns.push_back(recogniseColumn(header));
        std::vector<std::wstring> folded;
        folded.reserve(headers_.size());
        for (const std::wstring& header : headers_) folded.push_back(foldedHeader(header));
        for (const HeaderField& given : headerFields_) {
            bool found = false;
            for (std::size_t c = 0; c < headers_.size(); ++c) {
                if (folded[c] != given.folded) continue;
                // Every column whose folded header equals the set one takes the set field, keeping
                // its recognised slot.
                columns[c] = {given.field, columns[c].slot};
                found = true;
            }
            if (!found) unmatched_.push_back(given.header);
        }
        const bool anyKnown = std::any_of(columns.begin(), columns.end(),
                                          [](const MailColumn& column) { return column.field != MailField::Ignore; });
        // Without any known column the file is rejected, unless unknown headers are allowed.
        if (!anyKnown && !allowUnknownHeaders_) return ParseIllegalFormat;
        remap(std::move(columns));
        return ParseOk;
    });
}

void MailCsvParser::setHeaderField(const std::wstring& header, MailField field) {
    std::wstring folded = foldedHeader(header);
    // A later setting for the same folded header replaces the earlier one; it takes effect at the
    // next parse.
    std::erase_if(headerFields_, [&folded](const HeaderField& entry) { return entry.folded == folded; });
    headerFields_.push_back({header, std::move(folded), field});
}

std::vector<std::wstring> MailCsvParser::unmatchedHeaders() const { return unmatched_; }

void MailCsvParser::setFaxNumberStyle(FaxNumberStyle style) {
    // Applies from the next record rebuild, by parse or by remap.
    faxStyle_ = std::move(style);
    faxStyleSet_ = true;
}

void MailCsvParser::remap(std::vector<MailColumn> columns) {
    // Pads or trims the mapping to one entry per header.
    columns.resize(headers_.size());
    columns_ = std::move(columns);
    clearRecords();
    buildRecords();
}

bool MailCsvParser::japaneseMode() const { return language() == L"japanese"; }

void MailCsvParser::buildRecords() {
    MailRowRules rules;
    rules.japaneseMode = japaneseMode();
    rules.faxStyle = faxStyleSet_ ? faxStyle_ : defaultFaxNumberStyle(rules.japaneseMode);

    // Row 0 is the header; rows whose cells are all whitespace or empty are skipped.
    for (std::size_t r = 1; r < table_.rows.size(); ++r) {
        const std::vector<std::wstring>& cells = table_.rows[r];
        if (isBlank(cells)) continue;
        MailRow row = mailRowOf(cells, columns_, rules);
        auto person = std::make_shared<PersonInfo>(std::move(row.person));
        person->index = table_.lines[r];
        // Added even when neither fax nor mail is set, but such a destination joins no group.
        addPerson(person);

        // Members join with the fax number, or with the mail address when there is no fax.
        const bool hasFax = !person->field(6).empty();
        if (!hasFax && person->field(8).empty()) continue;
        const MembershipKind kind = hasFax ? MembershipKind::fax : MembershipKind::mail;
        for (std::wstring& name : row.groups) {
            GroupInfo* group = findGroup(name);
            // A group is created on the first row that names it and carries that row's line
            // number.
            if (!group) {
                auto created = std::make_shared<GroupInfo>();
                created->index = person->index;
                created->setField(0, name);
                group = created.get();
                addGroup(std::move(created));
            }
            linkBoth(kind, *person, *group);
        }
    }
}
