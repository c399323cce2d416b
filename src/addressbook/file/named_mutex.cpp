#include "addressbook/file/named_mutex.h"

namespace addressbook::file {

std::wstring lockName(const std::wstring& key, bool global) { return platform::lockName(key, global); }

std::unique_ptr<platform::NamedLock> createLock(const std::wstring& name) {
    auto lock = std::make_unique<platform::NamedLock>();
    if (!lock->open(name)) return nullptr;
    return lock;
}

std::unique_ptr<platform::NamedLock> createSharedLock(const std::wstring& key) {
    // Lock files are made openable by every user when created, which is all the access list of a
    // shared lock has to grant.
    return createLock(lockName(key, true));
}

LockGuard::LockGuard(std::unique_ptr<platform::NamedLock> lock) : lock_(std::move(lock)) {
    acquired_ = lock_ && lock_->lock();
}

LockGuard::~LockGuard() {
    if (lock_) lock_->close();
}

}  // namespace addressbook::file
