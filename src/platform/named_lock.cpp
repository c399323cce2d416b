/*
 * Implements cross-process named locks as flock on files named by the SHA-256 of the lock name,
 * kept in a shared sticky folder or a per-user private folder. NamedLock::open first validates the
 * folder, creating it when needed, then opens or creates the lock file. lock, tryLock or the
 * waiting lock then take an exclusive flock; unlock and close release it. LocalMutex is separate
 * and in-process: every instance built with the same name shares one std::mutex.
 */
#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/sha256.h"
#include "platform/utf16.h"

namespace platform {
namespace {

std::string describe(const std::string& dir, const std::string& what) { return "the lock folder " + dir + " " + what; }

std::string examineShared(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        if (errno != ENOENT) return describe(dir, std::string("cannot be examined: ") + std::strerror(errno));
        std::error_code ignored;
        // Parent folders are made with default modes; errors are ignored because the mkdir below
        // reports them.
        std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ignored);
        // Mode 01777 lets every user create lock files, while the sticky bit lets each remove only
        // their own.
        if (::mkdir(dir.c_str(), 01777) == 0) {
            ::chmod(dir.c_str(), 01777);  // mkdir is subject to the umask
        } else if (errno != EEXIST) {
            return describe(dir, std::string("cannot be made: ") + std::strerror(errno));
        }
        // Examined again after mkdir, so a folder made at the same moment by another process is
        // checked like any existing one.
        if (::lstat(dir.c_str(), &st) != 0) return describe(dir, "cannot be examined");
    }
    if (S_ISLNK(st.st_mode)) return describe(dir, "is a symbolic link; refusing it");
    if (!S_ISDIR(st.st_mode)) return describe(dir, "is not a folder");
    // Without the sticky bit, whoever may write the folder may delete another's lock file, and two
    // processes could then hold "one" lock.
    if ((st.st_mode & 0022) != 0 && (st.st_mode & S_ISVTX) == 0) {
        return describe(dir, "is writable by other users but not sticky, so they could remove its locks; refusing it");
    }
    return {};
}

std::string examineOwn(const std::string& dir, bool create) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        if (errno != ENOENT || !create) return describe(dir, std::string("cannot be examined: ") + std::strerror(errno));
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            return describe(dir, std::string("cannot be made: ") + std::strerror(errno));
        }
        if (::lstat(dir.c_str(), &st) != 0) return describe(dir, "cannot be examined");
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return describe(dir, "is not a folder");
    // The folder must belong to the effective user and grant no group or other permission at all.
    if (st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) {
        return describe(dir, "is not private to this user (it must be theirs with mode 0700); refusing it");
    }
    return {};
}

bool userFolderInsideShared() {
    const char* locks = std::getenv("ZAB_LOCK_DIR");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The per-user folder lives inside the shared one when ZAB_LOCK_DIR is set or XDG_RUNTIME_DIR
    // is unset or empty.
    return (locks && *locks) || !(runtime && *runtime);
}

}  // namespace

// A plain open by default; being an assignable variable, it lets another open routine be put in
// its place.
LockFileOpen lockFileOpen = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };

int openLockFile(const std::string& path) {
    // An existing lock file is opened without O_CREAT: where fs.protected_regular is set, the kernel
    // refuses an O_CREAT open of another user's file in the sticky lock folder, even an existing one.
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    // Lock files are never deleted, so losing the race to create one settles on the next attempt.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = lockFileOpen(path.c_str(), flags, 0);
        // Success, or any error other than ENOENT, ends the attempt here; ENOENT goes on to the
        // exclusive create.
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = lockFileOpen(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            fchmod(fd, 0666);  // the umask must not keep other users out
            return fd;
        }
        // EEXIST means another process created the file between the two opens, so the next round
        // opens it without O_CREAT.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

std::wstring lockName(const std::wstring& key, bool global) {
    std::wstring name = global ? L"Global\\" : L"";
    // Backslashes become slashes, with the "Global\" prefix for global names: key "a\b" with
    // global gives "Global\a/b".
    for (wchar_t ch : key) name += (ch == L'\\') ? L'/' : ch;
    return name;
}

std::string lockDirectory() {
    if (const char* dir = std::getenv("ZAB_LOCK_DIR"); dir && *dir) return dir;
    return "/tmp/zab-locks";
}

std::string userLockDirectory() {
    // ZAB_LOCK_DIR moves every lock, so that a test or a private setup keeps them all together.
    if (userFolderInsideShared()) return lockDirectory() + "/user-" + std::to_string(::geteuid());
    // Reached only when XDG_RUNTIME_DIR is set and non-empty, so getenv returns a usable string
    // here.
    return std::getenv("XDG_RUNTIME_DIR");
}

std::string lockDirectory(LockScope scope) { return scope == LockScope::Shared ? lockDirectory() : userLockDirectory(); }

std::string prepareLockDirectory(LockScope scope) {
    if (scope == LockScope::Shared) return examineShared(lockDirectory());
    if (!userFolderInsideShared()) return examineOwn(userLockDirectory(), false);
    // Here the user folder sits inside the shared one, so the shared folder is checked or made
    // first.
    if (std::string problem = examineShared(lockDirectory()); !problem.empty()) return problem;
    return examineOwn(userLockDirectory(), true);
}

std::string lockFileName(const std::wstring& name) {
    // Lone surrogates keep their own bytes, so that two different names never share a file.
    return sha256Hex(toUtf8(name, true));
}

NamedLock::~NamedLock() { close(); }

// The moved-from object keeps no descriptor, so its destructor neither unlocks nor closes the file
// now owned here.
NamedLock::NamedLock(NamedLock&& other) noexcept : fd_(other.fd_), locked_(other.locked_), problem_(std::move(other.problem_)) {
    other.fd_ = -1;
    other.locked_ = false;
}

NamedLock& NamedLock::operator=(NamedLock&& other) noexcept {
    if (this != &other) {
        // Any lock and descriptor held here are released before taking over the other's.
        close();
        fd_ = other.fd_;
        locked_ = other.locked_;
        problem_ = std::move(other.problem_);
        other.fd_ = -1;
        other.locked_ = false;
    }
    return *this;
}

bool NamedLock::open(const std::wstring& name, LockScope scope) {
    // Reopening first releases any earlier lock and descriptor.
    close();
    problem_ = prepareLockDirectory(scope);
    if (!problem_.empty()) return false;
    const std::string path = lockDirectory(scope) + "/" + lockFileName(name);
    fd_ = openLockFile(path);
    // errno still holds the failure of the last open in openLockFile.
    if (fd_ < 0) problem_ = "the lock file " + path + " cannot be opened: " + std::strerror(errno);
    return fd_ >= 0;
}

bool NamedLock::lock() {
    if (fd_ < 0) return false;
    int rc;
    do {
        rc = flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
    return locked_;
}

LockOutcome NamedLock::lock(const LockWait& wait) {
    if (fd_ < 0) return LockOutcome::Failed;
    // With neither a limit nor a callback, this blocks in flock instead of polling.
    if (!wait.limit && !wait.keepWaiting) return lock() ? LockOutcome::Acquired : LockOutcome::Failed;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    constexpr auto step = std::chrono::milliseconds(100);
    for (;;) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return LockOutcome::Acquired;
        }
        // EINTR is treated like contention and tried again in the next round.
        if (errno != EWOULDBLOCK && errno != EINTR) return LockOutcome::Failed;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (wait.limit && waited >= *wait.limit) return LockOutcome::TimedOut;
        // The callback receives the time waited so far; returning false cancels the wait.
        if (wait.keepWaiting && !wait.keepWaiting(waited)) return LockOutcome::Cancelled;
        auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(step);
        // The sleep never runs past the limit: with a 250 ms limit and 180 ms waited, the pause is
        // 70 ms.
        if (wait.limit) pause = std::min(pause, *wait.limit - waited);
        std::this_thread::sleep_for(pause);
    }
}

bool NamedLock::tryLock() {
    if (fd_ < 0) return false;
    locked_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
    return locked_;
}

void NamedLock::unlock() {
    // Only a lock held by this object is released.
    if (fd_ >= 0 && locked_) flock(fd_, LOCK_UN);
    locked_ = false;
}

void NamedLock::close() {
    unlock();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// A failed open skips lock, so acquired_ is true only when both steps succeed.
ScopedNamedLock::ScopedNamedLock(const std::wstring& name) { acquired_ = lock_.open(name) && lock_.lock(); }

LocalMutex::LocalMutex(const std::wstring& name) {
    static std::mutex registryGuard;
    // The map is never destroyed, so mutexes stay valid even while static objects are being torn
    // down.
    static auto* registry = new std::map<std::wstring, std::mutex>();  // lives as long as the process
    std::lock_guard<std::mutex> guard(registryGuard);
    // operator[] creates a mutex the first time a name is seen. std::map nodes never move, so the
    // stored pointer stays valid as more names are added.
    mutex_ = &(*registry)[name];
}

// mutex_ is stored untyped and cast back to the std::mutex it points at.
void LocalMutex::lock() { static_cast<std::mutex*>(mutex_)->lock(); }
void LocalMutex::unlock() { static_cast<std::mutex*>(mutex_)->unlock(); }

}  // namespace platform
