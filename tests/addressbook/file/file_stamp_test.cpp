// What a load or save remembers of the file, and the save that refuses to overwrite another
// writer's work.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "addressbook/file/book_file.h"
#include "addressbook/file/named_mutex.h"
#include "addressbook/impl/book.h"
#include "support/book_bytes.h"
#include "platform/sha256.h"
#include "support/test_files.h"

namespace addressbook::file {
namespace {

using filetest::BookBytes;
using filetest::makeBook;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Each byte becomes two lowercase digits, high nibble first, so 0xA5 gives "a5" and 32 bytes give
// 64 characters.
std::string hex(const std::array<std::uint8_t, 32>& hash) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : hash) text += {digits[b >> 4], digits[b & 0xF]};
    return text;
}

TEST(FileStamp, LoadAndSaveStampTheFileOnDisk) {
    TempFolder folder;
    const std::wstring path = folder.wpath("b.zab");
    auto book = makeBook(path);
    LoadReport report;
    FileStamp stamp;
    // present is set to true before loading a missing file, to prove that the load resets the
    // stamp to its default rather than leaving it as it was.
    stamp.present = true;
    EXPECT_EQ(load(*book, path, report, stamp), NotFound);
    EXPECT_EQ(stamp, FileStamp{});

    const std::string bytes = BookBytes().header(u"Book").u32(0).u32(0).str();
    writeFile(folder.path("b.zab"), bytes);
    ASSERT_EQ(load(*book, path, report, stamp), Ok);
    struct stat st {};
    ASSERT_EQ(::stat(folder.path("b.zab").c_str(), &st), 0);
    EXPECT_TRUE(stamp.present);
    EXPECT_EQ(stamp.size, bytes.size());
    // Nanoseconds since the epoch are seconds × 10⁹ plus the nanosecond part, so 1 s and 5 ns give
    // 1000000005. The LL literal keeps the product in long long.
    EXPECT_EQ(stamp.modifiedNs, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    EXPECT_EQ(hex(stamp.hash), platform::sha256Hex(bytes));

    ASSERT_EQ(book->setName(L"Renamed"), 0);
    FileStamp saved;
    ASSERT_EQ(save(*book, path, saved), Ok);
    FileStamp reloaded;
    ASSERT_EQ(load(*makeBook(path), path, report, reloaded), Ok);
    // The stamp a save records must equal what a fresh load of the same file computes.
    EXPECT_EQ(saved, reloaded);
    EXPECT_EQ(hex(saved.hash), platform::sha256Hex(readFile(folder.path("b.zab"))));
}

TEST(FileStamp, CoversTheWholeFileBeyondWhatTheLoadParses) {
    // Bytes after the last group are not parsed, yet they are the file's: a change there is a
    // change. Spans of several read buffers, ending inside or at the end of one.
    for (const std::size_t tail : {std::size_t{1}, std::size_t{3} << 16, std::size_t{200001}}) {
        TempFolder folder;
        const std::wstring path = folder.wpath("b.zab");
        const std::string bytes = BookBytes().header(u"Book").u32(0).u32(0).str() + std::string(tail, 'x');
        writeFile(folder.path("b.zab"), bytes);
        LoadReport report;
        FileStamp stamp;
        ASSERT_EQ(load(*makeBook(path), path, report, stamp), Ok) << tail;
        EXPECT_EQ(stamp.size, bytes.size()) << tail;
        EXPECT_EQ(hex(stamp.hash), platform::sha256Hex(bytes)) << tail;
    }
}

TEST(FileStamp, SaveIfUnchangedRefusesWhatAnotherWriterDid) {
    const std::string original = BookBytes().header(u"Book").u32(0).u32(0).str();
    const std::string other = BookBytes().header(u"Other").u32(0).u32(0).str();
    struct Case {
        const char* name;
        bool fileAtLoad;
        void (*meanwhile)(const std::string& file, const std::string& otherBytes);
        int expected;
    };
    const Case cases[] = {
        {"untouched", true, [](const std::string&, const std::string&) {}, Ok},
        {"rewritten with other bytes", true, [](const std::string& f, const std::string& o) { writeFile(f, o); }, ChangedElsewhere},
        {"removed", true, [](const std::string& f, const std::string&) { std::filesystem::remove(f); }, ChangedElsewhere},
        {"made where there was none", false, [](const std::string& f, const std::string& o) { writeFile(f, o); }, ChangedElsewhere},
        {"still missing", false, [](const std::string&, const std::string&) {}, Ok},
        {"same bytes written again", true,
         [](const std::string& f, const std::string&) { writeFile(f, readFile(f)); }, Ok},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string file = folder.path("b.zab");
        const std::wstring path = folder.wpath("b.zab");
        // Without a file at load time, the load reports NotFound and the loaded stamp stays empty,
        // which is what the missing-file cases compare against.
        if (c.fileAtLoad) writeFile(file, original);
        auto book = makeBook(path);
        LoadReport report;
        FileStamp loaded;
        // The result is ignored because it is NotFound in the cases without a file.
        load(*book, path, report, loaded);
        ASSERT_EQ(book->setName(L"Mine"), 0);

        c.meanwhile(file, other);
        // The file's existence and bytes are captured before the save, so a refused save can be
        // shown to have touched nothing.
        const bool existed = std::filesystem::exists(file);
        const std::string before = existed ? readFile(file) : "";
        FileStamp saved;
        EXPECT_EQ(saveIfUnchanged(*book, path, loaded, saved), c.expected) << c.name;
        // The "same bytes written again" case expects Ok even though the rewrite may change the
        // modification time.
        if (c.expected == Ok) {
            EXPECT_EQ(readName(path), L"Mine") << c.name;
            FileStamp onDisk;
            load(*makeBook(path), path, report, onDisk);
            EXPECT_EQ(saved, onDisk) << c.name;
            // The new stamp lets the next save through.
            EXPECT_EQ(saveIfUnchanged(*book, path, saved, saved), Ok) << c.name;
        } else {
            EXPECT_EQ(std::filesystem::exists(file), existed) << c.name;
            if (existed) {
                EXPECT_EQ(readFile(file), before) << c.name;
            }
        }
    }
}

TEST(BookFileSession, HoldsTheLockFromLoadToSave) {
    TempFolder folder;
    const std::wstring path = folder.wpath("b.zab");
    writeFile(folder.path("b.zab"), BookBytes().header(u"Book").u32(0).u32(0).str());
    // A second lock object under the book's lock name stands in for another writer; each tryLock
    // on it shows whether the session still holds the lock.
    const auto other = createLock(lockName(path, true));
    ASSERT_TRUE(other);
    {
        auto book = makeBook(path);
        BookFileSession session(path);
        ASSERT_TRUE(session.locked());
        EXPECT_FALSE(other->tryLock());
        LoadReport report;
        ASSERT_EQ(session.load(*book, report), Ok);
        EXPECT_EQ(book->name(), L"Book");
        ASSERT_EQ(book->setName(L"Changed"), 0);
        EXPECT_FALSE(other->tryLock());
        ASSERT_EQ(session.save(*book), Ok);
        EXPECT_TRUE(session.stamp().present);
        EXPECT_FALSE(other->tryLock());
    }
    // Once the session has left scope its lock is free again; the unlock releases it before the
    // name is read back.
    EXPECT_TRUE(other->tryLock());
    other->unlock();
    EXPECT_EQ(readName(path), L"Changed");

    // A session on a missing book saves it as a new file.
    auto book = makeBook(folder.wpath("new.zab"));
    {
        BookFileSession fresh(folder.wpath("new.zab"));
        LoadReport report;
        // A session on a path with no file loads as NotFound, yet its save still writes the book.
        EXPECT_EQ(fresh.load(*book, report), NotFound);
        ASSERT_EQ(book->setName(L"New"), 0);
        EXPECT_EQ(fresh.save(*book), Ok);
    }
    EXPECT_EQ(readName(folder.wpath("new.zab")), L"New");
}

}  // namespace
}  // namespace addressbook::file
