#pragma once
// Reading a book file's content into a book. The caller holds the lock and has cleared the book.
#include <cstddef>
#include <string>

#include "addressbook/file/stream_reader.h"

namespace addressbook::impl {
class Book;
}

namespace addressbook::file {

// What a load left out of the file without failing: entries the book refused and member
// references to an id no address holds.
struct LoadReport {
    std::size_t personsLeftOut = 0;
    std::size_t groupsLeftOut = 0;
    std::size_t membersDropped = 0;
    // A save killed half-way was found and the book it had begun to overwrite was put back first.
    bool interruptedSaveRolledBack = false;
};

// Checks the signature (BuilderException 2, also for a file shorter than it) and the version (3);
// a version cut short is 4.
void readHeader(StreamReader& reader);

// The name that follows the header.
std::wstring readBookName(StreamReader& reader);

// The body of a version 0 file, after the header. Entries the book refuses are left out and
// counted in report. False when the file is truncated or damaged; the book then keeps what was
// read so far. Never throws.
bool readBodyVersion0(StreamReader& reader, impl::Book& book, LoadReport& report) noexcept;

}  // namespace addressbook::file
