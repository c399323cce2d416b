#pragma once
// Replacing a book file's content so that a crash, a full disk or a failed write never leaves a
// truncated book: the new content goes to a temporary file in the book's own folder, is flushed to
// disk and then renamed over the book. A rename would hand the book to whoever saves it, split its
// hard links or drop its access list, and in a shared sticky folder it is refused; so wherever the
// new file cannot keep the book's owner, group, mode and access list, the book has more than one
// link, or the rename is refused, the book is written in place instead, with a copy of the old
// content set aside and put back on failure. The caller holds the book's lock throughout.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace addressbook::file {

// Writes the whole content; throws BuilderException or anything else on failure.
using ContentWriter = std::function<void(std::ostream&)>;

// What is known about the file being replaced before anything is written.
struct TargetFile {
    std::string path;  // symbolic links resolved, so the link itself stays a link
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
};

// Inspects path. A file result code other than 0 when the save must not go on: 1 for a file that
// cannot be examined, is no regular file, or is write-protected (no write bit in its mode, or not
// writable by this process).
int inspectTarget(const std::string& path, TargetFile& target);

// The whole save: inspect, then through a temporary file, falling back to the in-place write.
// Returns a file result code: 0, 1 (refused before writing) or 4 (writing failed). Whatever fails,
// the old file is left byte-identical and no temporary file is left behind.
int replaceFile(const std::string& path, const ContentWriter& write);

// The two ways of writing, for replaceFile and its tests. replaceThroughTemporary answers nullopt,
// leaving the book untouched, when the folder takes no new file, the new file cannot keep the
// book's owner, group, mode or access list, or the rename is refused.
std::optional<int> replaceThroughTemporary(const TargetFile& target, const ContentWriter& write);
int writeInPlaceWithBackup(const TargetFile& target, const ContentWriter& write);

// Name prefix of the temporary files a save of the book at path uses in the book's folder.
std::string temporaryPrefix(const std::string& path);

}  // namespace addressbook::file
