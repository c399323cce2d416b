// zabtool against other writers and hostile neighbours: one lock per book whatever its spelling, a
// bounded wait for it, exports that never overwrite their book, files that are no book, and
// interrupted saves put right.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/book_bytes.h"
#include "addressbook/file/book_file.h"
#include "addressbook/file/file_replacement.h"
#include "addressbook/file/save_journal.h"
#include "platform/utf16.h"
#include "support/zabtool_runner.h"

namespace {

namespace fs = std::filesystem;
using clitest::zabtool;
using clitest::zabtoolIn;
using filetest::readFile;
using filetest::TempFolder;

// Substring test on captured output; an empty part always matches, because find of an empty string
// returns 0.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Converts the UTF-8 path to the wide form the loader takes, loads the book and returns its
// destination count. A load that does not return 0 is recorded as a failure naming the path, but
// the count is still returned.
int personCount(const std::string& path) {
    const std::wstring wide = platform::fromUtf8(path);
    auto book = filetest::makeBook(wide, true);
    EXPECT_EQ(addressbook::file::load(*book, wide), 0) << path;
    return static_cast<int>(book->persons().count());
}

// A book at x/real/b.zab, reachable as x/link.zab, x/lf/b.zab (a linked folder) and x/dl/../b.zab
// (dl leads to x/real/sub), with a decoy x/b.zab where a textual ".." would land.
struct SpelledBook {
    TempFolder folder;
    // Declared after folder so the folder exists before it is read; resolved with fs::canonical so
    // the absolute link targets below carry no symlinked prefix of their own.
    std::string root = fs::canonical(folder.root()).string();
    // The links are made before the book exists, so link.zab and lf dangle until the first new
    // creates x/real/b.zab. Resolved physically, x/dl/../b.zab is x/real/sub/.. then b.zab, the
    // real book; read as text it is x/b.zab, the decoy. Failures throw, so a half-built fixture
    // never reaches a test.
    SpelledBook() {
        fs::create_directories(root + "/x/real/sub");
        fs::create_symlink(root + "/x/real/b.zab", root + "/x/link.zab");
        fs::create_directory_symlink(root + "/x/real", root + "/x/lf");
        fs::create_directory_symlink(root + "/x/real/sub", root + "/x/dl");
        if (zabtool({"new", "x/real/b.zab", "Book"}, folder).status != 0) throw std::runtime_error("new");
        if (zabtool({"new", "x/b.zab", "Decoy"}, folder).status != 0) throw std::runtime_error("new");
    }
};

// Two rounds over four spellings start 8 writers at once, numbered 1 to 8, each adding one
// destination. If a spelling took a lock of its own, two saves could overlap and one would be
// lost, leaving fewer than 8 destinations.
TEST(ZabtoolSpellings, WritersThroughEverySpellingOfOneBookAllLand) {
    SpelledBook book;
    const char* spellings[] = {"x/real/b.zab", "x/link.zab", "x/lf/b.zab", "x/dl/../b.zab"};
    constexpr int kRounds = 2;
    // The spellings are relative, so every writer runs from the root; if cd fails the script exits
    // 1 and the assertion on system fails.
    std::string script = "cd " + clitest::shellQuoted(book.root) + " || exit 1; ";
    int writer = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const char* spelling : spellings) {
            ++writer;
            // The writer's output is discarded; echo $? runs inside the same backgrounded
            // subshell, so statusN holds that writer's exit code.
            script += "(" + clitest::shellQuoted(ZAB_BIN_DIR "/zabtool") + " --language english add " + spelling +
                      " 0=Writer" + std::to_string(writer) + " 100=0123" + std::to_string(writer) +
                      " >/dev/null 2>&1; echo $? >status" + std::to_string(writer) + ") & ";
        }
    }
    script += "wait";
    // A bare wait returns 0 whatever the writers returned, so each writer's result is read from
    // its status file.
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 1; i <= writer; ++i) EXPECT_EQ(readFile(book.root + "/status" + std::to_string(i)), "0\n") << i;
    EXPECT_EQ(personCount(book.root + "/x/real/b.zab"), writer);
    EXPECT_EQ(personCount(book.root + "/x/b.zab"), 0);  // the decoy a textual ".." would have hit
    std::vector<std::string> names;
    // Only the book and sub may remain beside the book: a temporary, journal or lock file left
    // behind by any writer would show up here.
    for (const auto& entry : fs::directory_iterator(book.root + "/x/real")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b.zab", "sub"}));
}

// hard.zab is a second name for the same file, so a check on the path text alone could not catch
// it. Each of the 7 targets is tried in both formats: relative, with "./", through the file link,
// the folder link, the physical "..", the hard link and the absolute path.
TEST(ZabtoolExport, AFileThatIsTheBookItselfIsRefused) {
    SpelledBook book;
    ASSERT_EQ(::link((book.root + "/x/real/b.zab").c_str(), (book.root + "/x/hard.zab").c_str()), 0);
    const std::string before = readFile(book.root + "/x/real/b.zab");
    const std::string targets[] = {"x/real/b.zab", "./x/real/b.zab", "x/link.zab", "x/lf/b.zab", "x/dl/../b.zab",
                                   "x/hard.zab", book.root + "/x/real/b.zab"};
    for (const std::string& format : {std::string("legacy"), std::string("vcard")}) {
        for (const std::string& target : targets) {
            // The source is always x/link.zab, so every refusal has to come from matching the
            // target to the book's file, not from matching spellings.
            const auto run = zabtoolIn(book.root, {"export", "--format", format, "x/link.zab", target});
            EXPECT_EQ(run.status, 3) << format << " " << target << ": " << run.err;
            EXPECT_TRUE(contains(run.err, "itself")) << run.err;
            EXPECT_EQ(readFile(book.root + "/x/real/b.zab"), before) << target;
        }
    }
    // Beside the book, the export is written as ever.
    EXPECT_EQ(zabtoolIn(book.root, {"export", "x/link.zab", "x/real/out.csv"}).status, 0);
    EXPECT_TRUE(fs::exists(book.root + "/x/real/out.csv"));
}

// The session below holds the book's lock for the whole test. Each command must give up with its
// own status and the same message, and within 15 seconds, far above the longest wait asked for (1
// second).
TEST(ZabtoolLockWait, AHeldBookIsGivenUpAfterTheWaitWithAMessage) {
    TempFolder folder;
    ASSERT_EQ(zabtool({"new", "b.zab", "Book"}, folder).status, 0);
    const std::string before = readFile(folder.path("b.zab"));
    // Destroyed only when the test ends, so the lock stays held through every case.
    addressbook::file::BookFileSession holder(folder.wpath("b.zab"));
    ASSERT_TRUE(holder.locked());

    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--lock-wait", "1", "add", "b.zab", "0=Ann", "100=0123"}, 2},
        {{"--lock-wait=0.3", "dump", "b.zab"}, 1},
        {{"--lock-wait", "0", "export", "b.zab", "out.csv"}, 4},
        {{"--lock-wait", "0.5", "dump", "link.zab"}, 1},  // another spelling waits for the same lock
    };
    // Made while the lock is held, so the last case reaches the same book by another name.
    fs::create_symlink(folder.path("b.zab"), folder.path("link.zab"));
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto run = zabtool(c.args, folder);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.status, c.status) << c.args[2] << ": " << run.err;
        EXPECT_TRUE(contains(run.err, "holds the book's lock")) << run.err;
        EXPECT_LT(took, std::chrono::seconds(15));
    }
    // No case wrote the book and the export case produced no file.
    EXPECT_EQ(readFile(folder.path("b.zab")), before);
    EXPECT_FALSE(fs::exists(folder.path("out.csv")));

    // Negative, non-numeric, exponent, empty, infinite and oversized waits are each a usage error,
    // 64, checked while the lock is still held.
    for (const char* bad : {"-1", "abc", "1e3", "", "inf", "100000"}) {
        EXPECT_EQ(zabtool({"--lock-wait", bad, "dump", "b.zab"}, folder).status, 64) << bad;
    }
}

// Opening a FIFO for reading blocks until a writer appears, so any command that opened it instead
// of refusing it would hang.
TEST(ZabtoolNotABook, AFifoIsRefusedAtOnceByEveryCommand) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.path("fifo.zab").c_str(), 0666), 0);
    filetest::writeFile(folder.path("in.csv"), "");
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"dump", "fifo.zab"}, 1},
        {{"add", "fifo.zab", "0=Ann", "100=0123"}, 2},
        {{"export", "fifo.zab", "out.csv"}, 4},
        {{"import", "--format", "vcard", "--into", "card.vcf", "fifo.zab"}, 5},
    };
    // card.vcf is a real file, so in the import case only fifo.zab is not a regular file.
    filetest::writeFile(folder.path("card.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nTEL;TYPE=FAX:0123\r\nEND:VCARD\r\n");
    for (const auto& c : cases) {
        // A hang shows as the status of timeout(1), not as a test that never ends.
        const auto run = zabtool(c.args, folder, "timeout 30 ");
        // Each command keeps its own failure status; only the message is shared.
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
        EXPECT_TRUE(contains(run.err, "not a regular file")) << run.err;
    }
}

// A child process starts replacing b.zab and ends itself in mid-write with _exit, so no cleanup
// code runs and the book is left holding "half". dump must then put back the old bytes, show the
// old name, report the interruption on stderr and remove the journal.
TEST(ZabtoolRollback, DumpPutsBackABookAnInterruptedSaveHadBegunToOverwrite) {
    TempFolder folder;
    ASSERT_EQ(zabtool({"new", "b.zab", "Old name"}, folder).status, 0);
    ASSERT_EQ(::link(folder.path("b.zab").c_str(), folder.path("second.zab").c_str()), 0);  // saved in place
    const std::string before = readFile(folder.path("b.zab"));
    const pid_t child = ::fork();
    // Child only: the inner _exit ends the process during the write; the outer _exit(1) is reached
    // only if the writer callback returned.
    if (child == 0) {
        addressbook::file::replaceFile(folder.path("b.zab"), [](std::ostream& out) {
            out << "half";
            out.flush();
            ::_exit(0);
        });
        ::_exit(1);
    }
    ::waitpid(child, nullptr, 0);
    // Confirms the interrupted write really reached the book before recovery is tested.
    ASSERT_EQ(readFile(folder.path("b.zab")), "half");

    const auto run = zabtool({"dump", "b.zab"}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "Old name")) << run.out;
    EXPECT_TRUE(contains(run.err, "interrupted")) << run.err;
    EXPECT_EQ(readFile(folder.path("b.zab")), before);
    // The journal has to go once the book is back, or the next dump would report the interruption
    // again.
    EXPECT_FALSE(fs::exists(folder.path(addressbook::file::journalName("b.zab"))));
    // Said once: the next dump finds nothing to put back.
    EXPECT_EQ(zabtool({"dump", "b.zab"}, folder).err, "");
}

// Runs only as root with setpriv available, since another user, id 65534, must own the lock
// folder.
TEST(ZabtoolUsers, ALockFolderAnotherUserCanEmptyIsRefusedWithItsName) {
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
    TempFolder folder;
    ::chmod(folder.root().c_str(), 0777);
    // The folder was opened to all above so that user 65534 can make the lock folder in it.
    ASSERT_EQ(zabtool({"new", "b.zab", "Book"}, folder).status, 0);
    const std::string before = readFile(folder.path("b.zab"));
    // Another user makes the lock folder first, writable by all and not sticky.
    const std::string locks = folder.path("locks");
    ASSERT_EQ(std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups mkdir -m 0777 " +
                           clitest::shellQuoted(locks)).c_str()),
              0);
    // Points zabtool at the other user's lock folder through the environment.
    const std::string withLocks = "ZAB_LOCK_DIR=" + clitest::shellQuoted(locks) + " ";
    const auto run = zabtool({"--language", "english", "add", "b.zab", "0=Ann", "100=0123"}, folder, withLocks);
    // A lock folder that is writable by all and not sticky is refused with status 2. The message
    // names the folder and the missing sticky bit, the book stays as it was, and no lock file is
    // left in it.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.err, locks) && contains(run.err, "sticky")) << run.err;
    EXPECT_EQ(readFile(folder.path("b.zab")), before);
    EXPECT_TRUE(fs::is_empty(locks));

    // Made sticky by its owner, it serves every user, and shows no book path.
    ASSERT_EQ(std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups chmod 1777 " + clitest::shellQuoted(locks)).c_str()), 0);
    // chmod 1777 is run as the folder's owner, who may set the mode; now the same add succeeds.
    EXPECT_EQ(zabtool({"--language", "english", "add", "b.zab", "0=Ann", "100=0123"}, folder, withLocks).status, 0);
    for (const auto& entry : fs::directory_iterator(locks)) {
        const std::string name = entry.path().filename().string();
        // Every lock file name is 64 characters long and does not contain "zab", so the lock
        // folder shows no book name.
        EXPECT_EQ(name.size(), 64u) << name;
        EXPECT_FALSE(contains(name, "zab")) << name;
    }
}

}  // namespace
