/*
 * Runs createBook, loadBook and the initial sort on an std::async worker. start records the
 * arguments it was given, and take hands the result over only when asked with the same arguments.
 * Both the destructor and a repeated start wait for a running worker, so at most one load is ever
 * in flight.
 */
#include "ui/main_window/book_preload.h"

#include <algorithm>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/file/book_file.h"
#include "platform/thread_heap.h"
#include "platform/utf16.h"

#include <sys/stat.h>
#include "ui/main_window/destination_sort.h"

namespace ui {

BookPreload::~BookPreload() {
    if (result_.valid()) result_.wait();
}

void BookPreload::start(bool nonJapanese, bool internationalLines, const std::wstring& path, int sortColumn,
                        bool ascending) {
    // A second start waits for the first worker and then drops its result.
    if (result_.valid()) result_.wait();
    nonJapanese_ = nonJapanese;
    internationalLines_ = internationalLines;
    path_ = path;
    // The arguments are captured by value, so the worker never reads the preload's members.
    result_ = std::async(std::launch::async, [nonJapanese, internationalLines, path, sortColumn, ascending] {
        // The book in memory takes several times its file's size.
        struct stat st {};
        // If stat fails or the file is empty, no reservation is made.
        if (::stat(platform::toUtf8(path).c_str(), &st) == 0 && st.st_size > 0) {
            // The reservation is ten times the file size, capped at 32 MiB. A 1 MiB file reserves
            // 10 MiB; a 5 MiB file would ask for 50 MiB and gets 32 MiB.
            constexpr std::size_t kMostReserved = 32u << 20;
            platform::reserveThreadHeap(std::min(static_cast<std::size_t>(st.st_size) * 10, kMostReserved));
        }
        LoadedBook loaded;
        loaded.book = addressbook::createBook(nonJapanese, internationalLines, path);
        if (!loaded.book) return loaded;
        loaded.loaded = loadBook(*loaded.book, loaded.disk);
        // A failed load returns its result code with no sorted rows.
        if (loaded.loaded != addressbook::file::Ok) return loaded;
        for (addressbook::Person* person : loaded.book->persons()) loaded.sortedRows.push_back(person);
        sortDestinations(loaded.sortedRows, sortColumn, ascending);
        loaded.sortColumn = sortColumn;
        loaded.ascending = ascending;
        return loaded;
    });
}

std::optional<LoadedBook> BookPreload::take(bool nonJapanese, bool internationalLines, const std::wstring& path) {
    if (!result_.valid()) return std::nullopt;
    // Moving the future out leaves result_ invalid, so the preload is spent whether or not the
    // arguments match.
    std::future<LoadedBook> result = std::move(result_);
    const bool same = nonJapanese == nonJapanese_ && internationalLines == internationalLines_ && path == path_;
    if (!same) {
        // On a mismatch the worker is still waited for, and its book is discarded.
        result.wait();
        return std::nullopt;
    }
    return result.get();
}

}  // namespace ui
