#pragma once
// Opening books the way the editor does, and the one-line messages for file result codes.
#include <memory>
#include <string>

#include "cli/startup.h"

namespace addressbook::impl {
class Book;
}

namespace cli {

// The book object for path, made by the book factory with the session's flags.
std::shared_ptr<addressbook::impl::Book> makeBook(const Session& session, const std::wstring& path);

// "cannot load BOOK: reason (code N)" and the like, for stderr.
std::string loadFailureMessage(const std::string& book, int code);
std::string saveFailureMessage(const std::string& book, int code);

}  // namespace cli
