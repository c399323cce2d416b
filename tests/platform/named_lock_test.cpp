/*
 * Tests named locks across threads and processes. It covers how a lock name is derived from a book
 * path, that lock file names are the SHA-256 hex of that name, and the modes of the folder and
 * file. It covers waiting, and release when the holder unlocks, throws or is killed. It also
 * covers the guard types, the flags used to open lock files through the replaceable lockFileOpen
 * hook, and the in-process LocalMutex. NamedLockTest gives each process a lock folder named after
 * its pid.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "addressbook/file/named_mutex.h"
#include "platform/named_lock.h"
#include "platform/sha256.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class NamedLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is cleared first so that anything left under the same name cannot shape the
        // test. The "locks" subfolder is left for the lock code to create.
        dir_ = fs::temp_directory_path() / ("zab-lock-test-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        setenv("ZAB_LOCK_DIR", (dir_ / "locks").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// With true, "Global\" is prefixed. Backslashes become slashes. Case is kept, so two paths
// differing only in case get different locks.
TEST(LockNames, Derivation) {
    using addressbook::file::lockName;
    EXPECT_EQ(lockName(L"C:\\Data\\Book.zab", true), L"Global\\C:/Data/Book.zab");
    EXPECT_EQ(lockName(L"/home/u/b.zab", true), L"Global\\/home/u/b.zab");
    EXPECT_EQ(lockName(L"a\\b", false), L"a/b");
    EXPECT_NE(lockName(L"/home/u/B.zab", true), lockName(L"/home/u/b.zab", true));
}

// The name is hashed as UTF-8: U+3042 becomes the three bytes shown. Different lone surrogates
// must still give different files, and a 300-character name still gives 64 hex characters.
TEST(LockNames, FileNamesAreTheHashOfTheName) {
    // No path can be read from the folder, whatever its length or characters.
    EXPECT_EQ(platform::lockFileName(L"Global\\/home/u/b.zab"), platform::sha256Hex("Global\\/home/u/b.zab"));
    EXPECT_EQ(platform::lockFileName(L"a b\u3042"), platform::sha256Hex("a b\xE3\x81\x82"));
    EXPECT_NE(platform::lockFileName(std::wstring(L"x\xD800")), platform::lockFileName(std::wstring(L"x\xD801")));
    const std::wstring longName = L"Global\\/" + std::wstring(300, L'a');
    EXPECT_EQ(platform::lockFileName(longName).size(), 64u);
    EXPECT_NE(platform::lockFileName(longName), platform::lockFileName(longName + L"b"));
}

TEST(LockNames, Sha256) {
    EXPECT_EQ(platform::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(platform::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(platform::sha256Hex(std::string(1000, 'a')).size(), 64u);
    // Several blocks at once, and a block completed from pieces, give the standard digests.
    EXPECT_EQ(platform::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    const std::string million(1000000, 'a');
    EXPECT_EQ(platform::sha256Hex(million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    platform::Sha256 pieces;
    // Piece sizes run 1, 8, 15, and so on up to 204, then wrap to 11 (204 % 200 + 7) and continue.
    // Pieces of many sizes therefore cross the 64-byte block boundary at many offsets. min clips
    // the last piece to the bytes that remain.
    for (std::size_t at = 0, step = 1; at < million.size(); at += step, step = step % 200 + 7) {
        pieces.update(million.data() + at, std::min(step, million.size() - at));
    }
    const auto digest = pieces.finish();
    // finish returns the raw 32 bytes; the first and last must equal the first and last hex pairs
    // of the digest above.
    EXPECT_EQ(digest[0], 0xcd);
    EXPECT_EQ(digest[31], 0xd0);
}

// The shared folder is sticky and open to all, and each lock file is 0666, so processes of any
// user can open the same lock.
TEST_F(NamedLockTest, FolderAndFileAreOpenToEveryone) {
    platform::NamedLock lock;
    ASSERT_TRUE(lock.open(L"Global\\/x/y.zab"));
    struct stat st {};
    ASSERT_EQ(stat((dir_ / "locks").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    ASSERT_EQ(stat((dir_ / "locks" / platform::lockFileName(L"Global\\/x/y.zab")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
}

// The child's exit code shows which step went wrong: 2 means it could not open the lock, 3 means
// it got the lock while the parent held it, 4 means the blocking lock failed, and 0 means it
// waited and then got the lock.
TEST_F(NamedLockTest, SecondProcessWaitsForTheHolder) {
    platform::NamedLock held;
    ASSERT_TRUE(held.open(L"Global\\/b.zab"));
    ASSERT_TRUE(held.lock());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::NamedLock mine;
        if (!mine.open(L"Global\\/b.zab")) _exit(2);
        if (mine.tryLock()) _exit(3);  // must not get it while the parent holds it
        _exit(mine.lock() ? 0 : 4);    // unbounded wait
    }
    std::this_thread::sleep_for(200ms);
    int status = 0;
    // With WNOHANG, 0 means the child is still running after 200ms, blocked in lock().
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the child did not wait";
    held.unlock();
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(NamedLockTest, KilledHolderReleasesTheLock) {
    // The child writes one byte once it holds the lock, so the parent tries only after that. The
    // parent closes its write end, so if the child exits without writing, read returns 0 and the
    // assert fails instead of hanging.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::NamedLock mine;
        if (mine.open(L"Global\\/k.zab") && mine.lock()) {
            (void)!write(ready[1], "x", 1);
            for (;;) pause();
        }
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    platform::NamedLock lock;
    ASSERT_TRUE(lock.open(L"Global\\/k.zab"));
    EXPECT_FALSE(lock.tryLock());
    // The test expects that killing the holder, with no unlock, frees the lock for the waiter.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(lock.lock());
    close(ready[0]);
}

// The guard acquires in its constructor. The throw unwinds it inside the try, so after the catch a
// fresh NamedLock can take the lock.
TEST_F(NamedLockTest, GuardReleasesOnException) {
    const std::wstring name = addressbook::file::lockName(L"/g.zab", true);
    try {
        addressbook::file::LockGuard guard(addressbook::file::createLock(name));
        ASSERT_TRUE(guard.acquired());
        platform::NamedLock other;
        ASSERT_TRUE(other.open(name));
        EXPECT_FALSE(other.tryLock());
        throw std::runtime_error("inside the guarded operation");
    } catch (const std::runtime_error&) {
    }
    platform::NamedLock after;
    ASSERT_TRUE(after.open(name));
    EXPECT_TRUE(after.tryLock());
}

TEST_F(NamedLockTest, UnusableLockFolderFailsTheOperation) {
    fs::create_directories(dir_);
    { std::FILE* f = std::fopen((dir_ / "plain-file").c_str(), "w"); std::fclose(f); }
    // The lock folder would have to be made beneath a regular file, which cannot be done. Every
    // entry point must then report failure: a null shared lock, a guard over null, and a
    // ScopedNamedLock that never acquired.
    setenv("ZAB_LOCK_DIR", (dir_ / "plain-file" / "locks").c_str(), 1);
    EXPECT_EQ(addressbook::file::createSharedLock(L"/b.zab"), nullptr);
    EXPECT_FALSE(addressbook::file::LockGuard(nullptr).acquired());
    EXPECT_FALSE(platform::ScopedNamedLock(L"Global\\/b.zab").acquired());
}

// Every open of a lock file, with its flags, through the seam the lock files are opened by.
struct RecordedOpens {
    // Shared by every test in the process; cleared in SetUp.
    static inline std::vector<int> flags;
    // Runs just before an exclusive create, so a test can make the file first and lose the race on
    // purpose.
    static inline void (*beforeExclusive)(const char* path) = nullptr;
    // Records the flags, then forwards to the real open with the same arguments.
    static int open(const char* path, int flags, mode_t mode) {
        RecordedOpens::flags.push_back(flags);
        if ((flags & O_EXCL) && beforeExclusive) beforeExclusive(path);
        return ::open(path, flags, mode);
    }
};

class LockFileOpenTest : public NamedLockTest {
protected:
    void SetUp() override {
        NamedLockTest::SetUp();
        RecordedOpens::flags.clear();
        RecordedOpens::beforeExclusive = nullptr;
        // saved_ was captured from lockFileOpen when the fixture was built, before this line
        // replaces it, so TearDown can restore the original.
        platform::lockFileOpen = &RecordedOpens::open;
    }
    void TearDown() override {
        platform::lockFileOpen = saved_;
        NamedLockTest::TearDown();
    }
    // Flags of each open, less the ones every open carries.
    static std::vector<int> extraFlags() {
        std::vector<int> extra;
        for (int f : RecordedOpens::flags) {
            // Every open must be read-write, must not follow a link, and must close on exec.
            EXPECT_EQ(f & (O_RDWR | O_NOFOLLOW | O_CLOEXEC), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            extra.push_back(f & (O_CREAT | O_EXCL));
        }
        return extra;
    }
    platform::LockFileOpen saved_ = platform::lockFileOpen;
};

// The first open tries a plain open, which fails because the file is absent, then creates it with
// O_CREAT|O_EXCL, mode 0666. The second open finds the file, so one plain open is all it makes.
TEST_F(LockFileOpenTest, AnExistingLockFileIsOpenedWithoutCreating) {
    // With fs.protected_regular set, an O_CREAT open of another user's lock file in the sticky
    // folder is refused even though the file exists; here the flags show it is never asked for.
    platform::NamedLock first;
    ASSERT_TRUE(first.open(L"Global\\/b.zab"));
    EXPECT_EQ(extraFlags(), (std::vector<int>{0, O_CREAT | O_EXCL}));
    struct stat st {};
    ASSERT_EQ(stat((dir_ / "locks" / platform::lockFileName(L"Global\\/b.zab")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);

    RecordedOpens::flags.clear();
    platform::NamedLock second;
    ASSERT_TRUE(second.open(L"Global\\/b.zab"));
    EXPECT_EQ(extraFlags(), std::vector<int>{0});
}

// The hook creates the file just before the exclusive create, which then fails. The lock falls
// back to a plain open of that file, giving the sequence 0, O_CREAT|O_EXCL, 0, and the lock still
// works.
TEST_F(LockFileOpenTest, LosingTheRaceToCreateOpensTheWinnersFile) {
    RecordedOpens::beforeExclusive = [](const char* path) { ::close(::open(path, O_CREAT | O_WRONLY, 0666)); };
    platform::NamedLock lock;
    ASSERT_TRUE(lock.open(L"Global\\/b.zab"));
    EXPECT_EQ(extraFlags(), (std::vector<int>{0, O_CREAT | O_EXCL, 0}));
    EXPECT_TRUE(lock.tryLock());
}

// A link stands where the lock file should be. The open must fail, and the link's target must not
// have been created.
TEST_F(LockFileOpenTest, ASymbolicLinkIsNotFollowed) {
    fs::create_directories(dir_ / "locks");
    fs::create_symlink(dir_ / "elsewhere", dir_ / "locks" / platform::lockFileName(L"Global\\/b.zab"));
    platform::NamedLock lock;
    EXPECT_FALSE(lock.open(L"Global\\/b.zab"));
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

// Two LocalMutex objects with the same name share one lock within the process; a different name is
// independent. The 50ms sleep gives the thread time to block in b.lock() while a is still held.
TEST(LocalMutex, SameNameSameMutex) {
    platform::LocalMutex a(L"regex-1"), b(L"regex-1"), c(L"regex-2");
    a.lock();
    c.lock();  // another name is independent
    c.unlock();
    std::atomic<bool> got{false};
    std::thread t([&] { b.lock(); got = true; b.unlock(); });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(got.load());
    a.unlock();
    t.join();
    EXPECT_TRUE(got.load());
}

}  // namespace
