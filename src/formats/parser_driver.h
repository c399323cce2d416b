#pragma once
// What the import and export commands use: a parser chosen by format selector, the merge of its
// records into a new book, and the collection of a book's records for the export.
#include <memory>
#include <string>

#include "formats/format_kind.h"
#include "formats/import_result.h"
#include "formats/parser.h"

namespace addressbook {
class Book;
}

// The parser of a format. Null for a format this build cannot read; callers check.
std::unique_ptr<Parser> createParser(FormatKind kind, const Lang* lang);

class ParserDriver {
public:
    ParserDriver(FormatKind kind, const Lang* lang);
    // The fax driver's selector: 0 (and any unknown value) the legacy CSV, 1 to 4 as FormatKind.
    ParserDriver(int selector, const Lang* lang);
    explicit ParserDriver(std::unique_ptr<Parser> parser);

    bool hasParser() const { return parser_ != nullptr; }
    Parser* parser() const { return parser_.get(); }

    // A ParseResult code; anything else the parser answers, or throws, is 1 and leaves no records.
    // A file without any record is 3, whatever its format.
    int parse(const std::wstring& path);
    // The catalogue key of the message for a parse result: that of the code, or, for a reading
    // that ran out of memory, "warning_import_out_of_memory".
    std::wstring parseFailureMessageKey(int result) const;
    // Turns the parsed records into destinations and groups of book, at most maxPersons and
    // maxGroups of them; every refusal is an error record, in the order found.
    ImportErrors merge(addressbook::Book& book, int maxPersons = kMaxImportedDestinations,
                       int maxGroups = kMaxImportedGroups);
    // The same into a book that may hold entries already: they stay as they are, records equal to
    // one of its destinations are reported, and the limits count what the book holds.
    ImportErrors mergeInto(addressbook::Book& book, int maxPersons = kMaxImportedDestinations,
                           int maxGroups = kMaxImportedGroups);
    // Fills the parser with the book's records and composes: 0 done, 1 commas removed, 2 failed.
    int collect(const addressbook::Book& book);
    bool write(const std::wstring& path);

private:
    std::unique_ptr<Parser> parser_;
};
