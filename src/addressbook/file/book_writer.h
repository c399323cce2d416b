#pragma once
// Writing a whole book in the file layout (version 0).
#include <ostream>

namespace addressbook::impl {
class Book;
}

namespace addressbook::file {

// Writes header, name, destinations and groups in book order. Groups whose members were added
// since they were read are sorted first. Throws BuilderException(4) when the stream fails.
void writeBook(std::ostream& out, impl::Book& book);

}  // namespace addressbook::file
