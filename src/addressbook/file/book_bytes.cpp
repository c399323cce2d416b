/*
 * Loads a book from an in-memory book file through the same header and body readers a file load
 * uses. BuilderException codes become the result, and any other failure becomes Damaged.
 */
#include "addressbook/file/book_bytes.h"

#include <istream>
#include <streambuf>

#include "addressbook/file/book_file.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/impl/book.h"

namespace addressbook::file {

namespace {

// Reads the caller's bytes in place.
class MemoryBuffer : public std::streambuf {
public:
    explicit MemoryBuffer(std::string_view bytes) {
        // setg takes char*, but the stream only reads from this get area.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

}  // namespace

int loadBytes(impl::Book& book, std::string_view bytes, LoadReport& report) {
    report = LoadReport{};
    try {
        // Cleared before parsing, so no earlier content survives a failed load.
        book.clear();
        MemoryBuffer buffer(bytes);
        std::istream in(&buffer);
        StreamReader reader(in, bytes.size());
        readHeader(reader);
        return readBodyVersion0(reader, book, report) ? Ok : Damaged;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
}

}  // namespace addressbook::file
