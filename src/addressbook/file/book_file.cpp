#include "addressbook/file/book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include "addressbook/file/book_writer.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/file/fd_streambuf.h"
#include "addressbook/file/file_replacement.h"
#include "addressbook/file/named_mutex.h"
#include "addressbook/impl/book.h"
#include "platform/file_descriptor.h"
#include "platform/sha256.h"
#include "platform/utf16.h"

namespace addressbook::file {

namespace {

std::unique_ptr<platform::NamedLock> bookLock(const std::wstring& path) { return createLock(lockName(path, true)); }

bool isMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Stamps the file at path as it is now: not present when there is none. False when a file is
// there but cannot be read as a regular file.
bool takeStamp(const std::string& path, FileStamp& stamp) {
    stamp = FileStamp{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        platform::Sha256 hash;
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            hash.update(buffer, static_cast<std::size_t>(n));
        }
        stamp.present = true;
        stamp.size = static_cast<std::uint64_t>(st.st_size);
        stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.hash = hash.finish();
    }
    ::close(fd);
    return ok;
}

// An open book file with its size; not open for anything that is not a readable regular file.
class BookInput {
public:
    explicit BookInput(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        in_.rdbuf()->pubsetbuf(buffer_, sizeof buffer_);
        in_.open(path, std::ios::binary);
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        in_.seekg(0, std::ios::beg);
        if (end < 0 || !in_) return;
        size_ = static_cast<std::uint64_t>(end);
        open_ = true;
    }
    bool isOpen() const { return open_; }
    StreamReader reader() { return StreamReader(in_, size_); }

private:
    char buffer_[1 << 16];
    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool open_ = false;
};

// The load proper; the caller holds the book's lock. The stamp hashes the bytes as they are
// parsed, so the file is read once.
int loadLocked(impl::Book& book, const std::string& file, LoadReport& report, FileStamp& stamp) {
    report = LoadReport{};
    stamp = FileStamp{};
    try {
        if (isMissing(file)) return NotFound;
        book.clear();
        const platform::FileDescriptor input(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        if (input.get() < 0 || ::fstat(input.get(), &st) != 0 || !S_ISREG(st.st_mode)) return CannotAccess;
        HashingFdInBuf buffer(input.get());
        std::istream in(&buffer);
        StreamReader reader(in, static_cast<std::uint64_t>(st.st_size));
        readHeader(reader);
        if (!readBodyVersion0(reader, book, report)) return Damaged;
        // Only a book is stamped, so that a huge file of anything else is not read to its end.
        if (!buffer.readToEnd() || ::fstat(input.get(), &st) != 0) return CannotAccess;
        stamp.present = true;
        stamp.size = static_cast<std::uint64_t>(st.st_size);
        stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.hash = buffer.digest();
        return Ok;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
}

// The save proper; the caller holds the book's lock.
int saveLocked(impl::Book& book, const std::string& file, FileStamp& stamp) {
    try {
        const int code = replaceFile(file, [&book](std::ostream& out) { writeBook(out, book); });
        if (code == Ok && !takeStamp(file, stamp)) stamp = FileStamp{};
        return code;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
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
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return CannotAccess;
        return loadLocked(book, file, report, stamp);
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
    try {
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return CannotAccess;
        return saveLocked(book, platform::toUtf8(path), stamp);
    } catch (...) {
        return Damaged;
    }
}

int save(impl::Book& book, const std::wstring& path) {
    FileStamp ignored;
    return save(book, path, ignored);
}

int saveIfUnchanged(impl::Book& book, const std::wstring& path, const FileStamp& expected, FileStamp& stamp) {
    try {
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return CannotAccess;
        const std::string file = platform::toUtf8(path);
        FileStamp current;
        if (!takeStamp(file, current)) return CannotAccess;
        if (!sameContent(current, expected)) return ChangedElsewhere;
        return saveLocked(book, file, stamp);
    } catch (...) {
        return Damaged;
    }
}

std::wstring readName(const std::wstring& path) noexcept {
    try {
        const std::string file = platform::toUtf8(path);
        if (isMissing(file)) return {};
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return {};
        auto input = std::make_unique<BookInput>(file);
        if (!input->isOpen()) return {};
        StreamReader reader = input->reader();
        readHeader(reader);
        return readBookName(reader);
    } catch (...) {
        return {};
    }
}

BookFileSession::BookFileSession(const std::wstring& path) : path_(path) {
    try {
        guard_ = std::make_unique<LockGuard>(bookLock(path));
    } catch (...) {
        guard_.reset();
    }
}

BookFileSession::~BookFileSession() = default;

bool BookFileSession::locked() const { return guard_ && guard_->acquired(); }

int BookFileSession::load(impl::Book& book, LoadReport& report) {
    report = LoadReport{};
    if (!locked()) return CannotAccess;
    try {
        return loadLocked(book, platform::toUtf8(path_), report, stamp_);
    } catch (...) {
        return Damaged;
    }
}

int BookFileSession::save(impl::Book& book) {
    if (!locked()) return CannotAccess;
    try {
        return saveLocked(book, platform::toUtf8(path_), stamp_);
    } catch (...) {
        return Damaged;
    }
}

}  // namespace addressbook::file
