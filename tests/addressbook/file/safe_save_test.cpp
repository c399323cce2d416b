// Saves that stay safe against other writers, crashes and hostile neighbours: one lock per file
// whatever its spelling, a rollback journal for the in-place write, a save that writes the file it
// loaded or nothing, and files that are no book never holding anything up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>

#include "addressbook/file/book_file.h"
#include "addressbook/file/book_writer.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/file/file_replacement.h"
#include "addressbook/file/named_mutex.h"
#include "addressbook/file/save_journal.h"
#include "support/book_bytes.h"
#include "large_book.h"
#include "platform/utf16.h"
#include "support/test_files.h"

namespace addressbook::file {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Sets how this process waits for book locks, and puts the unbounded wait back afterwards.
class ScopedLockWait {
public:
    explicit ScopedLockWait(BookLockWait wait) { setBookLockWait(std::move(wait)); }
    ~ScopedLockWait() { setBookLockWait({}); }
};

std::string canonicalRoot(const TempFolder& folder) { return fs::canonical(folder.root()).string(); }

// A book saved at path, with its bytes.
std::string saveBook(const std::string& path, const std::wstring& name, int persons) {
    auto book = filetest::buildLargeBook(platform::fromUtf8(path), name, persons, 2, 3);
    if (save(*book, platform::fromUtf8(path)) != Ok) throw std::runtime_error("cannot save " + path);
    return readFile(path);
}

TEST(OneLockPerFile, EverySpellingOfABookTakesTheSameLock) {
    TempFolder folder;
    const std::string root = canonicalRoot(folder);
    fs::create_directories(root + "/x/real/sub");
    const std::string book = root + "/x/real/b.zab";
    saveBook(book, L"Book", 3);
    fs::create_symlink(book, root + "/x/link.zab");
    fs::create_directory_symlink(root + "/x/real", root + "/x/linked-folder");
    fs::create_directory_symlink(root + "/x/real/sub", root + "/x/dl");
    const std::string spellings[] = {
        root + "/x/link.zab", root + "/x/linked-folder/b.zab", root + "/x/dl/../b.zab", root + "/x/real/./sub/../b.zab"};

    const std::wstring real = platform::fromUtf8(book);
    for (const std::string& spelling : spellings) {
        EXPECT_EQ(bookLockName(platform::fromUtf8(spelling)), bookLockName(real)) << spelling;
    }
    EXPECT_NE(bookLockName(platform::fromUtf8(root + "/x/b.zab")), bookLockName(real));

    // While one writer holds the book by its real path, no spelling gets in.
    BookFileSession holder(real);
    ASSERT_TRUE(holder.locked());
    ScopedLockWait wait({200ms, {}});
    for (const std::string& spelling : spellings) {
        auto other = filetest::makeBook(platform::fromUtf8(spelling), true);
        EXPECT_EQ(load(*other, platform::fromUtf8(spelling)), CannotAccess) << spelling;
        EXPECT_NE(lastBookLockProblem().find("gave up"), std::string::npos) << lastBookLockProblem();
        BookFileSession second(platform::fromUtf8(spelling));
        EXPECT_FALSE(second.locked()) << spelling;
    }
}

TEST(OneLockPerFile, ASweepRemovesOnlyTemporaryFilesWhoseWriterIsGone) {
    TempFolder folder;
    const std::string book = folder.path("b.zab");
    writeFile(book, "old");
    const std::string dead = folder.path(temporaryPrefix(book) + "Dead01");
    const std::string alive = folder.path(temporaryPrefix(book) + "Live01");
    writeFile(dead, "half a book");
    writeFile(alive, "a book being written");
    // A writer that came by another lock name holds its file while it lives.
    const platform::FileDescriptor writer(::open(alive.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

    EXPECT_EQ(replaceFile(book, [](std::ostream& out) { out << "new"; }), Ok);
    EXPECT_EQ(readFile(book), "new");
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_EQ(readFile(alive), "a book being written");
}

// A book with a second hard link, so that every save writes it in place.
struct LinkedBook {
    TempFolder folder;
    std::string path = folder.path("b.zab");
    std::string oldBytes = saveBook(path, L"Old book", 40);
    std::string newBytes;
    std::shared_ptr<impl::Book> newer = filetest::buildLargeBook(folder.wpath("b.zab"), L"New book", 60, 3, 4);

    LinkedBook() {
        if (::link(path.c_str(), folder.path("other-name.zab").c_str()) != 0) throw std::runtime_error("link");
        std::ostringstream out;
        writeBook(out, *newer);
        newBytes = out.str();
    }

    // A child process that writes the newer book in place and dies after `cut` bytes of it.
    void killedWhileWriting(std::size_t cut) const {
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string part = newBytes.substr(0, cut);
            replaceFile(path, [&part](std::ostream& out) {
                out.write(part.data(), static_cast<std::streamsize>(part.size()));
                out.flush();
                ::_exit(0);  // killed half-way: nothing after this runs
            });
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }

    bool hasJournal() const { return fs::exists(folder.path(journalName("b.zab"))); }
};

TEST(InPlaceJournal, ASaveKilledHalfWayIsRolledBackByTheNextLoad) {
    LinkedBook book;
    book.killedWhileWriting(book.newBytes.size() / 2);
    ASSERT_TRUE(book.hasJournal());
    ASSERT_NE(readFile(book.path), book.oldBytes);  // the book itself is half written

    auto loaded = filetest::makeBook(book.folder.wpath("b.zab"), true);
    LoadReport report;
    ASSERT_EQ(load(*loaded, book.folder.wpath("b.zab"), report), Ok);
    EXPECT_TRUE(report.interruptedSaveRolledBack);
    EXPECT_EQ(loaded->name(), L"Old book");
    EXPECT_EQ(readFile(book.path), book.oldBytes);
    EXPECT_EQ(readFile(book.folder.path("other-name.zab")), book.oldBytes);  // the same file
    EXPECT_FALSE(book.hasJournal());

    // A save afterwards stands: no later load undoes it.
    ASSERT_EQ(save(*book.newer, book.folder.wpath("b.zab")), Ok);
    ASSERT_EQ(load(*loaded, book.folder.wpath("b.zab"), report), Ok);
    EXPECT_FALSE(report.interruptedSaveRolledBack);
    EXPECT_EQ(readFile(book.path), book.newBytes);
    EXPECT_EQ(book.folder.names(), (std::vector<std::string>{"b.zab", "other-name.zab"}));
}

TEST(InPlaceJournal, ASaveAfterAKilledSaveRollsBackFirst) {
    LinkedBook book;
    book.killedWhileWriting(100);
    ASSERT_TRUE(book.hasJournal());
    // A save without a load (an import replacing the book) must not leave the journal to undo it.
    ASSERT_EQ(save(*book.newer, book.folder.wpath("b.zab")), Ok);
    EXPECT_FALSE(book.hasJournal());
    auto loaded = filetest::makeBook(book.folder.wpath("b.zab"), true);
    LoadReport report;
    ASSERT_EQ(load(*loaded, book.folder.wpath("b.zab"), report), Ok);
    EXPECT_FALSE(report.interruptedSaveRolledBack);
    EXPECT_EQ(readFile(book.path), book.newBytes);
}

TEST(InPlaceJournal, AJournalCutShortOrOfAnotherFileIsDroppedUnused) {
    const struct {
        const char* name;
        std::function<void(LinkedBook&)> spoil;
    } cases[] = {
        // Cut short, it was never followed by a write to the book.
        {"cut short", [](LinkedBook& b) {
             const std::string journal = b.folder.path(journalName("b.zab"));
             fs::resize_file(journal, fs::file_size(journal) - 1);
             writeFile(b.path, b.newBytes);
         }},
        // Another file took the book's name since: the old content is not its own.
        {"another file", [](LinkedBook& b) {
             writeFile(b.folder.path("replacement"), b.newBytes);
             fs::rename(b.folder.path("replacement"), b.path);
         }},
    };
    for (const auto& c : cases) {
        LinkedBook book;
        book.killedWhileWriting(100);
        ASSERT_TRUE(book.hasJournal()) << c.name;
        c.spoil(book);
        auto loaded = filetest::makeBook(book.folder.wpath("b.zab"), true);
        LoadReport report;
        EXPECT_EQ(load(*loaded, book.folder.wpath("b.zab"), report), Ok) << c.name;
        EXPECT_FALSE(report.interruptedSaveRolledBack) << c.name;
        EXPECT_EQ(readFile(book.path), book.newBytes) << c.name;
        EXPECT_FALSE(book.hasJournal()) << c.name;
    }
}

TEST(InPlaceJournal, AFailedWriteLeavesTheOldBookAndNoJournal) {
    LinkedBook book;
    const int code = replaceFile(book.path, [](std::ostream& out) {
        out << "partial";
        out.flush();
        throw BuilderException(4);
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(readFile(book.path), book.oldBytes);
    EXPECT_FALSE(book.hasJournal());
}

// Between load and save, a member of the shared folder puts something else at the book's name.
enum class Swap { LinkToPrivateFile, OtherFile };

struct SwappedBook {
    TempFolder folder;
    std::string path = folder.path("shared/b.zab");
    std::string privateFile = folder.path("private/secret.txt");
    const std::string secret = "my own file\n";

    SwappedBook() {
        fs::create_directories(folder.path("shared"));
        fs::create_directories(folder.path("private"));
        saveBook(path, L"Book", 3);
        writeFile(privateFile, secret);
    }
    // The seam between load and save.
    void swap(Swap how) const {
        const std::string staged = folder.path("shared/staged");
        if (how == Swap::LinkToPrivateFile) {
            fs::create_symlink(privateFile, staged);
        } else {
            writeFile(staged, "another file");
        }
        fs::rename(staged, path);
    }
};

TEST(SaveWritesTheLoadedFile, ASessionRefusesWhenTheNameNamesAnotherFile) {
    for (const bool hardLinked : {false, true}) {
        for (const Swap how : {Swap::LinkToPrivateFile, Swap::OtherFile}) {
            SwappedBook book;
            if (hardLinked) fs::create_hard_link(book.path, book.folder.path("shared/second-name.zab"));
            const std::wstring path = platform::fromUtf8(book.path);
            auto loaded = filetest::makeBook(path, true);
            BookFileSession session(path);
            LoadReport report;
            ASSERT_EQ(session.load(*loaded, report), Ok);
            book.swap(how);
            ASSERT_EQ(loaded->setName(L"Changed"), 0);
            EXPECT_EQ(session.save(*loaded), Damaged) << hardLinked << static_cast<int>(how);
            EXPECT_EQ(readFile(book.privateFile), book.secret);
            if (how == Swap::LinkToPrivateFile) EXPECT_TRUE(fs::is_symlink(book.path));
            if (how == Swap::OtherFile) EXPECT_EQ(readFile(book.path), "another file");
            EXPECT_EQ(book.folder.names(), (std::vector<std::string>{"private", "shared"}));
            EXPECT_EQ(fs::directory_iterator(book.folder.path("shared")) == fs::directory_iterator(), false);
            for (const auto& entry : fs::directory_iterator(book.folder.path("shared"))) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "b.zab" || name == "second-name.zab") << name;  // no temporary, no journal
            }
        }
    }
}

TEST(SaveWritesTheLoadedFile, TheEditorsSavesRefuseALinkPutInTheBooksPlace) {
    SwappedBook book;
    const std::wstring path = platform::fromUtf8(book.path);
    auto loaded = filetest::makeBook(path, true);
    LoadReport report;
    FileStamp stamp;
    ASSERT_EQ(load(*loaded, path, report, stamp), Ok);
    book.swap(Swap::LinkToPrivateFile);
    FileStamp after;
    EXPECT_EQ(saveIfUnchanged(*loaded, path, stamp, after), Damaged);
    // Also the save that overwrites a book changed elsewhere, once the user said so.
    EXPECT_EQ(saveLoaded(*loaded, path, stamp, after), Damaged);
    EXPECT_EQ(readFile(book.privateFile), book.secret);
    EXPECT_TRUE(fs::is_symlink(book.path));

    // A book another program saved by rename meanwhile is still the book.
    fs::remove(book.path);
    const std::string bytes = saveBook(book.path, L"Book", 3);
    EXPECT_EQ(saveLoaded(*loaded, path, stamp, after), Ok);
}

TEST(NotABook, AFifoOrFolderNeverBlocksALoadOrSave) {
    TempFolder folder;
    const std::string fifo = folder.path("fifo.zab");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_directory(folder.path("folder.zab"));
    for (const std::string& path : {fifo, folder.path("folder.zab")}) {
        const std::wstring wide = platform::fromUtf8(path);
        auto run = std::async(std::launch::async, [&wide] {
            auto book = filetest::makeBook(wide, true);
            LoadReport report;
            FileStamp stamp;
            std::vector<int> codes;
            codes.push_back(load(*book, wide, report, stamp));
            {
                BookFileSession session(wide);
                codes.push_back(session.load(*book, report));
            }
            codes.push_back(saveIfUnchanged(*book, wide, FileStamp{}, stamp));
            codes.push_back(save(*book, wide));
            codes.push_back(readName(wide).empty() ? 0 : -1);
            return codes;
        });
        if (run.wait_for(10s) != std::future_status::ready) {
            // Unblock a reader stuck in open() before failing.
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
            FAIL() << path << " blocked";
        }
        EXPECT_EQ(run.get(), (std::vector<int>{CannotAccess, CannotAccess, CannotAccess, CannotAccess, 0})) << path;
    }
}

TEST(LockWaitHook, TheEditorSeesTheWaitAndCanGiveUp) {
    TempFolder folder;
    const std::string path = folder.path("b.zab");
    saveBook(path, L"Book", 2);
    const std::wstring wide = platform::fromUtf8(path);
    auto book = filetest::makeBook(wide, true);

    int asked = 0;
    std::wstring askedFor;
    ScopedLockWait wait({std::nullopt, [&](const std::wstring& which, std::chrono::milliseconds) {
                             askedFor = which;
                             return ++asked < 3;
                         }});
    {
        BookFileSession holder(wide);
        ASSERT_TRUE(holder.locked());
        EXPECT_EQ(load(*book, wide), CannotAccess);
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(askedFor, wide);
        EXPECT_NE(lastBookLockProblem().find("given up"), std::string::npos) << lastBookLockProblem();
    }
    asked = 0;
    EXPECT_EQ(load(*book, wide), Ok);
    EXPECT_EQ(asked, 0);  // a free lock is had without a word
}

}  // namespace
}  // namespace addressbook::file
