#pragma once
// Loading and saving the main window's book while remembering what the window must know of its
// file beyond the content: the entries the load had to leave out (a save removes them from the
// file for good) and the file's stamp, which tells whether another program changed it since.
#include <cstddef>
#include <string>

#include "addressbook/file/book_file.h"

namespace addressbook {
class Book;
}

namespace ui {

struct BookOnDisk {
    std::size_t personsLeftOut = 0;
    std::size_t groupsLeftOut = 0;
    bool removalAccepted = false;  // the user agreed that saving removes them
    addressbook::file::FileStamp stamp;  // the file as last loaded or saved
    bool saveRolledBack = false;  // the load put back the book an interrupted save had half written

    bool leavesEntriesOut() const { return personsLeftOut + groupsLeftOut > 0; }
};

// As the book's own load and save (file result codes; a load leaves the book unmodified, a
// successful save too), filling disk in. Only BookDocument saves the window's book.
int loadBook(addressbook::Book& book, BookOnDisk& disk);
// Writes the book to path. onlyUnchanged: only over the file disk last saw; when another program
// changed it, writes nothing and answers ChangedElsewhere.
int saveBookTo(addressbook::Book& book, const std::wstring& path, BookOnDisk& disk, bool onlyUnchanged);

}  // namespace ui
