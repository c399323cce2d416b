// zabtool import: parse a foreign file and merge it into a new book, as the editor's import does.
#include <iostream>
#include <map>

#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"
#include "import/import_result.h"
#include "import/parser_driver.h"
#include "import/vcard_parser.h"
#include "platform/utf16.h"

namespace cli {
namespace {

struct ImportArguments {
    int selector = 0;
    std::string formatName = "legacy";
    std::string source;
    std::string book;
    std::string intlPrefix;
};

int selectorOf(const std::string& format) {
    static const std::map<std::string, int> selectors = {{"legacy", 0}, {"tamsin", 1}, {"wrenlet", 2}, {"vcard", 3}};
    auto it = selectors.find(format);
    if (it == selectors.end()) throw UsageError("--format takes legacy, tamsin, wrenlet or vcard, not '" + format + "'");
    return it->second;
}

ImportArguments importArguments(const std::vector<std::string>& args) {
    ImportArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--format") {
            if (i + 1 >= args.size()) throw UsageError("--format needs a format name");
            parsed.formatName = args[++i];
            parsed.selector = selectorOf(parsed.formatName);
        } else if (arg.rfind("--format=", 0) == 0) {
            parsed.formatName = arg.substr(9);
            parsed.selector = selectorOf(parsed.formatName);
        } else if (arg == "--intl-prefix" || arg.rfind("--intl-prefix=", 0) == 0) {
            if (arg == "--intl-prefix" && i + 1 >= args.size()) throw UsageError("--intl-prefix needs digits");
            parsed.intlPrefix = arg == "--intl-prefix" ? args[++i] : arg.substr(14);
            if (parsed.intlPrefix.empty() || parsed.intlPrefix.find_first_not_of("0123456789") != std::string::npos)
                throw UsageError("--intl-prefix takes digits, not '" + parsed.intlPrefix + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) throw UsageError("import takes SOURCE and BOOK");
    if (!parsed.intlPrefix.empty() && parsed.selector != 3) throw UsageError("--intl-prefix goes with --format vcard");
    parsed.source = positional[0];
    parsed.book = positional[1];
    return parsed;
}

}  // namespace

int runImport(const Options& options, const std::vector<std::string>& args) {
    const ImportArguments parsed = importArguments(args);
    const std::wstring source = argumentText(parsed.source);
    const std::wstring target = bookPath(parsed.book);
    const Session session = startSession(options);

    ParserDriver driver(parsed.selector, session.lang.get());
    if (!driver.hasParser()) {
        std::cerr << "zabtool: the " << parsed.formatName << " format is not available yet\n";
        return kUsageError;
    }
    driver.parser()->setLanguage(session.language);
    if (auto* vcard = dynamic_cast<VCardParser*>(driver.parser()); vcard && !parsed.intlPrefix.empty()) {
        vcard->setInternationalPrefix(platform::fromUtf8(parsed.intlPrefix));
    }

    const int parsedCode = driver.parse(source);
    if (parsedCode != ParseOk) {
        std::cerr << "zabtool: " << parsed.source << ": " << platform::toUtf8(parseResultMessageKey(parsedCode))
                  << " (" << parsedCode << ")\n";
        return parsedCode;
    }

    // A new book replaces whatever the target held, as the editor's import does once its save
    // dialog has confirmed; nothing is written before the save.
    const auto book = makeBook(session, target);
    book->setName(session.lang->text(L"default_address_name"));

    for (const ImportError& error : driver.merge(*book, kMaxImportedDestinations, kMaxImportedGroups)) {
        std::cout << error.index << '\t' << error.code << '\t' << platform::toUtf8(importErrorMessageKey(error.code))
                  << '\n';
    }
    std::cout.flush();

    if (const int saved = book->save(); saved != 0) {
        std::cerr << saveFailureMessage(parsed.book, saved) << '\n';
        return 4;
    }
    return 0;
}

}  // namespace cli
