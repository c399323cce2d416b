#pragma once
// Replacing a book file's content so that a crash, a full disk or a failed write never leaves a
// truncated book: the new content goes to a temporary file in the book's own folder, is flushed to
// disk and then renamed over the book. A rename would hand the book to whoever saves it, split its
// hard links or drop its access list, and in a shared sticky folder it is refused; so wherever the
// new file cannot keep the book's owner, group, mode and access list, the book has more than one
// link, or the rename is refused, the book is written in place instead, under a rollback journal
// (save_journal.h). Everything happens relative to the book's folder, opened once, and no link at
// the book's name is ever followed. The caller holds the book's lock throughout.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "addressbook/file/book_location.h"

namespace addressbook::file {

// Writes the whole content; throws BuilderException or anything else on failure.
using ContentWriter = std::function<void(std::ostream&)>;

// What is known about the file being replaced before anything is written.
struct TargetFile {
    std::string path;  // the canonical path, so a link to the book stays a link
    std::shared_ptr<platform::FileDescriptor> folder;
    std::string name;  // in folder
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    FileIdentity identity;
};

// Inspects the book. A file result code other than 0 when the save must not go on: 1 for a file
// that cannot be examined, is no regular file (or a link that appeared after the path was
// resolved), or is write-protected (no write bit in its mode, or not writable by this process).
int inspectTarget(const std::string& path, TargetFile& target);
int inspectTarget(const BookLocation& location, TargetFile& target);

// The whole save: an interrupted save's journal rolled back, inspect, then through a temporary
// file, falling back to the in-place write. With loaded, the name must still name that very file
// (device and inode), else nothing is written and the answer is 4. Returns a file result code: 0,
// 1 (refused before writing) or 4 (writing failed, or not the loaded file). Whatever fails, the old
// file is left byte-identical and no temporary file is left behind.
int replaceFile(const std::string& path, const ContentWriter& write);
int replaceFile(const BookLocation& location, const ContentWriter& write, const FileIdentity* loaded);

// The two ways of writing, for replaceFile and its tests. replaceThroughTemporary answers nullopt,
// leaving the book untouched, when the folder takes no new file, the new file cannot keep the
// book's owner, group, mode or access list, or the rename is refused.
std::optional<int> replaceThroughTemporary(const TargetFile& target, const ContentWriter& write);
// Under a journal beside the book; where the folder takes no journal, with a copy of the old book
// in the temporary folder that is put back when writing fails.
int writeInPlaceWithBackup(const TargetFile& target, const ContentWriter& write);

// Name prefix of the temporary files a save of the book at path uses in the book's folder.
std::string temporaryPrefix(const std::string& path);

}  // namespace addressbook::file
