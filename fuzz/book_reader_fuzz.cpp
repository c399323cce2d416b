// libFuzzer target: the book file reader on arbitrary bytes, in memory. Whatever it reads must
// write back to a file that reads again into the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "addressbook/create_book.h"
#include "addressbook/file/book_bytes.h"
#include "addressbook/file/book_writer.h"
#include "addressbook/impl/book.h"

namespace {

std::shared_ptr<addressbook::impl::Book> newBook(bool nonJapanese) {
    // No file exists at this path, so the name peek finds nothing.
    return std::dynamic_pointer_cast<addressbook::impl::Book>(
        addressbook::createBook(nonJapanese, false, L"/nonexistent/fuzz.zab"));
}

int readInto(addressbook::impl::Book& book, std::string_view bytes) {
    addressbook::file::LoadReport report;
    return addressbook::file::loadBytes(book, bytes, report);
}

std::string written(addressbook::impl::Book& book) {
    std::ostringstream out;
    addressbook::file::writeBook(out, book);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool nonJapanese = size % 2 == 0;
    auto book = newBook(nonJapanese);
    const int code = readInto(*book, bytes);
    if (code < 0 || code > 4 || code == 1) std::abort();
    if (code != 0) return 0;

    // A book that was read writes a file that reads again without loss.
    const std::string first = written(*book);
    auto again = newBook(nonJapanese);
    if (readInto(*again, first) != 0) std::abort();
    if (written(*again) != first) std::abort();
    return 0;
}
