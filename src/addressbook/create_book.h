#pragma once
// Makes the book object for one file path.
#include <memory>
#include <string>

#include "addressbook/book.h"

namespace addressbook {

// An empty book named after the file's stored name (empty when it cannot be read). nonJapanese
// drops the phonetic fields and the honorific; internationalLines selects the five line types.
std::shared_ptr<Book> createBook(bool nonJapanese, bool internationalLines, const std::wstring& path);

}  // namespace addressbook
