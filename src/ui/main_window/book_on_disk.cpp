/*
 * Loads and saves a book through the file layer when it is the file-backed implementation, keeping
 * its file stamp and counts of left-out persons and groups in BookOnDisk. Any other Book uses its
 * own load and save, and the BookOnDisk is then left untouched.
 */
#include "ui/main_window/book_on_disk.h"

#include "addressbook/impl/book.h"

namespace ui {
namespace file = addressbook::file;

int loadBook(addressbook::Book& book, BookOnDisk& disk) {
    auto* own = dynamic_cast<addressbook::impl::Book*>(&book);
    if (!own) return book.load();
    file::LoadReport report;
    // If the file layer throws, the exception is swallowed and the result stays Damaged.
    int result = file::Damaged;
    try {
        result = file::load(*own, own->path(), report, disk.stamp);
    } catch (...) {
    }
    // The book is marked unmodified even when the load failed.
    own->markUnmodified();
    disk.personsLeftOut = report.personsLeftOut;
    disk.groupsLeftOut = report.groupsLeftOut;
    disk.removalAccepted = false;
    return result;
}

namespace {

int save(addressbook::Book& book, BookOnDisk& disk, bool onlyUnchanged) {
    auto* own = dynamic_cast<addressbook::impl::Book*>(&book);
    if (!own) return book.save();
    int result = file::Damaged;
    try {
        // The stamp is copied first because disk.stamp is also the save's output.
        const file::FileStamp expected = disk.stamp;
        result = onlyUnchanged ? file::saveIfUnchanged(*own, own->path(), expected, disk.stamp)
                               : file::saveLoaded(*own, own->path(), expected, disk.stamp);
    } catch (...) {
    }
    // A failed save keeps the modified flag and the left-out counts, so the book still reads as
    // unsaved.
    if (result != file::Ok) return result;
    own->markUnmodified();
    // The file now holds exactly the book.
    disk.personsLeftOut = 0;
    disk.groupsLeftOut = 0;
    return result;
}

}  // namespace

int saveBook(addressbook::Book& book, BookOnDisk& disk) { return save(book, disk, false); }

int saveBookIfUnchanged(addressbook::Book& book, BookOnDisk& disk) { return save(book, disk, true); }

}  // namespace ui
