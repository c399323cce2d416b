#pragma once
// The JSON form of a book that `zabtool dump` prints.
#include <ostream>

namespace addressbook::impl {
class Book;
}

namespace cli {

// Writes {"name": ..., "persons": [...], "groups": [...]}, entries in book order, one per line.
// Streamed entry by entry: a book of 2000 full groups gives hundreds of megabytes.
void writeBookJson(std::ostream& out, addressbook::impl::Book& book);

}  // namespace cli
