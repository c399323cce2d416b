#pragma once
// Inter-process named locks: flock(2) on a file in a lock folder, whose name is the lower-case hex
// SHA-256 of the lock name's UTF-8 bytes, so that no path can be read from the folder. The fax
// driver's Linux side locks the same files, so the naming must not change.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Lock name for a key (normally a full file path): backslashes become slashes and, for
// system-wide locks, "Global\\" goes in front. Case is kept.
std::wstring lockName(const std::wstring& key, bool global);

// Where a lock lives: the folder shared by every user (books), or the user's own folder (locks
// that concern one user alone, such as the editor's single instance).
enum class LockScope { Shared, User };

// The shared lock folder: ZAB_LOCK_DIR when set, else /tmp/zab-locks.
std::string lockDirectory();
// The user's own lock folder: $XDG_RUNTIME_DIR when set, else /tmp/zab-user-UID.
std::string userLockDirectory();
std::string lockDirectory(LockScope scope);

// Makes the folder of scope when it is missing and checks that no other user can tamper with the
// locks in it. Empty when it is fit; otherwise a sentence saying why not. A shared folder must be
// a real folder (no link) that is sticky or writable by its owner alone; a user's folder must
// belong to this user and be closed to everyone else.
std::string prepareLockDirectory(LockScope scope);

// The file name (without folder) that stands for a lock name: 64 lower-case hex digits.
std::string lockFileName(const std::wstring& lockName);

// Opens the lock file at path for reading and writing, creating it with mode 0666 when missing;
// -1 when that fails. Symbolic links are not followed.
int openLockFile(const std::string& path);

// The open(2) the lock files go through; tests replace it to see the flags of each call.
using LockFileOpen = int (*)(const char* path, int flags, mode_t mode);
extern LockFileOpen lockFileOpen;

// How long a wait for a lock may last. Without a limit the wait has no end. keepWaiting, when set,
// is asked about every 100 ms while the lock is held elsewhere (with the time waited so far); false
// gives up. Without either, the wait blocks in the kernel.
struct LockWait {
    std::optional<std::chrono::milliseconds> limit;
    std::function<bool(std::chrono::milliseconds waited)> keepWaiting;
};

enum class LockOutcome { Acquired, TimedOut, Cancelled, Failed };

// One open handle on a named lock. Not copyable; closing (or destruction, or process death)
// releases the lock.
class NamedLock {
public:
    NamedLock() = default;
    ~NamedLock();
    NamedLock(NamedLock&& other) noexcept;
    NamedLock& operator=(NamedLock&& other) noexcept;
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Creates or opens the lock file in the folder of scope (creating the shared folder with mode
    // 1777 when missing). False when that is impossible or the folder is unfit; problem() says why.
    bool open(const std::wstring& lockName, LockScope scope = LockScope::Shared);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& problem() const { return problem_; }
    // Unbounded wait for the exclusive lock. False when the wait fails.
    bool lock();
    // A wait bounded or watched as wait says.
    LockOutcome lock(const LockWait& wait);
    // Attempt without waiting.
    bool tryLock();
    void unlock();
    void close();

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string problem_;
};

// Holds a named lock for one scope: opens it and waits without limit; released on every exit path,
// exceptions included. acquired() is false when the lock could not be opened or the wait failed;
// the guarded operation must then not run.
class ScopedNamedLock {
public:
    explicit ScopedNamedLock(const std::wstring& lockName);
    bool acquired() const { return acquired_; }

private:
    NamedLock lock_;
    bool acquired_ = false;
};

// Process-local named mutex: one std::mutex per name inside this process.
class LocalMutex {
public:
    explicit LocalMutex(const std::wstring& name);
    void lock();
    void unlock();

private:
    void* mutex_;  // std::mutex owned by a process-wide registry; never freed
};

}  // namespace platform
