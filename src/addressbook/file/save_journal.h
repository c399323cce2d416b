#pragma once
// The rollback journal of an in-place save. Before a book is written in place, its old content goes
// to a hidden file beside it, flushed to disk with its folder; only then is the book overwritten and
// flushed, and the journal removed. A save killed half-way thus leaves a complete journal, and the
// next holder of the book's lock puts the old book back before anything else. A journal cut short
// was never followed by a write to the book and is simply removed.
#include <sys/stat.h>

#include <string>

#include "addressbook/file/book_location.h"
#include "platform/file_descriptor.h"

namespace addressbook::file {

// The journal's name beside a book of that name.
std::string journalName(const std::string& bookName);

class SaveJournal {
public:
    // Copies the book open as bookFd (with its stat) into a new journal in folderFd and makes it
    // durable. False, leaving nothing behind, when the folder takes no journal.
    bool create(int folderFd, const std::string& bookName, int bookFd, const struct stat& book);
    // Writes the old content back into bookFd and flushes it; false on failure.
    bool restoreInto(int bookFd);
    // Removes the journal, or empties it where it cannot be removed; false when neither works.
    bool discard();

private:
    friend int rollBackInterruptedSave(const BookLocation& location, bool& rolledBack);

    int folderFd_ = -1;
    std::string name_;
    platform::FileDescriptor fd_;
    std::uint64_t size_ = 0;  // bytes of the old book
};

// Under the book's lock: a journal left by a save that did not finish is put back into the book and
// removed; rolledBack tells whether the book was restored. 0, or 1 when a journal is there that
// cannot be dealt with (another live writer's, or one this user may not change): a save must then
// not go on, since the journal would later undo it.
int rollBackInterruptedSave(const BookLocation& location, bool& rolledBack);

}  // namespace addressbook::file
