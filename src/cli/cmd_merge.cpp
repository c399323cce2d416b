// zabtool merge BOOK KEEP OTHER...: merges destinations that are one entry into the one kept.
#include <algorithm>
#include <iostream>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "clean/merge.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"

namespace cli {

std::size_t parseIndex(const std::string& text);

int runMerge(const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) throw UsageError("merge takes BOOK KEEP OTHER...");
    const std::wstring path = bookPath(args[0]);
    // KEEP and every OTHER are parsed before the book is touched, so a bad argument fails before
    // loading.
    const std::size_t keepIndex = parseIndex(args[1]);
    std::vector<std::size_t> otherIndices;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::size_t index = parseIndex(args[i]);
        // KEEP among OTHER is refused before loading.
        if (index == keepIndex) throw UsageError("KEEP " + args[1] + " is among OTHER");
        // A repeated index names the same destination; its first place decides the order.
        if (std::find(otherIndices.begin(), otherIndices.end(), index) == otherIndices.end()) otherIndices.push_back(index);
    }
    const Session session = startSession(options);
    const auto book = makeBookToLoad(session, path);

    addressbook::file::BookFileSession file(path);
    if (const int refused = loadToChange(options, file, *book, args[0]); refused != 0) return refused;
    const std::size_t count = book->persons().count();
    for (std::size_t index : otherIndices) {
        // Indices can only be checked once the load gives the count, and all are checked before
        // anything changes; with 5 destinations, KEEP 2 and OTHER 7, the message names 7, while an
        // out-of-range KEEP is named first.
        if (index >= count || keepIndex >= count) {
            std::cerr << "zabtool: " << args[0] << " has no destination " << (keepIndex >= count ? keepIndex : index) << '\n';
            return kUsageError;
        }
    }
    // Indices are positions in book order after the load, as dump lists them.
    addressbook::Person* keep = book->persons()[keepIndex];
    std::vector<addressbook::Person*> others;
    for (std::size_t index : otherIndices) others.push_back(book->persons()[index]);

    addressbook::FieldErrors errors;
    if (!clean::mergePersons(*book, *keep, others, &errors)) {
        // A failure with no field errors means the book itself refused; printRefusal then prints
        // nothing and still returns 1.
        if (errors.empty()) std::cerr << "zabtool: the book refused the merge\n";
        return printRefusal(errors);
    }
    // The save runs under the same session that took the lock for the load.
    return saveChanged(file, *book, args[0]);
}

}  // namespace cli
