#pragma once
// Named locks that bracket every access to a shared file. The fax driver and other copies of the
// editor use the same names, so that no one sees a half-written file.
#include <memory>
#include <string>

#include "platform/named_lock.h"

namespace addressbook::file {

// "Global\" + key with slashes for system-wide locks; the key with slashes otherwise.
std::wstring lockName(const std::wstring& key, bool global);

// Creates or opens the lock with that name, not owned; null when it cannot be had.
std::unique_ptr<platform::NamedLock> createLock(const std::wstring& name);

// Creates or opens the system-wide lock for key ("Global\" + key with slashes), openable by every
// user; null when it cannot be had.
std::unique_ptr<platform::NamedLock> createSharedLock(const std::wstring& key);

// The locking protocol: waits without limit on a created lock and releases it when the scope
// ends, exceptions included. acquired() false means the guarded operation must be treated as
// failed (the lock was null or the wait did not succeed).
class LockGuard {
public:
    explicit LockGuard(std::unique_ptr<platform::NamedLock> lock);
    ~LockGuard();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<platform::NamedLock> lock_;
    bool acquired_ = false;
};

}  // namespace addressbook::file
