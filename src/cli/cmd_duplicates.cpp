// zabtool duplicates BOOK: the sets of destinations that are likely one entry, as JSON.
#include <iostream>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "clean/duplicates.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/startup.h"

namespace cli {

int runDuplicates(const Options& options, const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("duplicates takes BOOK");
    const std::wstring path = bookPath(args[0]);
    const Session session = startSession(options);
    // Loads through file::load without a BookFileSession, so no lock problem text is available for
    // the message.
    const auto book = makeBook(session, path);

    addressbook::file::LoadReport report;
    const int code = addressbook::file::load(*book, path, report);
    reportRollback(args[0], report);
    if (code != 0) {
        std::cerr << loadFailureMessage(args[0], code) << '\n';
        // Any load failure exits 2, not with the load's own code.
        return 2;
    }
    // Indices are those of dump, which lists what the load kept; say what it did not.
    if (report.personsLeftOut + report.groupsLeftOut + report.membersDropped > 0) {
        std::cerr << "zabtool: " << report.personsLeftOut << " destination(s), " << report.groupsLeftOut
                  << " group(s) and " << report.membersDropped << " member reference(s) of " << args[0]
                  << " were left out\n";
    }

    std::cout << '[';
    const char* separator = "";
    // Each set prints its person indices in set order and the linkName of the link that joined
    // them.
    for (const clean::DuplicateSet& set : clean::findDuplicates(*book)) {
        std::cout << separator << "\n {\"persons\": [";
        for (std::size_t i = 0; i < set.persons.size(); ++i) std::cout << (i ? ", " : "") << set.persons[i];
        std::cout << "], \"why\": " << jsonString(std::string(clean::linkName(set.why))) << '}';
        separator = ",";
    }
    // An empty separator means no set was printed, giving "[]"; otherwise the closing bracket goes
    // on its own line.
    std::cout << (*separator ? "\n]\n" : "]\n");
    return 0;
}

}  // namespace cli
