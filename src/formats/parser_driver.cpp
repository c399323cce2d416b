/*
 * Wraps one parser for the commands. createParser picks it by format, and parse turns whatever it
 * answers or throws into a ParseResult code. merge and mergeInto hand its records to the book
 * merge, while collect and write carry an export out. Each entry point answers failure when no
 * parser is held.
 */
#include "formats/parser_driver.h"

#include <new>

#include "formats/merge/book_add.h"
#include "formats/merge/book_records.h"
#include "formats/legacy/legacy_reader.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "formats/tamsin/tamsin_reader.h"
#include "formats/vcard/vcard_reader.h"
#include "formats/wrenlet/wrenlet_reader.h"

std::unique_ptr<Parser> createParser(FormatKind kind, const Lang* lang) {
    switch (kind) {
    case FormatKind::Tamsin: return std::make_unique<TamsinVekParser>(lang);
    case FormatKind::Wrenlet: return std::make_unique<WrenletParser>(lang);
    case FormatKind::VCard: return std::make_unique<VCardParser>(lang);
    case FormatKind::MailCsv: return std::make_unique<MailCsvParser>(lang);
    case FormatKind::Legacy: break;
    }
    // The Legacy case breaks to here, so the legacy parser is also what any value outside the
    // listed cases gets.
    return std::make_unique<LegacyParser>(lang);
}

ParserDriver::ParserDriver(FormatKind kind, const Lang* lang) : parser_(createParser(kind, lang)) {}

ParserDriver::ParserDriver(int selector, const Lang* lang) : ParserDriver(formatKindOfSelector(selector), lang) {}

ParserDriver::ParserDriver(std::unique_ptr<Parser> parser) : parser_(std::move(parser)) {}

int ParserDriver::parse(const std::wstring& path) {
    if (!parser_) return ParseCannotOpen;
    int result = ParseCannotOpen;
    // Cleared first, so a flag from an earlier reading cannot make a later failure read as out of
    // memory.
    parser_->setRanOutOfMemory(false);
    try {
        result = parser_->parse(path);
    } catch (const std::bad_alloc&) {
        parser_->setRanOutOfMemory(true);
        result = ParseCannotOpen;
    } catch (...) {
        result = ParseCannotOpen;
    }
    // Any code outside the ParseResult range, a negative one for example, becomes 1, and the
    // records are then dropped.
    if (result < ParseOk || result > ParseEmptyFile) result = ParseCannotOpen;
    if (result == ParseCannotOpen) parser_->clearRecords();
    // The memory flag is kept only beside a result of 1, whatever the parser set during a reading
    // that otherwise succeeded.
    if (result != ParseCannotOpen) parser_->setRanOutOfMemory(false);
    // A file that reads well but describes nothing (a header row alone, cards without a name or
    // an address) would replace a book with an empty one: it is refused as an empty file is.
    if (result == ParseOk && !parser_->holdsRecords()) result = ParseEmptyFile;
    return result;
}

ImportErrors ParserDriver::merge(addressbook::Book& book, int maxPersons, int maxGroups) {
    if (!parser_) return {};
    return mergeRecords(*parser_, book, maxPersons, maxGroups);
}

ImportErrors ParserDriver::mergeInto(addressbook::Book& book, int maxPersons, int maxGroups) {
    if (!parser_) return {};
    return addRecords(*parser_, book, maxPersons, maxGroups);
}

int ParserDriver::collect(const addressbook::Book& book) {
    if (!parser_) return 2;
    int result = 2;
    try {
        parser_->clearRecords();
        collectRecords(book, *parser_);
        result = parser_->compose();
    } catch (...) {
        return 2;
    }
    // Compose results other than 0 and 1 become 2, as an exception from collecting or composing
    // does.
    return result == 0 || result == 1 ? result : 2;
}

bool ParserDriver::write(const std::wstring& path) {
    if (!parser_) return false;
    try {
        return parser_->write(path);
    } catch (...) {
        return false;
    }
}

std::wstring ParserDriver::parseFailureMessageKey(int result) const {
    if (result == ParseCannotOpen && parser_ && parser_->ranOutOfMemory()) return L"warning_import_out_of_memory";
    return parseResultMessageKey(result);
}
