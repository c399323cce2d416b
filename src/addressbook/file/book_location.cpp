/*
 * Resolves a path into a BookLocation with its folder opened, or keeps the path as given when that
 * fails, and derives a book's lock name from the location's full path.
 */
#include "addressbook/file/book_location.h"

#include <fcntl.h>

#include <filesystem>

#include "addressbook/file/named_mutex.h"
#include "platform/utf16.h"

namespace addressbook::file {

BookLocation locate(const std::string& path) {
    BookLocation location;
    if (platform::canonicalPath(path, location.path)) {
        location.folder = std::make_shared<platform::FileDescriptor>(
            ::open(location.path.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (location.folder->valid()) return location;
    }
    // Fallback: dropping the folder makes found() false, and the name is split from the absolute
    // path, or from the raw path when absolute() reports an error.
    location.folder.reset();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::filesystem::path whole = error ? std::filesystem::path(path) : absolute;
    location.path.folder = whole.parent_path().string();
    location.path.name = whole.filename().string();
    return location;
}

std::wstring bookLockName(const BookLocation& location) {
    return lockName(platform::fromUtf8(location.full()), true);
}

std::wstring bookLockName(const std::wstring& path) { return bookLockName(locate(platform::toUtf8(path))); }

}  // namespace addressbook::file
