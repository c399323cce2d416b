#include "addressbook/file/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "addressbook/file/builder_exception.h"
#include "addressbook/file/fd_streambuf.h"
#include "platform/file_descriptor.h"

namespace addressbook::file {

namespace {

constexpr int kOk = 0;
constexpr int kCannotAccess = 1;
constexpr int kDamaged = 4;

// Removes a file when the scope ends unless the file was kept.
class RemoveOnExit {
public:
    explicit RemoveOnExit(std::string path) : path_(std::move(path)) {}
    ~RemoveOnExit() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    void keep() { path_.clear(); }

private:
    std::string path_;
};

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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

void syncFolder(const std::string& folder) {
    // Makes the rename itself durable; a folder that cannot be synced changes nothing of the result.
    platform::FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) syncDescriptor(dir.get());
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
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(n))) return false;
    }
}

bool copyFile(const std::string& from, const std::string& to) {
    platform::FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return false;
    platform::FileDescriptor out(::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!out.valid()) return false;
    return copyContent(in.get(), out.get()) && syncDescriptor(out.get()) && out.close();
}

// A save killed between creating its temporary file and renaming it leaves that file behind. Only
// the holder of the book's lock creates them, so under the lock every one of them is stale.
void removeStaleTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

constexpr const char* kAccessList = "system.posix_acl_access";

// The book's access list as stored; empty when it has none (or its file system keeps none).
std::optional<std::string> accessListOf(const std::string& path) {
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

    const std::optional<std::string> list = accessListOf(target.path);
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

}  // namespace

std::string temporaryPrefix(const std::string& path) {
    std::string prefix = ".";
    prefix += baseOf(path);
    prefix += ".saving-";
    return prefix;
}

int inspectTarget(const std::string& path, TargetFile& target) {
    target = TargetFile{};
    target.path = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? kOk : kCannotAccess;
    if (!S_ISREG(st.st_mode)) return kCannotAccess;
    // The mode is tested itself because root passes every access check.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return kCannotAccess;
    target.exists = true;
    target.mode = st.st_mode & 07777;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    target.links = st.st_nlink;

    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) return kCannotAccess;
        target.path = resolved;
        std::free(resolved);
    }
    return kOk;
}

std::optional<int> replaceThroughTemporary(const TargetFile& target, const ContentWriter& write) {
    const std::string folder = folderOf(target.path);
    const std::string prefix = temporaryPrefix(target.path);
    removeStaleTemporaries(folder, prefix);

    std::string temporary = folder + "/" + prefix + "XXXXXX";
    platform::FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    RemoveOnExit removeTemporary(temporary);

    if (target.exists) {
        if (!keepAttributes(fd.get(), target)) return std::nullopt;
    } else if (::fchmod(fd.get(), 0666 & ~processUmask()) != 0) {
        return kDamaged;
    }

    if (const int code = runWriter(fd.get(), write); code != kOk) return code;
    if (!syncDescriptor(fd.get()) || !fd.close()) return kDamaged;
    // A sticky folder refuses renaming over another user's book; the write in place still can.
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) return std::nullopt;
    removeTemporary.keep();
    syncFolder(folder);
    return kOk;
}

int writeInPlaceWithBackup(const TargetFile& target, const ContentWriter& write) {
    std::string backup;
    std::optional<RemoveOnExit> removeBackup;
    if (target.exists) {
        const char* tmp = std::getenv("TMPDIR");
        backup = std::string(tmp && *tmp ? tmp : "/tmp") + "/zabXXXXXX";
        platform::FileDescriptor made(::mkostemp(backup.data(), O_CLOEXEC));
        if (!made.valid()) return kCannotAccess;
        made.close();
        removeBackup.emplace(backup);
        if (!copyFile(target.path, backup)) return kCannotAccess;
    }

    // No O_CREAT for an existing book: with fs.protected_regular set, the kernel refuses it for
    // another user's file in a sticky folder.
    const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | (target.exists ? 0 : O_CREAT);
    platform::FileDescriptor fd(::open(target.path.c_str(), flags, 0666));
    if (!fd.valid()) return kCannotAccess;

    int code = runWriter(fd.get(), write);
    if (code == kOk && !syncDescriptor(fd.get())) code = kDamaged;
    if (!fd.close() && code == kOk) code = kDamaged;
    if (code == kOk) return kOk;

    if (!target.exists) {
        ::unlink(target.path.c_str());
    } else if (!copyFile(backup, target.path)) {
        // The backup is now the only intact copy of the book: it stays where it is.
        removeBackup->keep();
    }
    return code;
}

int replaceFile(const std::string& path, const ContentWriter& write) {
    TargetFile target;
    if (const int code = inspectTarget(path, target); code != kOk) return code;
    // Replacing one name of a book with several links would part it from the others.
    if (!target.exists || target.links == 1) {
        if (const auto result = replaceThroughTemporary(target, write)) return *result;
    }
    return writeInPlaceWithBackup(target, write);
}

}  // namespace addressbook::file
