#pragma once
// Reading and writing whole book files. Every access holds the book's system-wide lock.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "addressbook/file/book_location.h"
#include "addressbook/file/book_reader.h"

namespace addressbook::impl {
class Book;
}

namespace addressbook::file {

class LockGuard;

// File result codes.
enum Result : int {
    Ok = 0,
    CannotAccess = 1,   // lock, open or write failure, or a write-protected file
    BadSignature = 2,
    BadVersion = 3,
    Damaged = 4,
    NotFound = 5,
    ChangedElsewhere = 6,  // only from saveIfUnchanged: another program wrote the file meanwhile
};

// What a program knows of the file it loaded or saved, to notice another writer before saving.
struct FileStamp {
    bool present = false;          // a file existed
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;   // modification time in nanoseconds
    std::array<std::uint8_t, 32> hash{};  // SHA-256 of the bytes
    FileIdentity identity;         // which file it was
    std::string canonical;         // the path it was found at, every link resolved
    bool operator==(const FileStamp&) const = default;
};

// True when both stand for the same content: equally present, same size and bytes. A file
// rewritten with the very same bytes counts as unchanged, since replacing it loses nothing.
bool sameContent(const FileStamp& a, const FileStamp& b);

// Replaces the book's content with the file's.
int load(addressbook::impl::Book& book, const std::wstring& path);
// The same, also telling what the file held that the book left out.
int load(addressbook::impl::Book& book, const std::wstring& path, LoadReport& report);
// The same, also stamping the file that was read; the stamp stays empty (not present) unless the
// load succeeds.
int load(addressbook::impl::Book& book, const std::wstring& path, LoadReport& report, FileStamp& stamp);
// Writes the whole book. A save that fails leaves the old file as it was.
int save(addressbook::impl::Book& book, const std::wstring& path);
// The same, also stamping the file written.
int save(addressbook::impl::Book& book, const std::wstring& path, FileStamp& stamp);
// Under the book's lock: when path no longer leads to the file `expected` was taken from (a link
// put in its place, say), writes nothing and answers Damaged; when the file on disk no longer holds
// what `expected` stamps, writes nothing and answers ChangedElsewhere; otherwise saves and sets
// `stamp` to the new file's.
int saveIfUnchanged(addressbook::impl::Book& book, const std::wstring& path, const FileStamp& expected,
                    FileStamp& stamp);
// A save over whatever the file holds now, but only to the file `loaded` was taken from: Damaged,
// nothing written, when path leads elsewhere now. An empty `loaded` checks nothing.
int saveLoaded(addressbook::impl::Book& book, const std::wstring& path, const FileStamp& loaded, FileStamp& stamp);
// The stored name only; empty on any failure. Never throws.
std::wstring readName(const std::wstring& path) noexcept;

// Holds the book's lock from its load to its save, so that no other writer comes in between. The
// book's folder is opened once, and the save writes the very file the load read or nothing (Damaged
// when its name now names another file or a link).
// Make the book object first: making it peeks at the file's name under the same lock, and a second
// hold of the lock from this process would wait for ever.
class BookFileSession {
public:
    // Waits for the lock as bookLockWait() says (by default without limit).
    explicit BookFileSession(const std::wstring& path);
    ~BookFileSession();
    BookFileSession(const BookFileSession&) = delete;
    BookFileSession& operator=(const BookFileSession&) = delete;

    // False when the lock could not be had; load and save then answer CannotAccess, and
    // lockProblem() says why.
    bool locked() const;
    const std::string& lockProblem() const { return lockProblem_; }
    int load(addressbook::impl::Book& book, LoadReport& report);
    int save(addressbook::impl::Book& book);
    // The file as last loaded or saved in this session.
    const FileStamp& stamp() const { return stamp_; }

private:
    std::wstring path_;
    BookLocation location_;
    std::unique_ptr<LockGuard> guard_;
    std::string lockProblem_;
    FileStamp stamp_;
};

}  // namespace addressbook::file
