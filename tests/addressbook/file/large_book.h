#pragma once
// Books large enough that saving one takes a while, built through the model as the editor would.
#include <memory>
#include <string>

#include "addressbook/impl/book.h"

namespace filetest {

// persons destinations with fax and mail numbers, and groups groups whose members are taken from
// the book's addresses in turn (members per group at most the number of addresses).
std::shared_ptr<addressbook::impl::Book> buildLargeBook(const std::wstring& path, const std::wstring& name,
                                                        int persons, int groups, int membersPerGroup);

}  // namespace filetest
