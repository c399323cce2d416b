#pragma once
// Reads the book the main window opens first on a worker thread, while the window builds its
// controls on the GUI thread: a large book then costs the start-up little more than its list.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/document/book_on_disk.h"

namespace addressbook {
class Book;
class Person;
}  // namespace addressbook

namespace ui {

// A book made and loaded as the window's own open does it (createBook, then loadBook).
struct LoadedBook {
    std::shared_ptr<addressbook::Book> book;  // null when the book could not be made
    BookOnDisk disk;
    int loaded = 0;  // the load's file result code
    // Its destinations in the order asked for; empty when the load failed.
    std::vector<addressbook::Person*> sortedRows;
    int sortColumn = 0;
    bool ascending = true;
};

class BookPreload {
public:
    BookPreload() = default;
    // Waits for a load still running.
    ~BookPreload();
    BookPreload(const BookPreload&) = delete;
    BookPreload& operator=(const BookPreload&) = delete;

    // Starts reading path, then sorting its destinations by the list column.
    void start(bool nonJapanese, bool internationalLines, const std::wstring& path, int sortColumn, bool ascending);
    // The book read for exactly these arguments, once the worker is through (its exceptions are
    // thrown here); nothing when none was started for them. Either way the preload is spent.
    std::optional<LoadedBook> take(bool nonJapanese, bool internationalLines, const std::wstring& path);

private:
    bool nonJapanese_ = true;
    bool internationalLines_ = true;
    std::wstring path_;
    std::future<LoadedBook> result_;
};

}  // namespace ui
