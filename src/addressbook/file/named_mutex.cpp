/*
 * Keeps the process-wide BookLockWait behind a mutex and turns it into the platform wait for each
 * book lock. lockBook opens the named lock, builds the wait from a copy of the setting and hands
 * both to LockGuard, whose constructor does the waiting and whose destructor closes the lock. The
 * outcome becomes a sentence in a per-thread lastProblem.
 */
#include "addressbook/file/named_mutex.h"

#include <mutex>

namespace addressbook::file {

namespace {

std::mutex waitGuard;
BookLockWait& waitSetting() {
    static BookLockWait wait;
    return wait;
}
// Per thread, so lastBookLockProblem reports only the calling thread's last attempt.
thread_local std::string lastProblem;

}  // namespace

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

void setBookLockWait(BookLockWait wait) {
    std::lock_guard<std::mutex> hold(waitGuard);
    waitSetting() = std::move(wait);
}

// Returns a copy, so the keepWaiting callback is later run without waitGuard held.
BookLockWait bookLockWait() {
    std::lock_guard<std::mutex> hold(waitGuard);
    return waitSetting();
}

// With a null lock nothing is waited for and outcome_ keeps its default Failed, so acquired() is
// false.
LockGuard::LockGuard(std::unique_ptr<platform::NamedLock> lock, const platform::LockWait& wait) : lock_(std::move(lock)) {
    if (lock_) outcome_ = lock_->lock(wait);
}

LockGuard::~LockGuard() {
    if (lock_) lock_->close();
}

const std::string& lastBookLockProblem() { return lastProblem; }

std::unique_ptr<LockGuard> lockBook(const std::wstring& name, const std::wstring& book) {
    lastProblem.clear();
    auto lock = std::make_unique<platform::NamedLock>();
    if (!lock->open(name)) {
        lastProblem = lock->problem();
        // Still a guard, never null: its outcome is Failed, so callers need only check acquired().
        return std::make_unique<LockGuard>(nullptr);
    }
    const BookLockWait setting = bookLockWait();
    platform::LockWait wait;
    wait.limit = setting.limit;
    if (setting.keepWaiting) {
        wait.keepWaiting = [&setting, &book](std::chrono::milliseconds waited) { return setting.keepWaiting(book, waited); };
    }
    auto guard = std::make_unique<LockGuard>(std::move(lock), wait);
    switch (guard->outcome()) {
    case platform::LockOutcome::Acquired: break;
    case platform::LockOutcome::TimedOut:
        lastProblem = "another program holds the book's lock; gave up after " +
                      std::to_string(setting.limit ? setting.limit->count() : 0) + " ms";
        break;
    case platform::LockOutcome::Cancelled: lastProblem = "the wait for the book's lock was given up"; break;
    case platform::LockOutcome::Failed: lastProblem = "the book's lock could not be taken"; break;
    }
    return guard;
}

}  // namespace addressbook::file
