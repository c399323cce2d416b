#pragma once
// A book file's content held in memory, read as a load reads the file, without a file or a lock.
#include <string_view>

#include "addressbook/file/book_reader.h"

namespace addressbook::impl {
class Book;
}

namespace addressbook::file {

// Replaces the book's content with the book file held in bytes; a file result code (0, 2, 3 or 4)
// as the load of a file gives for the same bytes.
int loadBytes(impl::Book& book, std::string_view bytes, LoadReport& report);

}  // namespace addressbook::file
