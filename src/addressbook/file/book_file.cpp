// Temporary stand-in until the reader and writer land.
#include "addressbook/file/book_file.h"

namespace addressbook::file {

int load(addressbook::impl::Book&, const std::wstring&) { return CannotAccess; }
int save(addressbook::impl::Book&, const std::wstring&) { return CannotAccess; }
std::wstring readName(const std::wstring&) noexcept { return {}; }

}  // namespace addressbook::file
