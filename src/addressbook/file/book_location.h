#pragma once
// Where a book file is: its canonical folder, opened once, and its name in it. Every step of a load
// or a save works relative to that folder and never follows a link at the name, so a file swapped
// in at the path meanwhile is never read or written in the book's place.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/canonical_path.h"
#include "platform/file_descriptor.h"

namespace addressbook::file {

struct BookLocation {
    platform::CanonicalPath path;  // every link resolved
    std::shared_ptr<platform::FileDescriptor> folder;  // invalid when the folder cannot be opened
    int folderFd() const { return folder ? folder->get() : -1; }
    bool found() const { return folderFd() >= 0; }
    std::string full() const { return path.full(); }
};

// Resolves path and opens its folder. Without a folder, found() is false and the path is kept as
// given, so that its lock still has a name.
BookLocation locate(const std::string& path);

// The lock name of a book: "Global\" + its canonical path, so that every spelling of one file takes
// one lock.
std::wstring bookLockName(const std::wstring& path);
std::wstring bookLockName(const BookLocation& location);

// Device and inode of a file, which tell whether a name still names the file that was read.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

}  // namespace addressbook::file
