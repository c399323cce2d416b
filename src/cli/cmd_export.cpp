// zabtool export: write a book as legacy CSV or as vCard, as the editor's export does.
#include <iostream>
#include <optional>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"
#include "formats/format_kind.h"
#include "formats/parser_driver.h"

namespace cli {

int runExport(const Options& options, const std::vector<std::string>& args) {
    // Legacy unless --format is given; with several, the last one wins.
    FormatKind kind = FormatKind::Legacy;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string format;
        if (args[i] == "--format") {
            if (i + 1 >= args.size()) throw UsageError("--format needs a format name");
            format = args[++i];
        } else if (args[i].rfind("--format=", 0) == 0) {
            format = args[i].substr(9);
        } else {
            positional.push_back(args[i]);
            continue;
        }
        const std::optional<FormatKind> named = formatKindNamed(format);
        // An unknown name gives an empty optional, which equals neither kind, so it is refused
        // before *named is read.
        if (named != FormatKind::Legacy && named != FormatKind::VCard)
            throw UsageError("--format takes legacy or vcard, not '" + format + "'");
        kind = *named;
    }
    if (positional.size() != 2) throw UsageError("export takes BOOK and FILE");
    const std::wstring source = bookPath(positional[0]);
    // The target is plain argument text, not a book path.
    const std::wstring target = argumentText(positional[1]);
    const Session session = startSession(options);

    // Writing the export over the book would lose the book.
    const auto refuseSelf = [&] {
        if (!isSameFile(source, target)) return false;
        std::cerr << "zabtool: " << positional[1] << " is the book " << positional[0] << " itself; nothing written\n";
        return true;
    };
    // Checked before loading, so a self-export exits 3 without reading the book.
    if (refuseSelf()) return 3;

    const auto book = makeBookToLoad(session, source);
    addressbook::file::LoadReport report;
    {
        addressbook::file::BookFileSession file(source);
        const int loaded = file.load(*book, report);
        reportRollback(positional[0], report);
        if (loaded != 0) {
            std::cerr << loadFailureMessage(positional[0], loaded, file.lockProblem()) << '\n';
            return 4;
        }
    }
    if (refuseLeftOut(options, positional[0], report, "the export would leave them out")) return kLeftOutStatus;

    ParserDriver driver(kind, session.lang.get());
    // collect gives 0 when all is well, 1 when commas were dropped and the export goes on, and
    // anything else stops with status 2.
    switch (driver.collect(*book)) {
    case 0: break;
    case 1: std::cerr << "zabtool: warning: commas were removed from values\n"; break;
    default:
        std::cerr << "zabtool: cannot compose the export\n";
        return 2;
    }
    // Checked again just before writing, since the target could come to name the book while it was
    // loaded and composed.
    if (refuseSelf()) return 3;
    if (!driver.write(target)) {
        std::cerr << "zabtool: cannot write " << positional[1] << '\n';
        return 3;
    }
    return 0;
}

}  // namespace cli
