#pragma once
// MailCsvParser: the "mailcsv" format.
// Contacts exported by mail clients and spreadsheets as CSV with a header row (Outlook, Google
// Contacts, Thunderbird, generic sheets). The header decides each column's field; callers may
// override a column by its header name, or replace the whole mapping after reading (the editor's
// mapping dialog), and the records are rebuilt from the rows read.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/common/fax_number_normalize.h"
#include "formats/mailcsv/mailcsv_columns.h"
#include "formats/mailcsv/mailcsv_text.h"
#include "formats/parser.h"

class MailCsvParser : public Parser {
public:
    explicit MailCsvParser(const Lang* lang = nullptr);

    // Reads the file and hands its bytes to parseBytes.
    int parse(const std::wstring& path) override;
    // The whole reading of one file's bytes: a ParseResult code. 3 for a file without any text, 2
    // for undecodable bytes, an open quote at the end, or a header of which no column is known
    // (unless unknown headers are allowed).
    int parseBytes(std::string_view bytes) override;

    // Gives the column headed header (compared as the header table compares names) this field on
    // every later reading; the last setting for a header wins.
    void setHeaderField(const std::wstring& header, MailField field);
    // The headers given to setHeaderField that the last reading did not find.
    std::vector<std::wstring> unmatchedHeaders() const;
    // Lets a reading succeed when no column is known, so that a user can map them by hand.
    void allowUnknownHeaders(bool allow) { allowUnknownHeaders_ = allow; }
    // Replaces the fax-number rule the language chose.
    void setFaxNumberStyle(FaxNumberStyle style);

    // How many data rows dataRow keeps for a preview.
    static constexpr std::size_t kPreviewRows = 16;

    // The last reading: header cells, the field of each column, the number of data rows and the
    // first kPreviewRows of them.
    const std::vector<std::wstring>& headers() const { return headers_; }
    const std::vector<MailColumn>& columns() const { return columns_; }
    std::size_t dataRowCount() const { return dataRowCount_; }
    const std::vector<std::wstring>& dataRow(std::size_t n) const { return preview_.at(n); }

    // Rebuilds the records from the rows read with these column fields (one per header; missing
    // ones are ignored columns).
    void remap(std::vector<MailColumn> columns);

private:
    bool japaneseMode() const;
    void buildRecords();

    // Each data row in turn, with its line; false when the text does not read to its end.
    bool forEachDataRow(const std::function<void(std::span<const std::wstring>, std::int32_t)>& onRow) const;

    // The decoded file: records are read from it again whenever the mapping changes.
    std::wstring text_;
    wchar_t delimiter_ = L',';
    bool skipFirstRow_ = false;  // the "sep=" line
    std::vector<std::wstring> headers_;
    std::vector<std::vector<std::wstring>> preview_;
    std::size_t dataRowCount_ = 0;
    std::vector<MailColumn> columns_;
    struct HeaderField {
        std::wstring header;
        std::wstring folded;
        MailField field;
    };
    std::vector<HeaderField> headerFields_;
    std::vector<std::wstring> unmatched_;
    bool allowUnknownHeaders_ = false;
    bool faxStyleSet_ = false;
    FaxNumberStyle faxStyle_;
};
