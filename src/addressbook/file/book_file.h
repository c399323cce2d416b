#pragma once
// Reading and writing whole book files. Every access holds the book's system-wide lock.
#include <string>

#include "addressbook/file/book_reader.h"

namespace addressbook::impl {
class Book;
}

namespace addressbook::file {

// File result codes.
enum Result : int {
    Ok = 0,
    CannotAccess = 1,   // lock, open or write failure, or a write-protected file
    BadSignature = 2,
    BadVersion = 3,
    Damaged = 4,
    NotFound = 5,
};

// Replaces the book's content with the file's.
int load(addressbook::impl::Book& book, const std::wstring& path);
// The same, also telling what the file held that the book left out.
int load(addressbook::impl::Book& book, const std::wstring& path, LoadReport& report);
// Writes the whole book. A save that fails leaves the old file as it was.
int save(addressbook::impl::Book& book, const std::wstring& path);
// The stored name only; empty on any failure. Never throws.
std::wstring readName(const std::wstring& path) noexcept;

}  // namespace addressbook::file
