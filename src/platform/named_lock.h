#pragma once
// Inter-process named locks: flock(2) on a file in the lock folder, whose name is the lock name's
// UTF-8 bytes with every byte outside [A-Za-z0-9._-] written as %XX. The fax driver's Linux side
// locks the same files, so the naming must not change.
#include <sys/types.h>

#include <string>

namespace platform {

// Lock name for a key (normally a full file path): backslashes become slashes and, for
// system-wide locks, "Global\\" goes in front. Case is kept.
std::wstring lockName(const std::wstring& key, bool global);

// The lock folder: ZAB_LOCK_DIR when set, else /tmp/zab-locks.
std::string lockDirectory();

// The file name (without folder) that stands for a lock name. Names longer than 255 bytes keep
// their first 190 bytes, then '~' and the lower-case hex SHA-256 of the whole lock name.
std::string lockFileName(const std::wstring& lockName);

// Opens the lock file at path for reading and writing, creating it with mode 0666 when missing;
// -1 when that fails. Symbolic links are not followed.
int openLockFile(const std::string& path);

// The open(2) the lock files go through; tests replace it to see the flags of each call.
using LockFileOpen = int (*)(const char* path, int flags, mode_t mode);
extern LockFileOpen lockFileOpen;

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

    // Creates or opens the lock file (creating the lock folder with mode 1777 when missing).
    // False when that is impossible.
    bool open(const std::wstring& lockName);
    bool isOpen() const { return fd_ >= 0; }
    // Unbounded wait for the exclusive lock. False when the wait fails.
    bool lock();
    // Attempt without waiting.
    bool tryLock();
    void unlock();
    void close();

private:
    int fd_ = -1;
    bool locked_ = false;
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
