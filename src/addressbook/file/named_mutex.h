#pragma once
// Named locks that bracket every access to a shared file. The fax driver and other copies of the
// editor use the same names, so that no one sees a half-written file.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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

// How this process waits for a book's lock. By default without end, as the fax driver does.
// zabtool sets a limit; the editor sets keepWaiting, which is asked about every 100 ms while
// another program holds the book (with the book's path and the time waited), to show that it waits
// and to let the user give up by answering false. A wait that ends without the lock makes the load
// or save answer 1 (CannotAccess).
struct BookLockWait {
    std::optional<std::chrono::milliseconds> limit;
    std::function<bool(const std::wstring& book, std::chrono::milliseconds waited)> keepWaiting;
};
void setBookLockWait(BookLockWait wait);
BookLockWait bookLockWait();

// The locking protocol: waits on a created lock (without limit unless wait says otherwise) and
// releases it when the scope ends, exceptions included. acquired() false means the guarded
// operation must be treated as failed (the lock was null or the wait did not succeed).
class LockGuard {
public:
    explicit LockGuard(std::unique_ptr<platform::NamedLock> lock, const platform::LockWait& wait = {});
    ~LockGuard();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    bool acquired() const { return outcome_ == platform::LockOutcome::Acquired; }
    platform::LockOutcome outcome() const { return outcome_; }

private:
    std::unique_ptr<platform::NamedLock> lock_;
    platform::LockOutcome outcome_ = platform::LockOutcome::Failed;
};

// Why the last lock of a book this thread tried to take was not had: empty after a success, else a
// sentence (an unfit lock folder, a wait that timed out or was given up).
const std::string& lastBookLockProblem();

// Takes the book lock of name with this process's BookLockWait; book is the path told to
// keepWaiting. Sets lastBookLockProblem().
std::unique_ptr<LockGuard> lockBook(const std::wstring& name, const std::wstring& book);

}  // namespace addressbook::file
