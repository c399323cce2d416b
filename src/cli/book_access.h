#pragma once
// Opening books the way the editor does, and the one-line messages for file result codes.
#include <memory>
#include <string>

#include "addressbook/editable_person.h"
#include "addressbook/file/book_reader.h"
#include "cli/startup.h"

namespace addressbook::impl {
class Book;
}
namespace addressbook::file {
class BookFileSession;
}

namespace cli {

// The book object for path, made by the book factory with the session's flags.
std::shared_ptr<addressbook::impl::Book> makeBook(const Session& session, const std::wstring& path);

// The same for a book about to be loaded: its name comes from the load, so the file is not peeked
// at, and the book's lock is waited for once.
std::shared_ptr<addressbook::impl::Book> makeBookToLoad(const Session& session, const std::wstring& path);

// Exit status of add and export for a book whose load left entries out.
inline constexpr int kLeftOutStatus = 6;

// True, after saying so on stderr, when the load left destinations or groups out and the options do
// not allow going on without them. consequence: what going on would do to them.
bool refuseLeftOut(const Options& options, const std::string& book, const addressbook::file::LoadReport& report,
                   const std::string& consequence);

// "cannot load BOOK: reason (code N)" and the like, for stderr. A lock that could not be had is
// told by lockProblem when given; a path that is no regular file (a FIFO, a folder) says so.
std::string loadFailureMessage(const std::string& book, int code, const std::string& lockProblem = {});

// True when both paths name one file, by any spelling: links, "..", hard links.
bool isSameFile(const std::wstring& a, const std::wstring& b);

// Says on stderr that a load rolled back a save that had been interrupted.
void reportRollback(const std::string& book, const addressbook::file::LoadReport& report);
std::string saveFailureMessage(const std::string& book, int code);

// The load of a command that changes the book (add, set, remove) under file's one hold of the
// lock: 0 when the book may be changed, else the exit status after saying why on stderr (2 the
// load failed, kLeftOutStatus entries left out).
int loadToChange(const Options& options, addressbook::file::BookFileSession& file, addressbook::impl::Book& book,
                 const std::string& name);
// Its save: 0, or 2 after saying why.
int saveChanged(addressbook::file::BookFileSession& file, addressbook::impl::Book& book, const std::string& name);
// A refused setAll: each (key, verdict) pair as KEY<TAB>VERDICT on stdout, in order; the exit status 1.
int printRefusal(const addressbook::FieldErrors& errors);

}  // namespace cli
