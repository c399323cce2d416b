#include "addressbook/file/book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "addressbook/file/book_writer.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/file/fd_streambuf.h"
#include "addressbook/file/file_replacement.h"
#include "addressbook/file/named_mutex.h"
#include "addressbook/file/save_journal.h"
#include "addressbook/impl/book.h"
#include "platform/file_descriptor.h"
#include "platform/sha256.h"
#include "platform/utf16.h"

namespace addressbook::file {

namespace {

std::unique_ptr<LockGuard> bookLock(const BookLocation& location, const std::wstring& path) {
    return lockBook(bookLockName(location), path);
}

bool isMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Opens the book for reading: no link at its name is followed, and a FIFO or device never blocks
// the open (it is then refused as no regular file). -1 with errno set when it cannot be opened.
int openBook(const BookLocation& location) {
    if (!location.found()) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::openat(location.folderFd(), location.path.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void stampFrom(const struct stat& st, const BookLocation& location, FileStamp& stamp) {
    stamp.present = true;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    stamp.canonical = location.full();
}

// Stamps the file as it is now: not present when there is none. False when a file is there but
// cannot be read as a regular file.
bool takeStamp(const BookLocation& location, FileStamp& stamp) {
    stamp = FileStamp{};
    const platform::FileDescriptor fd(openBook(location));
    if (!fd.valid()) return errno == ENOENT || errno == ENOTDIR;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    platform::Sha256 hash;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        hash.update(buffer, static_cast<std::size_t>(n));
    }
    stampFrom(st, location, stamp);
    stamp.hash = hash.finish();
    return true;
}

// The load proper; the caller holds the book's lock. The stamp hashes the bytes as they are
// parsed, so the file is read once.
int loadLocked(impl::Book& book, const BookLocation& location, LoadReport& report, FileStamp& stamp) {
    report = LoadReport{};
    stamp = FileStamp{};
    try {
        // Under the lock, a journal beside the book was left by a writer that is gone.
        rollBackInterruptedSave(location, report.interruptedSaveRolledBack);
        const platform::FileDescriptor input(openBook(location));
        if (!input.valid() && (errno == ENOENT || errno == ENOTDIR)) return NotFound;
        book.clear();
        struct stat st {};
        if (!input.valid() || ::fstat(input.get(), &st) != 0 || !S_ISREG(st.st_mode)) return CannotAccess;
        HashingFdInBuf buffer(input.get());
        std::istream in(&buffer);
        StreamReader reader(in, static_cast<std::uint64_t>(st.st_size));
        readHeader(reader);
        if (!readBodyVersion0(reader, book, report)) return Damaged;
        // Only a book is stamped, so that a huge file of anything else is not read to its end.
        if (!buffer.readToEnd() || ::fstat(input.get(), &st) != 0) return CannotAccess;
        stampFrom(st, location, stamp);
        stamp.hash = buffer.digest();
        return Ok;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
}

// The save proper; the caller holds the book's lock. With loaded, only that very file is written.
int saveLocked(impl::Book& book, const BookLocation& location, const FileIdentity* loaded, FileStamp& stamp) {
    try {
        const int code = replaceFile(location, [&book](std::ostream& out) { writeBook(out, book); }, loaded);
        if (code == Ok && !takeStamp(location, stamp)) stamp = FileStamp{};
        return code;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
}

// True when path still leads where `loaded` was found (or nothing was loaded).
bool leadsToLoaded(const BookLocation& location, const FileStamp& loaded) {
    return !loaded.present || loaded.canonical.empty() || location.full() == loaded.canonical;
}

}  // namespace

bool sameContent(const FileStamp& a, const FileStamp& b) {
    return a.present == b.present && (!a.present || (a.size == b.size && a.hash == b.hash));
}

int load(impl::Book& book, const std::wstring& path, LoadReport& report, FileStamp& stamp) {
    report = LoadReport{};
    stamp = FileStamp{};
    try {
        const std::string file = platform::toUtf8(path);
        if (isMissing(file)) return NotFound;  // no lock for a file that is not there
        const BookLocation location = locate(file);
        const auto guard = bookLock(location, path);
        if (!guard->acquired()) return CannotAccess;
        return loadLocked(book, location, report, stamp);
    } catch (...) {
        return Damaged;
    }
}

int load(impl::Book& book, const std::wstring& path, LoadReport& report) {
    FileStamp ignored;
    return load(book, path, report, ignored);
}

int load(impl::Book& book, const std::wstring& path) {
    LoadReport ignored;
    return load(book, path, ignored);
}

int save(impl::Book& book, const std::wstring& path, FileStamp& stamp) {
    return saveLoaded(book, path, FileStamp{}, stamp);
}

int save(impl::Book& book, const std::wstring& path) {
    FileStamp ignored;
    return save(book, path, ignored);
}

int saveLoaded(impl::Book& book, const std::wstring& path, const FileStamp& loaded, FileStamp& stamp) {
    try {
        const BookLocation location = locate(platform::toUtf8(path));
        const auto guard = bookLock(location, path);
        if (!guard->acquired()) return CannotAccess;
        if (!leadsToLoaded(location, loaded)) return Damaged;
        return saveLocked(book, location, nullptr, stamp);
    } catch (...) {
        return Damaged;
    }
}

int saveIfUnchanged(impl::Book& book, const std::wstring& path, const FileStamp& expected, FileStamp& stamp) {
    try {
        const BookLocation location = locate(platform::toUtf8(path));
        const auto guard = bookLock(location, path);
        if (!guard->acquired()) return CannotAccess;
        if (!leadsToLoaded(location, expected)) return Damaged;
        bool rolledBack = false;
        if (rollBackInterruptedSave(location, rolledBack) != Ok) return CannotAccess;
        FileStamp current;
        if (!takeStamp(location, current)) return CannotAccess;
        if (!sameContent(current, expected)) return ChangedElsewhere;
        return saveLocked(book, location, nullptr, stamp);
    } catch (...) {
        return Damaged;
    }
}

std::wstring readName(const std::wstring& path) noexcept {
    try {
        const std::string file = platform::toUtf8(path);
        if (isMissing(file)) return {};
        const BookLocation location = locate(file);
        const auto guard = bookLock(location, path);
        if (!guard->acquired()) return {};
        const platform::FileDescriptor input(openBook(location));
        struct stat st {};
        if (!input.valid() || ::fstat(input.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
        HashingFdInBuf buffer(input.get());
        std::istream in(&buffer);
        StreamReader reader(in, static_cast<std::uint64_t>(st.st_size));
        readHeader(reader);
        return readBookName(reader);
    } catch (...) {
        return {};
    }
}

BookFileSession::BookFileSession(const std::wstring& path) : path_(path) {
    try {
        location_ = locate(platform::toUtf8(path));
        guard_ = bookLock(location_, path);
        lockProblem_ = lastBookLockProblem();
    } catch (...) {
        guard_.reset();
        lockProblem_ = "the book's lock could not be taken";
    }
}

BookFileSession::~BookFileSession() = default;

bool BookFileSession::locked() const { return guard_ && guard_->acquired(); }

int BookFileSession::load(impl::Book& book, LoadReport& report) {
    report = LoadReport{};
    if (!locked()) return CannotAccess;
    try {
        return loadLocked(book, location_, report, stamp_);
    } catch (...) {
        return Damaged;
    }
}

int BookFileSession::save(impl::Book& book) {
    if (!locked()) return CannotAccess;
    try {
        const FileIdentity loaded = stamp_.identity;
        return saveLocked(book, location_, stamp_.present ? &loaded : nullptr, stamp_);
    } catch (...) {
        return Damaged;
    }
}

}  // namespace addressbook::file
