// zabtool dump BOOK: the book as JSON; the exit status is the load result.
#include <iostream>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/book_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"

namespace cli {

int runDump(const Options& options, const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("dump takes BOOK");
    const std::wstring path = bookPath(args[0]);
    const Session session = startSession(options);
    const auto book = makeBookToLoad(session, path);

    addressbook::file::LoadReport report;
    {
        // Released before printing: a slow reader of stdout must not hold other writers up.
        addressbook::file::BookFileSession file(path);
        const int code = file.load(*book, report);
        reportRollback(args[0], report);
        if (code != 0) {
            std::cerr << loadFailureMessage(args[0], code, file.lockProblem()) << '\n';
            return code;
        }
    }
    writeBookJson(std::cout, *book);
    std::cout.flush();

    // The editor drops these silently and a save would lose them for good: say so before that.
    if (report.personsLeftOut + report.groupsLeftOut + report.membersDropped > 0) {
        std::cerr << "zabtool: " << report.personsLeftOut << " destination(s), " << report.groupsLeftOut
                  << " group(s) and " << report.membersDropped << " member reference(s) of " << args[0]
                  << " were left out\n";
    }
    return 0;
}

}  // namespace cli
