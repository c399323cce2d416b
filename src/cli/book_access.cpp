/*
 * Implements the shared book-opening helpers and failure messages of the zabtool commands.
 * makeBook and makeBookToLoad build books with the session's flags, the latter with an empty name
 * for a load to fill. Load and save result codes become one-line stderr messages through reason. A
 * changing command calls loadToChange and later saveChanged on the same BookFileSession, and
 * returns any nonzero status they give as its exit status.
 */
#include "cli/book_access.h"

#include <sys/stat.h>

#include <ctime>
#include <iostream>

#include "addressbook/create_book.h"
#include "addressbook/file/book_file.h"
#include "addressbook/file/book_location.h"
#include "addressbook/idgen.h"
#include "addressbook/impl/book.h"
#include "platform/utf16.h"

namespace cli {

namespace {

// Codes 1 to 5 have their own text; any other code, including 0, gives "unexpected result".
std::string reason(int code) {
    switch (code) {
        case 1: return "the file could not be locked, opened or written, or it is write-protected";
        case 2: return "not an address book file";
        case 3: return "unknown file version";
        case 4: return "the file is damaged or could not be read or written";
        case 5: return "the file does not exist";
        default: return "unexpected result";
    }
}

}  // namespace

std::shared_ptr<addressbook::impl::Book> makeBook(const Session& session, const std::wstring& path) {
    // dynamic_pointer_cast gives an empty pointer when the factory's book is not an impl::Book.
    return std::dynamic_pointer_cast<addressbook::impl::Book>(
        addressbook::createBook(session.nonJapanese, session.internationalLines, path));
}

std::shared_ptr<addressbook::impl::Book> makeBookToLoad(const Session& session, const std::wstring& path) {
    // Reseeds the id generator from the clock, in seconds cut to 32 bits, on every call and before
    // the book exists.
    addressbook::IdGen::seed(static_cast<std::uint32_t>(std::time(nullptr)));
    return addressbook::impl::Book::create(session.nonJapanese, session.internationalLines, L"", path);
}

bool isSameFile(const std::wstring& a, const std::wstring& b) {
    const std::string first = platform::toUtf8(a);
    const std::string second = platform::toUtf8(b);
    // Two spellings that locate resolves to one full path match without any file system call.
    if (addressbook::file::locate(first).full() == addressbook::file::locate(second).full()) return true;
    struct stat one {};
    struct stat two {};
    // Otherwise both paths must stat and share device and inode, which also matches hard links; a
    // path that does not exist makes the result false.
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

void reportRollback(const std::string& book, const addressbook::file::LoadReport& report) {
    if (!report.interruptedSaveRolledBack) return;
    std::cerr << "zabtool: " << book << ": a save that was interrupted had begun to overwrite the book; "
              << "the book as it was before that save has been put back\n";
}

bool refuseLeftOut(const Options& options, const std::string& book, const addressbook::file::LoadReport& report,
                   const std::string& consequence) {
    // The counts are summed, so 2 destinations and 0 groups left out, without --drop-unreadable,
    // print the message and refuse.
    if (report.personsLeftOut + report.groupsLeftOut == 0 || options.dropUnreadable) return false;
    std::cerr << "zabtool: " << report.personsLeftOut << " destination(s) and " << report.groupsLeftOut
              << " group(s) of " << book << " break their rules under the present settings and could not be read; "
              << consequence << " (give --drop-unreadable to go on)\n";
    return true;
}

std::string loadFailureMessage(const std::string& book, int code, const std::string& lockProblem) {
    std::string why = reason(code);
    struct stat st {};
    // A lock problem replaces the code's reason entirely, whatever the code.
    if (!lockProblem.empty()) {
        why = lockProblem;
    } else if (code == 1 && ::stat(book.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    }
    return "zabtool: cannot load " + book + ": " + why + " (code " + std::to_string(code) + ")";
}

std::string saveFailureMessage(const std::string& book, int code) {
    return "zabtool: cannot save " + book + ": " + reason(code) + " (code " + std::to_string(code) + ")";
}

int loadToChange(const Options& options, addressbook::file::BookFileSession& file, addressbook::impl::Book& book,
                 const std::string& name) {
    addressbook::file::LoadReport report;
    const int loaded = file.load(book, report);
    // The rollback is reported even when the load then fails.
    reportRollback(name, report);
    if (loaded != 0) {
        std::cerr << loadFailureMessage(name, loaded, file.lockProblem()) << '\n';
        return 2;
    }
    // Only checked after a successful load, since the report's counts come from that load.
    if (refuseLeftOut(options, name, report, "saving would remove them from the file")) return kLeftOutStatus;
    return 0;
}

int saveChanged(addressbook::file::BookFileSession& file, addressbook::impl::Book& book, const std::string& name) {
    if (const int code = file.save(book); code != 0) {
        std::cerr << saveFailureMessage(name, code) << '\n';
        return 2;
    }
    return 0;
}

int printRefusal(const addressbook::FieldErrors& errors) {
    // Returns 1 even when errors is empty, so callers get the refusal status either way.
    for (const auto& [key, verdict] : errors) std::cout << key << '\t' << verdict << '\n';
    return 1;
}

}  // namespace cli
