// zabtool import: parse a foreign file and merge it into a new book, as the editor's import does.
#include <iostream>
#include <optional>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"
#include "formats/format_kind.h"
#include "formats/import_result.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "formats/parser_driver.h"
#include "formats/vcard/vcard_reader.h"
#include "platform/utf16.h"

namespace cli {
namespace {

// The import command line once parsed: the format with the name used in messages, the two
// positionals, and the options that only some formats accept.
struct ImportArguments {
    FormatKind format = FormatKind::Legacy;
    std::string formatName = "legacy";
    std::string source;
    std::string book;
    // Digits only; allowed only with the vcard format.
    std::string intlPrefix;
    std::vector<std::pair<std::wstring, MailField>> columnFields;  // --map, in the order given
    // Set by --into: merge into the existing book instead of replacing it.
    bool into = false;
};

FormatKind formatOf(const std::string& name) {
    const std::optional<FormatKind> kind = formatKindNamed(name);
    if (!kind) throw UsageError("--format takes legacy, tamsin, wrenlet, vcard or mailcsv (csv), not '" + name + "'");
    return *kind;
}

// "HEADER=KEY": the header may itself hold '=', the key never does.
std::pair<std::wstring, MailField> columnField(const std::string& text) {
    // The last '=' splits, so "A=B=0" maps header "A=B" to key 0; a leading '=' leaves no header
    // and is refused.
    const auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0) throw UsageError("--map takes HEADER=KEY, not '" + text + "'");
    const std::optional<MailField> field = fieldOfMapKey(text.substr(equals + 1));
    if (!field) throw UsageError("--map KEY is 0-4, 100, 200, group or ignore, not '" + text.substr(equals + 1) + "'");
    return {argumentText(text.substr(0, equals)), *field};
}

// Options may stand anywhere among the positionals; a repeated --format or --intl-prefix keeps the
// last one, while every --map adds a mapping.
ImportArguments importArguments(const std::vector<std::string>& args) {
    ImportArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--format") {
            if (i + 1 >= args.size()) throw UsageError("--format needs a format name");
            parsed.formatName = args[++i];
            parsed.format = formatOf(parsed.formatName);
        } else if (arg.rfind("--format=", 0) == 0) {
            parsed.formatName = arg.substr(9);
            parsed.format = formatOf(parsed.formatName);
        } else if (arg == "--intl-prefix" || arg.rfind("--intl-prefix=", 0) == 0) {
            if (arg == "--intl-prefix" && i + 1 >= args.size()) throw UsageError("--intl-prefix needs digits");
            // 14 is the length of "--intl-prefix=", so the digits follow it.
            parsed.intlPrefix = arg == "--intl-prefix" ? args[++i] : arg.substr(14);
            // An empty prefix, as from "--intl-prefix=", is refused along with any non-digit.
            if (parsed.intlPrefix.empty() || parsed.intlPrefix.find_first_not_of("0123456789") != std::string::npos)
                throw UsageError("--intl-prefix takes digits, not '" + parsed.intlPrefix + "'");
        } else if (arg == "--map") {
            if (i + 1 >= args.size()) throw UsageError("--map needs HEADER=KEY");
            parsed.columnFields.push_back(columnField(args[++i]));
        } else if (arg.rfind("--map=", 0) == 0) {
            parsed.columnFields.push_back(columnField(arg.substr(6)));
        } else if (arg == "--into") {
            parsed.into = true;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) throw UsageError("import takes SOURCE and BOOK");
    // These checks run after the loop, so "--map X=0 --format mailcsv" is accepted in either
    // order.
    if (!parsed.intlPrefix.empty() && parsed.format != FormatKind::VCard) throw UsageError("--intl-prefix goes with --format vcard");
    if (!parsed.columnFields.empty() && parsed.format != FormatKind::MailCsv) throw UsageError("--map needs --format mailcsv");
    parsed.source = positional[0];
    parsed.book = positional[1];
    return parsed;
}

// Each error is one stdout line: record index, code and message key, separated by tabs.
void printErrors(const ImportErrors& errors) {
    for (const ImportError& error : errors) {
        std::cout << error.index << '\t' << error.code << '\t' << platform::toUtf8(importErrorMessageKey(error.code))
                  << '\n';
    }
    // Flushed so the error lines are out before any later stderr message from the save.
    std::cout.flush();
}

// --into: the records join the book as it is on disk, under one hold of its lock from load to save;
// nothing is written when it cannot be loaded.
int importInto(const Options& options, const Session& session, ParserDriver& driver, const ImportArguments& parsed) {
    const std::wstring path = bookPath(parsed.book);
    const auto book = makeBookToLoad(session, path);
    addressbook::file::BookFileSession file(path);
    addressbook::file::LoadReport report;
    const int loaded = file.load(*book, report);
    reportRollback(parsed.book, report);
    if (loaded != 0) {
        std::cerr << loadFailureMessage(parsed.book, loaded, file.lockProblem()) << '\n';
        return 5;
    }
    if (refuseLeftOut(options, parsed.book, report, "saving would remove them from the file")) return kLeftOutStatus;
    // The errors are printed before the save and stay printed even if it then fails.
    printErrors(driver.mergeInto(*book, kMaxImportedDestinations, kMaxImportedGroups));
    if (const int saved = file.save(*book); saved != 0) {
        std::cerr << saveFailureMessage(parsed.book, saved) << '\n';
        return 4;
    }
    return 0;
}

}  // namespace

// Exit statuses: kUsageError when the format has no parser, the parse code when parsing fails, 4
// when the save fails, importInto's statuses with --into, else 0.
int runImport(const Options& options, const std::vector<std::string>& args) {
    const ImportArguments parsed = importArguments(args);
    const std::wstring source = argumentText(parsed.source);
    const std::wstring target = bookPath(parsed.book);
    const Session session = startSession(options);

    ParserDriver driver(parsed.format, session.lang.get());
    if (!driver.hasParser()) {
        std::cerr << "zabtool: the " << parsed.formatName << " format is not available yet\n";
        return kUsageError;
    }
    // The language is set before any format-specific settings and before the parse.
    driver.parser()->setLanguage(session.language);
    // The international prefix reaches only a vcard parser; importArguments already refuses it
    // with other formats.
    if (auto* vcard = dynamic_cast<VCardParser*>(driver.parser()); vcard && !parsed.intlPrefix.empty()) {
        vcard->setInternationalPrefix(platform::fromUtf8(parsed.intlPrefix));
    }
    // Kept past the parse to report the headers that --map named but the file lacked.
    auto* mailCsv = dynamic_cast<MailCsvParser*>(driver.parser());
    if (mailCsv) {
        // Mappings go in the order given, before parsing, so a later mapping of one header is
        // applied after an earlier one.
        for (const auto& [header, field] : parsed.columnFields) mailCsv->setHeaderField(header, field);
    }

    const int parsedCode = driver.parse(source);
    // A parse failure returns its own code as the exit status, and nothing is written.
    if (parsedCode != ParseOk) {
        std::cerr << "zabtool: " << parsed.source << ": " << platform::toUtf8(driver.parseFailureMessageKey(parsedCode))
                  << " (" << parsedCode << ")\n";
        return parsedCode;
    }
    if (mailCsv) {
        // Unmatched headers only warn; the import still goes on.
        for (const std::wstring& header : mailCsv->unmatchedHeaders())
            std::cerr << "zabtool: " << parsed.source << ": no column " << platform::toUtf8(header) << " to map\n";
    }
    if (parsed.into) return importInto(options, session, driver, parsed);

    // A new book replaces whatever the target held, as the editor's import does once its save
    // dialog has confirmed; nothing is written before the save.
    const auto book = makeBook(session, target);
    // The new book's name is the language's default address book name, not the file name.
    book->setName(session.lang->text(L"default_address_name"));

    printErrors(driver.merge(*book, kMaxImportedDestinations, kMaxImportedGroups));

    // Saved through the book itself, without a BookFileSession, so no lock is held around this
    // save.
    if (const int saved = book->save(); saved != 0) {
        std::cerr << saveFailureMessage(parsed.book, saved) << '\n';
        return 4;
    }
    return 0;
}

}  // namespace cli
