#include "ui/document/book_on_disk.h"

#include "addressbook/impl/book.h"

namespace ui {
namespace file = addressbook::file;

int loadBook(addressbook::Book& book, BookOnDisk& disk) {
    auto* own = dynamic_cast<addressbook::impl::Book*>(&book);
    if (!own) return book.load();
    file::LoadReport report;
    int result = file::Damaged;
    try {
        result = file::load(*own, own->path(), report, disk.stamp);
    } catch (...) {
    }
    own->markUnmodified();
    disk.personsLeftOut = report.personsLeftOut;
    disk.groupsLeftOut = report.groupsLeftOut;
    disk.removalAccepted = false;
    disk.saveRolledBack = report.interruptedSaveRolledBack;
    return result;
}

int saveBookTo(addressbook::Book& book, const std::wstring& path, BookOnDisk& disk, bool onlyUnchanged) {
    auto* own = dynamic_cast<addressbook::impl::Book*>(&book);
    if (!own) return book.save();
    int result = file::Damaged;
    file::FileStamp written;
    try {
        // The save over another program's version writes only to the file that was loaded (an
        // empty stamp, a new file, checks nothing).
        result = onlyUnchanged ? file::saveIfUnchanged(*own, path, disk.stamp, written)
                               : file::saveLoaded(*own, path, disk.stamp, written);
    } catch (...) {
    }
    // A refused or failed save leaves the record of the file as it was.
    if (result != file::Ok) return result;
    disk.stamp = written;
    own->markUnmodified();
    // The file now holds exactly the book.
    disk.personsLeftOut = 0;
    disk.groupsLeftOut = 0;
    disk.removalAccepted = false;
    return result;
}

}  // namespace ui
