// Replacing a book file: a failed save never changes the old file and leaves no temporary file.
#include "addressbook/file/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <stdexcept>

#include "addressbook/file/builder_exception.h"
#include "support/test_files.h"

namespace addressbook::file {
namespace {

using filetest::modeOf;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Captures the bytes by value, so the writer stays valid after the caller's string is gone, and
// writes exactly those bytes.
ContentWriter writes(const std::string& bytes) {
    return [bytes](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); };
}

// Writes part of the content, then fails the way the named failure does.
ContentWriter failsAfterWriting(const std::string& part, int builderCode) {
    return [part, builderCode](std::ostream& out) {
        out.write(part.data(), static_cast<std::streamsize>(part.size()));
        // Flushing pushes the partial bytes out of the stream's buffer before the throw, so each
        // failure case really leaves half-written content behind for the replacement to discard.
        out.flush();
        // A zero code selects a plain std::runtime_error instead of a BuilderException; the case
        // table expects such a foreign exception to come back as code 4.
        if (builderCode != 0) throw BuilderException(builderCode);
        throw std::runtime_error("unexpected");
    };
}

// The file is set to 0640 first, so a save that fell back to default permissions would fail the
// mode check.
TEST(FileReplacement, ReplacesContentAndKeepsPermissionBits) {
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "old content");
    ::chmod(book.c_str(), 0640);
    EXPECT_EQ(replaceFile(book, writes("new")), 0);
    EXPECT_EQ(readFile(book), "new");
    EXPECT_EQ(modeOf(book), 0640u);
    // Only the book may remain in the folder, which shows that the successful save left no
    // temporary file beside it.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"b.zab"});
}

TEST(FileReplacement, ANewFileGetsTheUsualModeForNewFiles) {
    TempFolder folder;
    const std::string book = folder.path("new.zab");
    // The mask is fixed at 022 so the result does not depend on the runner's own mask; 0666 with
    // 022 cleared gives the expected 0644. The old mask is put back right after the save.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(replaceFile(book, writes("x")), 0);
    ::umask(mask);
    EXPECT_EQ(readFile(book), "x");
    EXPECT_EQ(modeOf(book), 0644u);
}

TEST(FileReplacement, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        ContentWriter write;
        int expected;
    };
    // Builder codes 4 and 2 come back unchanged, while the non-builder exception is reported as 4.
    const Case cases[] = {
        {"builder code 4", failsAfterWriting("partial", 4), 4},
        {"builder code 2", failsAfterWriting("partial", 2), 2},
        {"other exception", failsAfterWriting("partial", 0), 4},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string book = folder.path("b.zab");
        writeFile(book, "the old book");
        EXPECT_EQ(replaceFile(book, c.write), c.expected) << c.name;
        EXPECT_EQ(readFile(book), "the old book") << c.name;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"b.zab"}) << c.name;
    }
}

TEST(FileReplacement, RefusesWhatCannotBeReplaced) {
    TempFolder folder;
    const std::string readOnly = folder.path("ro.zab");
    writeFile(readOnly, "keep me");
    ::chmod(readOnly.c_str(), 0444);  // root ignores this mode, so the mode itself must decide
    // A read-only file, a directory and a path whose parent folder is missing all give code 1.
    EXPECT_EQ(replaceFile(readOnly, writes("new")), 1);
    EXPECT_EQ(readFile(readOnly), "keep me");

    const std::string directory = folder.path("dir.zab");
    std::filesystem::create_directory(directory);
    EXPECT_EQ(replaceFile(directory, writes("new")), 1);

    EXPECT_EQ(replaceFile(folder.path("missing/b.zab"), writes("new")), 1);
    // The names show that none of the three refusals created anything, not even the missing
    // subfolder.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"dir.zab", "ro.zab"}));
}

TEST(FileReplacement, ASymbolicLinkStaysALinkToTheNewContent) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path("real"));
    const std::string target = folder.path("real/b.zab");
    writeFile(target, "old");
    const std::string link = folder.path("link.zab");
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(replaceFile(link, writes("new")), 0);
    // The link itself must survive as a link, and the new content must land in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(target), "new");
}

TEST(FileReplacement, ASaveRemovesTemporaryFilesThatACrashLeftBehind) {
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "old");
    // The stale name is the book's temporary prefix plus an arbitrary suffix, while other.txt does
    // not match the prefix and must survive the sweep.
    const std::string stale = folder.path(temporaryPrefix(book) + "AbC123");
    writeFile(stale, "half a book");
    writeFile(folder.path("other.txt"), "unrelated");
    EXPECT_EQ(replaceFile(book, writes("new")), 0);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"b.zab", "other.txt"}));
}

TEST(InPlaceWrite, WritesAndRestoresTheBackupOnFailure) {
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "the old book");
    TargetFile target;
    // ASSERT stops the test here, because every later step uses the inspected target.
    ASSERT_EQ(inspectTarget(book, target), 0);

    // The same target is reused: the first write fails with code 4 and the backup restores the old
    // text, then the second write succeeds over it.
    EXPECT_EQ(writeInPlaceWithBackup(target, failsAfterWriting("partial", 4)), 4);
    EXPECT_EQ(readFile(book), "the old book");

    EXPECT_EQ(writeInPlaceWithBackup(target, writes("new")), 0);
    EXPECT_EQ(readFile(book), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"b.zab"});
}

TEST(InPlaceWrite, AFailedNewFileIsRemoved) {
    TempFolder folder;
    TargetFile target;
    ASSERT_EQ(inspectTarget(folder.path("new.zab"), target), 0);
    // Inspecting a path with no file still succeeds (0) but reports exists as false.
    EXPECT_FALSE(target.exists);
    EXPECT_EQ(writeInPlaceWithBackup(target, failsAfterWriting("partial", 4)), 4);
    EXPECT_TRUE(folder.names().empty());
}

TEST(InPlaceWrite, IsUsedWhenNoTemporaryNameFitsBesideTheBook) {
    // A 250-byte file name leaves no room for the temporary file's longer name.
    TempFolder folder;
    const std::string name = std::string(246, 'b') + ".zab";
    const std::string book = folder.path(name);
    writeFile(book, "the old book");
    // Both the failing and the succeeding save take the in-place route here, and the failure must
    // still leave the old text.
    EXPECT_EQ(replaceFile(book, failsAfterWriting("partial", 4)), 4);
    EXPECT_EQ(readFile(book), "the old book");
    EXPECT_EQ(replaceFile(book, writes("new")), 0);
    EXPECT_EQ(readFile(book), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{name});
}

TEST(InPlaceWrite, IsUsedWhereTheFolderTakesNoNewFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may create files in any folder";
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "old");
    ::chmod(folder.root().c_str(), 0555);
    EXPECT_EQ(replaceFile(book, writes("new")), 0);
    ::chmod(folder.root().c_str(), 0755);
    EXPECT_EQ(readFile(book), "new");
}

// A failed stat is ignored; the zero-initialised struct then yields inode 0.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

TEST(InPlaceWrite, KeepsEveryHardLinkOfTheBook) {
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "old");
    ASSERT_EQ(::link(book.c_str(), folder.path("other-name.zab").c_str()), 0);
    const ino_t inode = inodeOf(book);
    EXPECT_EQ(replaceFile(book, writes("new")), 0);
    // An unchanged inode shows the book was rewritten in place rather than replaced by a new file,
    // so the second name sees the new content.
    EXPECT_EQ(inodeOf(book), inode);
    EXPECT_EQ(readFile(folder.path("other-name.zab")), "new");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"b.zab", "other-name.zab"}));
}

// The stored form of an access list granting user 4242 read and write besides the mode's entries.
std::string accessListForUser4242() {
    std::string list;
    // Values are stored little-endian: u16 appends the low byte first, and u32 appends the low 16
    // bits first. For example, 4242 is 0x1092 and becomes the bytes 0x92 0x10 0x00 0x00.
    const auto u16 = [&list](unsigned v) { list += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    const auto u32 = [&list, &u16](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    u32(2);  // version
    const struct { unsigned tag, perm, id; } entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, 6, 4242}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    // Each entry takes 8 bytes (tag, perm, id), so the list is 4 + 5 × 8 = 44 bytes, which fits
    // the 256-byte read buffer.
    for (const auto& e : entries) u16(e.tag), u16(e.perm), u32(e.id);
    return list;
}

std::string accessListOf(const std::string& path) {
    char buffer[256];
    // getxattr returns a negative size when there is no list or the buffer is too small, and both
    // cases give an empty string.
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", buffer, sizeof buffer);
    return size < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(size));
}

TEST(FileReplacement, TheNewFileKeepsOwnerGroupModeAndAccessList) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "old");
    ASSERT_EQ(::chown(book.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(book.c_str(), 02660), 0);
    const std::string list = accessListForUser4242();
    // hasList is false where the file system rejects access lists; the list comparison is then
    // skipped and only owner, group and mode are checked.
    const bool hasList = ::setxattr(book.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;

    EXPECT_EQ(replaceFile(book, writes("new")), 0);
    EXPECT_EQ(readFile(book), "new");
    struct stat st {};
    ASSERT_EQ(::stat(book.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    // Masking with 07777 keeps the setgid bit 02000 along with the permission bits, so its loss
    // would show.
    EXPECT_EQ(st.st_mode & 07777, 02660u);
    if (hasList) {
        EXPECT_EQ(accessListOf(book), list);
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"b.zab"});
}

}  // namespace
}  // namespace addressbook::file
