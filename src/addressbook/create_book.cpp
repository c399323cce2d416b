/*
 * Reads the stored name at the path, seeds the id generator from the clock in seconds, then
 * returns an empty book carrying that name.
 */
#include "addressbook/create_book.h"

#include <ctime>

#include "addressbook/file/book_file.h"
#include "addressbook/idgen.h"
#include "addressbook/impl/book.h"

namespace addressbook {

std::shared_ptr<Book> createBook(bool nonJapanese, bool internationalLines, const std::wstring& path)
{
    std::wstring name = file::readName(path);
    IdGen::seed(static_cast<std::uint32_t>(std::time(nullptr)));
    return impl::Book::create(nonJapanese, internationalLines, std::move(name), path);
}

}  // namespace addressbook
