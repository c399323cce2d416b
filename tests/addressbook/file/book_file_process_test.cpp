// The book file against other processes: a save killed at any moment, saves competing for one
// book, and the lock that makes them take turns.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "addressbook/file/book_file.h"
#include "addressbook/file/file_replacement.h"
#include "addressbook/file/named_mutex.h"
#include "support/book_bytes.h"
#include "large_book.h"
#include "platform/utf16.h"
#include "support/test_files.h"

// posix_spawn is given this process's environment, so the helper runs with the test's variables.
extern char** environ;

namespace addressbook::file {
namespace {

using filetest::readFile;
using filetest::TempFolder;

// A running book_file_helper with its stdout on a pipe.
class Helper {
public:
    // Opens a pipe and has the child's stdout duplicated onto its write end, with the read end
    // closed in the child. The helper path is put in front of args to serve as argv[0]. After
    // spawning, the write end is closed in this process so that a read sees end of file once the
    // helper exits. Throws if the pipe or the spawn fails.
    explicit Helper(std::vector<std::string> args) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        args.insert(args.begin(), BOOK_FILE_HELPER);
        std::vector<char*> argv;
        // argv points into the strings held by args, which stay alive until posix_spawn returns.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int error = ::posix_spawn(&pid_, BOOK_FILE_HELPER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        out_ = pipeFds[0];
        if (error != 0) throw std::runtime_error("cannot start the helper");
    }
    // Kills and reaps a helper that kill() or exitCode() has not already reaped (both set pid_ to
    // -1), so no helper outlives its test.
    ~Helper() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Waits for the helper's first line of output.
    bool waitForLine(int timeoutMs) {
        // Waits up to timeoutMs for output and reads at most 16 bytes. Any bytes count and the
        // text is not checked; a timeout, or end of file from a helper that exited silently, gives
        // false.
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return false;
        char buffer[16];
        return ::read(out_, buffer, sizeof buffer) > 0;
    }
    // A non-blocking waitpid returns 0 while the child is alive; once the child has exited, the
    // same call reaps it.
    bool running() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int exitCode() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // This is the helper's exit code, or -1 when it did not exit normally, for example when it
        // was ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// Two large books A and B saved as source files, and their bytes.
struct TwoBooks {
    TempFolder folder;
    // a and b are initialised from folder, which is declared before them and so already exists.
    std::string a = folder.path("a.zab");
    std::string b = folder.path("b.zab");
    std::string bytesA, bytesB;

    // The two books differ in name and size, so a file holding a mix of them cannot match either
    // set of bytes.
    TwoBooks() {
        auto bookA = filetest::buildLargeBook(folder.wpath("a.zab"), L"Book A", 300, 100, 300);
        auto bookB = filetest::buildLargeBook(folder.wpath("b.zab"), L"Book B", 200, 150, 200);
        if (save(*bookA, folder.wpath("a.zab")) != 0 || save(*bookB, folder.wpath("b.zab")) != 0) {
            throw std::runtime_error("cannot save the source books");
        }
        bytesA = readFile(a);
        bytesB = readFile(b);
    }

    // Passes only if the file equals A or B byte for byte and also loads with Ok.
    void expectOneOfThem(const std::string& path) const {
        const std::string bytes = readFile(path);
        EXPECT_TRUE(bytes == bytesA || bytes == bytesB) << "a book of " << bytes.size() << " bytes is neither";
        auto book = filetest::makeBook(platform::fromUtf8(path), true);
        EXPECT_EQ(load(*book, platform::fromUtf8(path)), Ok);
    }
};

std::vector<std::string> temporaryFilesOf(const TempFolder& folder, const std::string& book) {
    std::vector<std::string> found;
    for (const std::string& name : folder.names()) {
        // rfind with position 0 is a starts-with test: it keeps the names that begin with the
        // book's temporary prefix.
        if (name.rfind(temporaryPrefix(book), 0) == 0) found.push_back(name);
    }
    return found;
}

// Runs 40 rounds. Each helper saves A and B in turn without end, and "ready" shows that at least
// one save has finished. A random pause of 0 to 15 ms then lands the kill at a different point of
// a save, after which the target must still be exactly A or B.
TEST(BookFileProcesses, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewBook) {
    TwoBooks books;
    const std::string target = books.folder.path("target.zab");
    filetest::writeFile(target, books.bytesA);

    // The generator is seeded from random_device, so each run kills at different moments.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 15000);
    for (int round = 0; round < 40; ++round) {
        Helper helper({"cycle", target, books.a, books.b});
        ASSERT_TRUE(helper.waitForLine(20000)) << "the helper never finished a save";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        helper.kill();
        books.expectOneOfThem(target);
    }

    // The next save clears what the killed saves left behind.
    auto book = filetest::makeBook(books.folder.wpath("target.zab"), true);
    ASSERT_EQ(load(*book, books.folder.wpath("target.zab")), Ok);
    ASSERT_EQ(save(*book, books.folder.wpath("target.zab")), Ok);
    // No file with the book's temporary prefix may remain after this save.
    EXPECT_TRUE(temporaryFilesOf(books.folder, target).empty());
}

// Two helpers each save their own book 15 times to one target while this process loads it 15
// times. Every load must see a whole A or B, both helpers must exit 0, and no temporary file may
// be left behind.
TEST(BookFileProcesses, CompetingSavesAndLoadsAlwaysSeeAWholeBook) {
    TwoBooks books;
    const std::string target = books.folder.path("target.zab");
    filetest::writeFile(target, books.bytesA);
    Helper first({"copy", target, books.a, "15"});
    Helper second({"copy", target, books.b, "15"});
    for (int i = 0; i < 15; ++i) books.expectOneOfThem(target);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);
    books.expectOneOfThem(target);
    EXPECT_TRUE(temporaryFilesOf(books.folder, target).empty());
}

TEST(BookFileProcesses, ASaveWaitsWhileAnotherProcessHoldsTheBookLock) {
    TwoBooks books;
    const std::string target = books.folder.path("target.zab");
    filetest::writeFile(target, books.bytesA);
    // Taking the lock named for the target blocks the helper's save. unique_ptr lets the test
    // release the lock halfway through with reset, and the helper then writes B.
    auto held = std::make_unique<LockGuard>(createLock(lockName(platform::fromUtf8(target), true)));
    ASSERT_TRUE(held->acquired());

    Helper helper({"copy", target, books.b, "1"});
    // After 500 ms the helper must still be running and the file must still be A, which shows that
    // the save is waiting on the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(helper.running());
    EXPECT_EQ(readFile(target), books.bytesA);
    held.reset();
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(readFile(target), books.bytesB);
}

}  // namespace
}  // namespace addressbook::file
