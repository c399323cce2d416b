// zabtool export: write a book as legacy CSV, as the editor's export does.
#include <iostream>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"
#include "import/parser_driver.h"

namespace cli {

int runExport(const Options& options, const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError("export takes BOOK and CSV");
    const std::wstring source = bookPath(args[0]);
    const std::wstring target = argumentText(args[1]);
    const Session session = startSession(options);

    const auto book = makeBook(session, source);
    addressbook::file::LoadReport report;
    if (const int loaded = addressbook::file::load(*book, source, report); loaded != 0) {
        std::cerr << loadFailureMessage(args[0], loaded) << '\n';
        return 4;
    }
    if (refuseLeftOut(options, args[0], report, "the export would leave them out")) return kLeftOutStatus;

    ParserDriver driver(0, session.lang.get());
    switch (driver.collect(*book)) {
    case 0: break;
    case 1: std::cerr << "zabtool: warning: commas were removed from values\n"; break;
    default:
        std::cerr << "zabtool: cannot compose the CSV text\n";
        return 2;
    }
    if (!driver.write(target)) {
        std::cerr << "zabtool: cannot write " << args[1] << '\n';
        return 3;
    }
    return 0;
}

}  // namespace cli
