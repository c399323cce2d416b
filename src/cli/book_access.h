#pragma once
// Opening books the way the editor does, and the one-line messages for file result codes.
#include <memory>
#include <string>

#include "addressbook/file/book_reader.h"
#include "cli/startup.h"

namespace addressbook::impl {
class Book;
}

namespace cli {

// The book object for path, made by the book factory with the session's flags.
std::shared_ptr<addressbook::impl::Book> makeBook(const Session& session, const std::wstring& path);

// Exit status of add and export for a book whose load left entries out.
inline constexpr int kLeftOutStatus = 6;

// True, after saying so on stderr, when the load left destinations or groups out and the options do
// not allow going on without them. consequence: what going on would do to them.
bool refuseLeftOut(const Options& options, const std::string& book, const addressbook::file::LoadReport& report,
                   const std::string& consequence);

// "cannot load BOOK: reason (code N)" and the like, for stderr.
std::string loadFailureMessage(const std::string& book, int code);
std::string saveFailureMessage(const std::string& book, int code);

}  // namespace cli
