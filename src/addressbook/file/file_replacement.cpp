#include "addressbook/file/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "addressbook/file/builder_exception.h"
#include "addressbook/file/fd_streambuf.h"
#include "addressbook/file/save_journal.h"
#include "platform/file_descriptor.h"

namespace addressbook::file {

namespace {

constexpr int kOk = 0;
constexpr int kCannotAccess = 1;
constexpr int kDamaged = 4;

// Removes a name in a folder when the scope ends unless the file was kept.
class RemoveOnExit {
public:
    RemoveOnExit(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~RemoveOnExit() {
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    void keep() { name_.clear(); }

private:
    int folder_;
    std::string name_;
};

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t processUmask() {
    // Reading the mask from /proc leaves it untouched for other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool syncDescriptor(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

int runWriter(int fd, const ContentWriter& write) {
    FdOutBuf buffer(fd);
    std::ostream out(&buffer);
    try {
        write(out);
        out.flush();
        if (!out) return kDamaged;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return kDamaged;
    }
    return kOk;
}

bool copyContent(int from, int to) {
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(n))) return false;
        offset += n;
    }
}

// Makes a new file in folder named prefix + 6 random characters, open for reading and writing and
// held with flock while its writer lives; invalid when the folder takes none.
platform::FileDescriptor makeUniqueFile(int folder, const std::string& prefix, std::string& name) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i) name += letters[pick(random)];
        platform::FileDescriptor fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid()) {
            ::flock(fd.get(), LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    name.clear();
    return platform::FileDescriptor();
}

// A save killed between creating its temporary file and renaming it leaves that file behind. Its
// writer holds it with flock while alive, so only a file nobody holds is stale: a writer that came
// to the book by another lock name keeps its file.
void removeStaleTemporaries(int folder, const std::string& prefix) {
    const int listed = ::dup(folder);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const platform::FileDescriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(folder, name.c_str(), 0);
    }
    ::closedir(dir);
}

constexpr const char* kAccessList = "system.posix_acl_access";

// The book's access list as stored; empty when it has none (or its file system keeps none). Read
// through a handle on the book itself, never through a path a link could redirect.
std::optional<std::string> accessListOf(const TargetFile& target) {
    const platform::FileDescriptor handle(::openat(target.folder->get(), target.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!handle.valid() || ::fstat(handle.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_ino) != target.identity.inode) {
        return std::nullopt;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(handle.get());
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.c_str(), kAccessList, nullptr, 0);
        if (size < 0) {
            if (errno == ENODATA || errno == ENOTSUP) return std::string();
            return std::nullopt;
        }
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t read = ::getxattr(path.c_str(), kAccessList, list.data(), list.size());
        if (read >= 0) {
            list.resize(static_cast<std::size_t>(read));
            return list;
        }
        if (errno != ERANGE) return std::nullopt;  // ERANGE: the list grew meanwhile
    }
    return std::nullopt;
}

// Gives the new file the book's owner, group, access list and mode; false when any of them cannot
// be had (another user's book, a group we are not in), and the book must then be written in place.
bool keepAttributes(int fd, const TargetFile& target) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const uid_t owner = st.st_uid == target.owner ? static_cast<uid_t>(-1) : target.owner;
    const gid_t group = st.st_gid == target.group ? static_cast<gid_t>(-1) : target.group;
    if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) && ::fchown(fd, owner, group) != 0) return false;

    const std::optional<std::string> list = accessListOf(target);
    if (!list) return false;
    if (!list->empty()) {
        if (::fsetxattr(fd, kAccessList, list->data(), list->size(), 0) != 0) return false;
    } else if (::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return false;  // a list the folder's default gave the new file, which the book did not have
    }
    // After the owner changed: a change of owner clears the set-id bits.
    if (::fchmod(fd, target.mode) != 0 || ::fstat(fd, &st) != 0) return false;
    return st.st_uid == target.owner && st.st_gid == target.group && (st.st_mode & 07777) == target.mode;
}

FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Where no journal fits beside the book: the old content set aside in the temporary folder and put
// back when writing fails. Not safe against a crash, as before journals; only a folder that takes no
// new file (or a name too long for one) comes here.
int writeInPlaceWithTemporaryBackup(int book, const ContentWriter& write) {
    const char* tmp = std::getenv("TMPDIR");
    std::string backup = std::string(tmp && *tmp ? tmp : "/tmp") + "/zabXXXXXX";
    platform::FileDescriptor copy(::mkostemp(backup.data(), O_CLOEXEC));
    if (!copy.valid()) return kCannotAccess;
    std::optional<RemoveOnExit> removeBackup;
    removeBackup.emplace(AT_FDCWD, backup);
    if (!copyContent(book, copy.get()) || !syncDescriptor(copy.get())) return kCannotAccess;

    int code = ::ftruncate(book, 0) == 0 && ::lseek(book, 0, SEEK_SET) == 0 ? runWriter(book, write) : kDamaged;
    if (code == kOk && !syncDescriptor(book)) code = kDamaged;
    if (code == kOk) return kOk;
    if (::ftruncate(book, 0) != 0 || ::lseek(book, 0, SEEK_SET) != 0 || !copyContent(copy.get(), book) ||
        !syncDescriptor(book)) {
        // The backup is now the only intact copy of the book: it stays where it is.
        removeBackup->keep();
    }
    return code;
}

}  // namespace

std::string temporaryPrefix(const std::string& path) {
    std::string prefix = ".";
    prefix += baseOf(path);
    prefix += ".saving-";
    return prefix;
}

int inspectTarget(const BookLocation& location, TargetFile& target) {
    target = TargetFile{};
    target.path = location.full();
    target.folder = location.folder;
    target.name = location.path.name;
    if (!location.found()) return kCannotAccess;
    struct stat st {};
    if (::fstatat(location.folderFd(), target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? kOk : kCannotAccess;
    }
    // The path was resolved moments ago: a link here now was put in its place meanwhile.
    if (!S_ISREG(st.st_mode)) return kCannotAccess;
    // The mode is tested itself because root passes every access check.
    if ((st.st_mode & 0222) == 0 || ::faccessat(location.folderFd(), target.name.c_str(), W_OK, 0) != 0) {
        return kCannotAccess;
    }
    target.exists = true;
    target.mode = st.st_mode & 07777;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    target.links = st.st_nlink;
    target.identity = identityOf(st);
    return kOk;
}

int inspectTarget(const std::string& path, TargetFile& target) { return inspectTarget(locate(path), target); }

std::optional<int> replaceThroughTemporary(const TargetFile& target, const ContentWriter& write) {
    const int folder = target.folder->get();
    const std::string prefix = temporaryPrefix(target.name);
    removeStaleTemporaries(folder, prefix);

    std::string temporary;
    platform::FileDescriptor fd = makeUniqueFile(folder, prefix, temporary);
    if (!fd.valid()) return std::nullopt;
    RemoveOnExit removeTemporary(folder, temporary);

    if (target.exists) {
        if (!keepAttributes(fd.get(), target)) return std::nullopt;
    } else if (::fchmod(fd.get(), 0666 & ~processUmask()) != 0) {
        return kDamaged;
    }

    if (const int code = runWriter(fd.get(), write); code != kOk) return code;
    if (!syncDescriptor(fd.get())) return kDamaged;
    // A rename never follows a link at the book's name: whatever was put there is replaced itself.
    // A sticky folder refuses renaming over another user's book; the write in place still can.
    if (::renameat(folder, temporary.c_str(), folder, target.name.c_str()) != 0) return std::nullopt;
    removeTemporary.keep();
    fd.close();  // held until now so that no sweep takes it for a dead writer's; its bytes are synced
    syncDescriptor(folder);  // makes the rename itself durable
    return kOk;
}

int writeInPlaceWithBackup(const TargetFile& target, const ContentWriter& write) {
    const int folder = target.folder->get();
    if (!target.exists) {
        platform::FileDescriptor fd(
            ::openat(folder, target.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.valid()) return kCannotAccess;
        int code = runWriter(fd.get(), write);
        if (code == kOk && !syncDescriptor(fd.get())) code = kDamaged;
        if (!fd.close() && code == kOk) code = kDamaged;
        if (code != kOk) ::unlinkat(folder, target.name.c_str(), 0);
        return code;
    }

    // No O_CREAT for an existing book: with fs.protected_regular set, the kernel refuses it for
    // another user's file in a sticky folder. O_NONBLOCK: whatever took the name meanwhile must not
    // hold the save up.
    platform::FileDescriptor fd(::openat(folder, target.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return errno == ELOOP ? kDamaged : kCannotAccess;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return kCannotAccess;
    if (!S_ISREG(st.st_mode) || !(identityOf(st) == target.identity)) return kDamaged;  // not the file inspected
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    SaveJournal journal;
    if (!journal.create(folder, target.name, fd.get(), st)) {
        return writeInPlaceWithTemporaryBackup(fd.get(), write);
    }
    int code = ::ftruncate(fd.get(), 0) == 0 && ::lseek(fd.get(), 0, SEEK_SET) == 0 ? runWriter(fd.get(), write) : kDamaged;
    if (code == kOk && !syncDescriptor(fd.get())) code = kDamaged;
    if (code == kOk) {
        if (journal.discard()) return kOk;
        code = kDamaged;  // a journal left behind would undo this save later: undo it now
    }
    // When even that fails, the journal stays and the next load puts the old book back.
    if (journal.restoreInto(fd.get())) journal.discard();
    return code;
}

int replaceFile(const BookLocation& location, const ContentWriter& write, const FileIdentity* loaded) {
    bool rolledBack = false;
    if (rollBackInterruptedSave(location, rolledBack) != kOk) return kCannotAccess;
    if (loaded) {
        // The save writes the file that was loaded or nothing: not whatever took its name since.
        struct stat st {};
        if (!location.found() ||
            ::fstatat(location.folderFd(), location.path.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || !(identityOf(st) == *loaded)) {
            return kDamaged;
        }
    }
    TargetFile target;
    if (const int code = inspectTarget(location, target); code != kOk) return code;
    // Replacing one name of a book with several links would part it from the others.
    if (!target.exists || target.links == 1) {
        if (const auto result = replaceThroughTemporary(target, write)) return *result;
    }
    return writeInPlaceWithBackup(target, write);
}

int replaceFile(const std::string& path, const ContentWriter& write) { return replaceFile(locate(path), write, nullptr); }

}  // namespace addressbook::file
