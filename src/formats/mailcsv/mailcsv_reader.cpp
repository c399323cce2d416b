#include "formats/mailcsv/mailcsv_reader.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/import_result.h"
#include "formats/mailcsv/mailcsv_records.h"
#include "platform/utf16.h"

namespace {

// True when every cell holds only whitespace. A row with no cells counts as blank too, since
// all_of is true over an empty range.
bool isBlank(std::span<const std::wstring> cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::wstring& cell) {
        return std::all_of(cell.begin(), cell.end(), [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
    });
}

}  // namespace

MailCsvParser::MailCsvParser(const Lang* lang) : Parser(lang) {}

int MailCsvParser::parse(const std::wstring& path) {
    return readGuarded([&]() -> int {
        // Paths are UTF-8 on disk whatever the locale, as the other readers open them.
        const std::filesystem::path file(platform::toUtf8(path));
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) return ParseCannotOpen;
        std::ifstream in(file, std::ios::binary);
        if (!in) return ParseCannotOpen;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return ParseCannotOpen;
        return parseBytes(bytes);
    });
}

// Every result of the last reading is reset first, so a failed reading leaves no records from an
// earlier one. The setHeaderField overrides and the allow-unknown flag are kept across readings.
int MailCsvParser::parseBytes(std::string_view bytes) {
    clearRecords();
    text_.clear();
    headers_.clear();
    columns_.clear();
    preview_.clear();
    dataRowCount_ = 0;
    unmatched_.clear();
    const int result = readGuarded([&]() -> int {
        std::optional<std::wstring> text = decodeMailCsvBytes(bytes, inputCodePage());
        if (!text) return ParseIllegalFormat;
        text_ = std::move(*text);
        const std::optional<wchar_t> declared = declaredDelimiter(text_);
        delimiter_ = declared.value_or(detectDelimiter(text_));
        skipFirstRow_ = declared.has_value();

        // The first reading only takes the header and the preview, and makes sure the quoting ends.
        bool header = true;
        const bool complete = forEachDataRow([&](std::span<const std::wstring> cells, std::int32_t line) {
            if (line == 0) {
                headers_.assign(cells.begin(), cells.end());
                header = false;
                return;
            }
            if (preview_.size() < kPreviewRows) preview_.emplace_back(cells.begin(), cells.end());
            ++dataRowCount_;
        });
        if (!complete) return ParseIllegalFormat;
        if (header) return ParseEmptyFile;

        std::vector<MailColumn> columns;
        columns.reserve(headers_.size());
        for (const std::wstring& name : headers_) columns.push_back(recogniseColumn(name));
        std::vector<std::wstring> folded;
        folded.reserve(headers_.size());
        for (const std::wstring& name : headers_) folded.push_back(foldedHeader(name));
        // An override replaces the field of every column whose folded header equals its own, but
        // keeps the slot the header table found, so a numbered header mapped by hand still pairs
        // by its number. An override matching no column is reported through unmatchedHeaders.
        for (const HeaderField& given : headerFields_) {
            bool found = false;
            for (std::size_t c = 0; c < headers_.size(); ++c) {
                if (folded[c] != given.folded) continue;
                columns[c] = {given.field, columns[c].slot};
                found = true;
            }
            if (!found) unmatched_.push_back(given.header);
        }
        const bool anyKnown = std::any_of(columns.begin(), columns.end(),
                                          [](const MailColumn& column) { return column.field != MailField::Ignore; });
        // With no known column the reading fails, unless allowUnknownHeaders was set so that every
        // column starts as Ignore and can be remapped.
        if (!anyKnown && !allowUnknownHeaders_) return ParseIllegalFormat;
        remap(std::move(columns));
        return ParseOk;
    });
    // A failed reading drops the text and what was read from it, so remap and the accessors see
    // nothing half-read. unmatched_ stays for the caller.
    if (result != ParseOk) {
        text_.clear();
        headers_.clear();
        columns_.clear();
        preview_.clear();
        dataRowCount_ = 0;
    }
    return result;
}

bool MailCsvParser::forEachDataRow(const std::function<void(std::span<const std::wstring>, std::int32_t)>& onRow) const {
    // The header row is handed over with line 0.
    bool skip = skipFirstRow_;
    bool header = true;
    // skip drops exactly one row, the "sep=" line, before the header. Data rows keep the line
    // numbers forEachMailCsvRow gives, which become each person's index.
    return forEachMailCsvRow(text_, delimiter_, [&](std::span<const std::wstring> cells, std::int32_t line) {
        if (skip) {
            skip = false;
        } else if (header) {
            header = false;
            onRow(cells, 0);
        } else {
            onRow(cells, line);
        }
    });
}

void MailCsvParser::setHeaderField(const std::wstring& header, MailField field) {
    std::wstring folded = foldedHeader(header);
    std::erase_if(headerFields_, [&folded](const HeaderField& entry) { return entry.folded == folded; });
    headerFields_.push_back({header, std::move(folded), field});
}

std::vector<std::wstring> MailCsvParser::unmatchedHeaders() const { return unmatched_; }

void MailCsvParser::setFaxNumberStyle(FaxNumberStyle style) {
    faxStyle_ = std::move(style);
    faxStyleSet_ = true;
}

// Extra fields are cut off and missing ones padded as Ignore, so columns_ has one entry per
// header. The records are then cleared and rebuilt from text_.
void MailCsvParser::remap(std::vector<MailColumn> columns) {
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

    forEachDataRow([&](std::span<const std::wstring> cells, std::int32_t line) {
        // The header and rows of only whitespace make no person. Every other row makes one, even
        // when it has neither fax nor mail.
        if (line == 0 || isBlank(cells)) return;
        MailRow row = mailRowOf(cells, columns_, rules);
        auto person = std::make_shared<PersonInfo>(std::move(row.person));
        person->index = line;
        addPerson(person);
        if (row.faxExtensionDropped) addNotice(line, ImportErrorCode::FaxExtensionDropped);

        // Members join with the fax number, or with the mail address when there is no fax.
        const bool hasFax = !person->field(6).empty();
        if (!hasFax && person->field(8).empty()) return;
        const MembershipKind kind = hasFax ? MembershipKind::fax : MembershipKind::mail;
        for (std::wstring& name : row.groups) {
            GroupInfo* group = findGroup(name);
            // A group is created the first time its name is met and is indexed by the line of that
            // first member, so later rows naming it link to the same group.
            if (!group) {
                auto created = std::make_shared<GroupInfo>();
                created->index = person->index;
                created->setField(0, std::move(name));
                group = created.get();
                addGroup(std::move(created));
            }
            linkBoth(kind, *person, *group);
        }
    });
}
