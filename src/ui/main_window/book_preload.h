#pragma once
// Reads the book the main window opens first on a worker thread, while the window builds its
// controls on the GUI thread: a large book then costs the start-up little more than its list.
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "ui/main_window/book_on_disk.h"

namespace addressbook {
class Book;
}

namespace ui {

// A book made and loaded as the window's own open does it (createBook, then loadBook).
struct LoadedBook {
    std::shared_ptr<addressbook::Book> book;  // null when the book could not be made
    BookOnDisk disk;
    int loaded = 0;  // the load's file result code
};

class BookPreload {
public:
    BookPreload() = default;
    // Waits for a load still running.
    ~BookPreload();
    BookPreload(const BookPreload&) = delete;
    BookPreload& operator=(const BookPreload&) = delete;

    // Starts reading path.
    void start(bool nonJapanese, bool internationalLines, const std::wstring& path);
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
