#include "addressbook/file/save_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "addressbook/file/fd_streambuf.h"
#include "platform/sha256.h"

namespace addressbook::file {

namespace {

// The trailer closes a complete journal: magic, size of the old book, its device and inode, and
// the SHA-256 of the old bytes.
constexpr char kMagic[16] = {'z', 'a', 'b', ' ', 'j', 'o', 'u', 'r', 'n', 'a', 'l', ' ', '1', '\n', 0, 0};
constexpr std::size_t kTrailerSize = 16 + 8 + 8 + 8 + 32;

struct Trailer {
    std::uint64_t size = 0;
    FileIdentity identity;
    std::array<std::uint8_t, 32> hash{};
};

void putU64(char* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint64_t getU64(const char* at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}

bool syncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// The whole range through pread or pwrite, across interruptions and short transfers.
template <typename Transfer, typename Bytes>
bool transferAll(Transfer transfer, int fd, Bytes data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

bool preadAll(int fd, char* data, std::size_t size, off_t offset) { return transferAll(::pread, fd, data, size, offset); }

bool pwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
    return transferAll(::pwrite, fd, data, size, offset);
}

// Copies size bytes from the start of one file to the start of another, hashing them.
bool copyPrefix(int from, int to, std::uint64_t size, platform::Sha256* hash) {
    std::array<char, 1 << 16> buffer;
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - done));
        if (!preadAll(from, buffer.data(), n, static_cast<off_t>(done))) return false;
        if (hash) hash->update(buffer.data(), n);
        if (to >= 0 && !pwriteAll(to, buffer.data(), n, static_cast<off_t>(done))) return false;
        done += n;
    }
    return true;
}

// The trailer of a complete journal; false for one cut short or not a journal at all.
bool readTrailer(int fd, Trailer& trailer) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) < kTrailerSize) return false;
    char raw[kTrailerSize];
    const std::uint64_t contentSize = static_cast<std::uint64_t>(st.st_size) - kTrailerSize;
    if (!preadAll(fd, raw, kTrailerSize, static_cast<off_t>(contentSize))) return false;
    if (std::memcmp(raw, kMagic, sizeof kMagic) != 0) return false;
    trailer.size = getU64(raw + 16);
    trailer.identity.device = getU64(raw + 24);
    trailer.identity.inode = getU64(raw + 32);
    std::memcpy(trailer.hash.data(), raw + 40, 32);
    if (trailer.size != contentSize) return false;
    platform::Sha256 hash;
    return copyPrefix(fd, -1, contentSize, &hash) && hash.finish() == trailer.hash;
}

}  // namespace

std::string journalName(const std::string& bookName) {
    std::string name = "." + bookName + ".journal";
    // A name too long for the folder gets a short one derived from it.
    if (name.size() > 255) name = ".zab-journal-" + platform::sha256Hex(bookName).substr(0, 40);
    return name;
}

bool SaveJournal::create(int folderFd, const std::string& bookName, int bookFd, const struct stat& book) {
    folderFd_ = folderFd;
    name_ = journalName(bookName);
    int fd = ::openat(folderFd, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // An emptied journal another user could not remove: it is taken over, never anything else.
        fd = ::openat(folderFd, name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)) {
            ::close(fd);
            return false;
        }
    }
    if (fd < 0) return false;
    fd_ = platform::FileDescriptor(fd);
    // Its writer holds it while alive; whoever may write the book may read and empty the journal.
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fchmod(fd, book.st_mode & 0666);

    platform::Sha256 hash;
    size_ = static_cast<std::uint64_t>(book.st_size);
    char trailer[kTrailerSize];
    std::memcpy(trailer, kMagic, sizeof kMagic);
    putU64(trailer + 16, size_);
    putU64(trailer + 24, static_cast<std::uint64_t>(book.st_dev));
    putU64(trailer + 32, static_cast<std::uint64_t>(book.st_ino));
    bool ok = ::ftruncate(fd, 0) == 0 && copyPrefix(bookFd, fd, size_, &hash);
    if (ok) {
        const auto digest = hash.finish();
        std::memcpy(trailer + 40, digest.data(), digest.size());
        ok = pwriteAll(fd, trailer, kTrailerSize, static_cast<off_t>(size_)) && syncFd(fd) && syncFd(folderFd);
    }
    if (!ok) discard();
    return ok;
}

bool SaveJournal::restoreInto(int bookFd) {
    return fd_.valid() && copyPrefix(fd_.get(), bookFd, size_, nullptr) && ::ftruncate(bookFd, static_cast<off_t>(size_)) == 0 &&
           syncFd(bookFd);
}

bool SaveJournal::discard() {
    if (!fd_.valid()) return true;
    bool ok = ::unlinkat(folderFd_, name_.c_str(), 0) == 0;
    if (ok) {
        syncFd(folderFd_);
    } else {
        // An empty journal is no journal: the next load leaves the book alone.
        ok = ::ftruncate(fd_.get(), 0) == 0 && syncFd(fd_.get());
    }
    fd_.close();
    return ok;
}

int rollBackInterruptedSave(const BookLocation& location, bool& rolledBack) {
    rolledBack = false;
    if (!location.found()) return 0;
    const int folder = location.folderFd();
    SaveJournal journal;
    journal.folderFd_ = folder;
    journal.name_ = journalName(location.path.name);
    const int fd = ::openat(folder, journal.name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No journal; or something at its name that is no journal of ours (a link, another
        // user's file this user may not touch), which a save will not overwrite either.
        return errno == ENOENT || errno == ELOOP ? 0 : 1;
    }
    journal.fd_ = platform::FileDescriptor(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        journal.fd_.close();
        return 0;
    }
    if (st.st_size == 0) {
        journal.fd_.close();
        return 0;
    }
    // Its writer still alive (holding the book under some other name): hands off.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        journal.fd_.close();
        return 1;
    }
    Trailer trailer;
    if (!readTrailer(fd, trailer)) return journal.discard() ? 0 : 1;  // the book was never touched
    journal.size_ = trailer.size;

    const platform::FileDescriptor book(
        ::openat(folder, location.path.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat bookStat {};
    if (!book.valid()) {
        if (errno == ENOENT) return journal.discard() ? 0 : 1;  // the book is gone: nothing to put back
        journal.fd_.close();
        return 1;
    }
    if (::fstat(book.get(), &bookStat) != 0 || !S_ISREG(bookStat.st_mode)) {
        journal.fd_.close();
        return 1;
    }
    const FileIdentity identity{static_cast<std::uint64_t>(bookStat.st_dev), static_cast<std::uint64_t>(bookStat.st_ino)};
    if (!(identity == trailer.identity)) return journal.discard() ? 0 : 1;  // another file took the name since
    if (!journal.restoreInto(book.get())) {
        journal.fd_.close();
        return 1;
    }
    rolledBack = true;
    return journal.discard() ? 0 : 1;
}

}  // namespace addressbook::file
