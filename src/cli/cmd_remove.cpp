// zabtool remove BOOK INDEX...: removes destinations, their group memberships with them.
#include <algorithm>
#include <iostream>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"

namespace cli {

// Declared here and defined in cmd_set.cpp, where set uses it too: decimal digits only, at most
// nine of them.
std::size_t parseIndex(const std::string& text);

int runRemove(const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 2) throw UsageError("remove takes BOOK INDEX...");
    const std::wstring path = bookPath(args[0]);
    std::vector<std::size_t> indices;
    // Every index is parsed before the session starts or the book loads, so a malformed one fails
    // as a usage error without touching the file.
    for (std::size_t i = 1; i < args.size(); ++i) indices.push_back(parseIndex(args[i]));
    const Session session = startSession(options);
    const auto book = makeBookToLoad(session, path);

    addressbook::file::BookFileSession file(path);
    if (const int refused = loadToChange(options, file, *book, args[0]); refused != 0) return refused;
    const std::size_t count = book->persons().count();
    // All indices are checked before any removal, so a single out-of-range index leaves the book
    // unchanged and unsaved.
    for (std::size_t index : indices) {
        if (index >= count) {
            std::cerr << "zabtool: " << args[0] << " has no destination " << index << '\n';
            return kUsageError;
        }
    }
    // Pointers first: every removal shifts the indices after it.
    std::sort(indices.begin(), indices.end());
    // Duplicates collapse here, so "remove b.zab 2 2" removes one destination, not two.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<addressbook::Person*> doomed;
    // With indices 1 and 3, removing 1 first would move the old 3 to index 2; the pointers keep
    // naming the destinations that were chosen.
    for (std::size_t index : indices) doomed.push_back(book->persons()[index]);
    for (addressbook::Person* person : doomed) book->removePerson(person);
    return saveChanged(file, *book, args[0]);
}

}  // namespace cli
