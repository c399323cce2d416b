// zabtool end to end: the built executable, its exit codes and its output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/book_bytes.h"
#include "addressbook/file/book_file.h"
#include "lang/lang.h"
#include "support/zabtool_runner.h"

namespace {

using clitest::zabtool;
using filetest::BookBytes;
using filetest::personEntry;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Counts newline characters, so a last line without one is not counted.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(Zabtool, HelpAndVersion) {
    TempFolder folder;
    const auto help = zabtool({"--help"}, folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zabtool [OPTIONS] COMMAND"), std::string::npos);
    const auto version = zabtool({"--language", "english", "--version"}, folder);
    EXPECT_EQ(version.status, 0);
    // rfind at position 0 is a prefix test: the version line must start with "zabtool ".
    EXPECT_EQ(version.out.rfind("zabtool ", 0), 0u);
}

// Each case runs in a fresh folder and must exit 64 with a "zabtool: " message, print nothing to
// stdout and create no file. The cases include a key past the 16-bit key range (70000), a negative
// key, a key given twice and a byte that is not valid UTF-8.
TEST(Zabtool, UsageErrorsExit64AndTouchNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "b.zab"},
        {"--colour", "red", "dump", "b.zab"},
        {"--lines", "regional", "dump", "b.zab"},
        {"--language"},
        {"--codepage", "NO-SUCH-CODEPAGE", "new", "b.zab"},
        {"new"},
        {"new", "b.zab", "Name", "extra"},
        {"dump"},
        {"dump", "b.zab", "c.zab"},
        {"add"},
        {"add", "b.zab", "0"},
        {"add", "b.zab", "name=Taro"},
        {"add", "b.zab", "70000=x"},
        {"add", "b.zab", "-1=x"},
        {"add", "b.zab", "0=Taro", "0=Hanako"},
        {"add", "b.zab", "0=\xff"},
    };
    for (const auto& args : cases) {
        TempFolder folder;
        const auto run = zabtool(args, folder);
        std::string shown;
        // Joins the arguments only to name the case in failure messages.
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 64) << shown;
        EXPECT_NE(run.err.find("zabtool: "), std::string::npos) << shown;
        EXPECT_TRUE(run.out.empty()) << shown;
        EXPECT_TRUE(folder.names().empty()) << shown;
    }
}

TEST(ZabtoolNew, WritesAnEmptyBookAndRefusesAnExistingFile) {
    TempFolder folder;
    EXPECT_EQ(zabtool({"--codepage", "CP1252", "new", "b.zab", "B\xC3\xBCro"}, folder).status, 0);
    // The UTF-8 name is stored as the header's name text, followed by two zero counts: no
    // destinations and no groups.
    EXPECT_EQ(readFile(folder.path("b.zab")), BookBytes().header(u"B\u00FCro").u32(0).u32(0).str());

    writeFile(folder.path("taken.zab"), "something else");
    // An existing file is refused with 1 and a single error line, and its contents stay.
    const auto refused = zabtool({"new", "taken.zab", "Book"}, folder);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(lineCount(refused.err), 1);
    EXPECT_EQ(readFile(folder.path("taken.zab")), "something else");
}

TEST(ZabtoolNew, TheDefaultNameComesFromTheCatalogue) {
    TempFolder folder;
    ASSERT_EQ(zabtool({"new", "b.zab"}, folder).status, 0);
    // Placing L"" before the macro turns the whole concatenated path into a wide literal.
    const Lang lang(L"" ZAB_BIN_DIR "/wording/");
    EXPECT_EQ(addressbook::file::readName(folder.wpath("b.zab")), lang.text(L"default_address_name"));
}

TEST(ZabtoolNew, ARefusedNameOrFolderLeavesNoFile) {
    TempFolder folder;
    // 65 characters is over the accepted length and gives 1; a missing folder gives 2; neither
    // leaves a file.
    const auto longName = zabtool({"new", "b.zab", std::string(65, 'x')}, folder);
    EXPECT_EQ(longName.status, 1);
    EXPECT_EQ(zabtool({"new", "missing/b.zab", "Book"}, folder).status, 2);
    EXPECT_TRUE(folder.names().empty());
}

TEST(ZabtoolDump, PrintsTheBookAsJson) {
    BookBytes bytes;
    bytes.header(u"Book \"1\"").u32(2);
    bytes.properties({{0, u"Taro"}, {7, u"a\xD800z\n"}, {101, u"g3"}, {201, u"off"}, {301, u"h323"}, {401, u"off"},
                      {100, u"0123"}, {200, u"t@example.com"}})
        .references({{100, 1234}, {200, 77}});
    bytes.properties(personEntry(u"\u5C71\u7530", {{300, u"10.0.0.1"}})).references({{300, 5}});
    bytes.u32(1).properties({{1000, u"Sales"}}).references({{0, 1234}, {200, 1234}, {0, 5}});
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());

    const auto run = zabtool({"--language", "english", "dump", "b.zab"}, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "{\"name\": \"Book \\\"1\\\"\",\n"
              " \"persons\": [\n"
              "  {\"properties\": {\"0\": \"Taro\", \"7\": \"a\\ud800z\\n\", \"101\": \"g3\", \"201\": \"off\", "
              "\"301\": \"h323\", \"401\": \"off\"}, \"addresses\": {\"100\": {\"id\": 1234, \"value\": \"0123\"}, "
              "\"200\": {\"id\": 77, \"value\": \"t@example.com\"}}},\n"
              "  {\"properties\": {\"0\": \"\xE5\xB1\xB1\xE7\x94\xB0\", \"101\": \"g3\", \"201\": \"off\", "
              "\"301\": \"h323\", \"401\": \"off\"}, \"addresses\": {\"300\": {\"id\": 5, \"value\": \"10.0.0.1\"}}}],\n"
              " \"groups\": [\n"
              "  {\"properties\": {\"1000\": \"Sales\"}, \"members\": [{\"id\": 1234, \"type\": 0, \"person\": 0, \"key\": 100}, "
              "{\"id\": 1234, \"type\": 200, \"person\": 0, \"key\": 100}, {\"id\": 5, \"type\": 0, \"person\": 1, \"key\": 300}]}]}\n");
    EXPECT_EQ(readFile(folder.path("b.zab")), bytes.str());  // dump never changes the book
}

// Each load failure becomes the exit code: a wrong or missing signature gives 2, version 1 gives
// 3, and a count of 1 with no entry after it gives 4. Each case prints nothing to stdout and one
// line to stderr. A missing file gives 5 and a folder gives 1.
TEST(ZabtoolDump, ExitsWithTheLoadCode) {
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    };
    const Case cases[] = {
        {"not a book", "PK\x03\x04 something else entirely, long enough to hold a signature ........", 2},
        {"text shorter than a signature", "Name,Fax\n", 2},
        {"other signature", BookBytes().text(std::u16string(38, u'x')).u32(0).text(u"B").u32(0).u32(0).str(), 2},
        {"version 1", BookBytes().header(u"B", 1).u32(0).u32(0).str(), 3},
        {"truncated", BookBytes().header(u"B").u32(1).str(), 4},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFile(folder.path("b.zab"), c.bytes);
        const auto run = zabtool({"dump", "b.zab"}, folder);
        EXPECT_EQ(run.status, c.expected) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(lineCount(run.err), 1) << c.name;
    }
    TempFolder folder;
    EXPECT_EQ(zabtool({"dump", "missing.zab"}, folder).status, 5);
    std::filesystem::create_directory(folder.path("dir.zab"));
    EXPECT_EQ(zabtool({"dump", "dir.zab"}, folder).status, 1);
}

// Left out here: "No address", which has no address; the reference to id 8, which matches no
// address; and the second group, which has no references. Each count is 1, and the rest of the
// book is still printed.
TEST(ZabtoolDump, SaysHowManyEntriesOfTheFileWereLeftOut) {
    BookBytes bytes;
    bytes.header(u"B").u32(2);
    bytes.properties(personEntry(u"Kept", {{100, u"0123"}})).references({{100, 7}});
    bytes.properties(personEntry(u"No address", {})).references({});
    bytes.u32(2).properties({{1000, u"G"}}).references({{0, 7}, {0, 8}});
    bytes.properties({{1000, u"G"}}).references({});
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());
    const auto run = zabtool({"--language", "english", "dump", "b.zab"}, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "zabtool: 1 destination(s), 1 group(s) and 1 member reference(s) of b.zab were left out\n");
    EXPECT_NE(run.out.find("\"Kept\""), std::string::npos);
    EXPECT_EQ(run.out.find("No address"), std::string::npos);
}

// Keys present in the one destination of the book at path, ascending, with their texts.
std::vector<std::pair<std::uint16_t, std::wstring>> firstPersonTable(const std::wstring& path) {
    auto book = filetest::makeBook(path);
    EXPECT_EQ(addressbook::file::load(*book, path), 0);
    EXPECT_EQ(book->persons().count(), 1u);
    std::vector<std::pair<std::uint16_t, std::wstring>> table;
    if (book->persons().count() == 0) return table;
    const auto& person = static_cast<const addressbook::impl::Person&>(*book->persons()[0]);
    for (auto key : person.keys()) table.emplace_back(key, person.get(key));
    return table;
}

// In English the cleared form adds empty keys 2 and 4 and the defaults g3, off, h323 and off under
// 101, 201, 301 and 401. The address given comes after them, whatever order the arguments took.
TEST(ZabtoolAdd, AddsWhatTheEditorsClearedFormWouldHold) {
    using Table = std::vector<std::pair<std::uint16_t, std::wstring>>;
    TempFolder folder;
    ASSERT_EQ(zabtool({"new", "west.zab", "West"}, folder).status, 0);
    EXPECT_EQ(zabtool({"--language", "english", "add", "west.zab", "100=0123", "0=Taro"}, folder).status, 0);
    EXPECT_EQ(firstPersonTable(folder.wpath("west.zab")),
              (Table{{0, L"Taro"}, {2, L""}, {4, L""}, {101, L"g3"}, {201, L"off"}, {301, L"h323"}, {401, L"off"},
                     {100, L"0123"}}));

    // Japanese mode hands over the phonetic fields and the honorific as well.
    ASSERT_EQ(zabtool({"new", "jp.zab", "JP"}, folder).status, 0);
    EXPECT_EQ(zabtool({"--language", "japanese", "add", "jp.zab", "0=\xE5\xB1\xB1\xE7\x94\xB0", "5=\xE6\xA7\x98",
                       "200=y@example.com"},
                      folder)
                  .status,
              0);
    // The Japanese form adds empty keys 1 and 3 and keeps the honorific 5.
    EXPECT_EQ(firstPersonTable(folder.wpath("jp.zab")),
              (Table{{0, L"\u5C71\u7530"}, {1, L""}, {2, L""}, {3, L""}, {4, L""}, {5, L"\u69D8"}, {101, L"g3"},
                     {201, L"off"}, {301, L"h323"}, {401, L"off"}, {200, L"y@example.com"}}));
}

// Each refusal exits 1 and prints one key, a tab and a verdict per line, for example 0 with
// verdict 2 for an empty name and 100 with verdict 1 for "abc". With only a name given, the three
// address keys are each reported with verdict 2. The book stays byte for byte as it was.
TEST(ZabtoolAdd, ARefusalPrintsEveryKeyAndVerdictAndLeavesTheFile) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--language", "japanese", "add", "b.zab", "0=", "100=abc"}, "0\t2\n100\t1\n"},
        {{"--language", "english", "add", "b.zab", "0=Taro"}, "100\t2\n200\t2\n300\t2\n"},
        // Keys off the form go last, in the order given; undefined keys report 6 without failing.
        {{"--language", "english", "add", "b.zab", "8=x", "0=", "1=y", "7=z", "300=10.0.0.1"}, "0\t2\n1\t6\n8\t6\n7\t6\n"},
        {{"--language", "english", "--lines", "international", "add", "b.zab", "0=A", "101=g4", "100=0123"}, "101\t1\n"},
        {{"--codepage", "CP1252", "--language", "english", "add", "b.zab", "0=\xE5\xB1\xB1", "100=0123"}, "0\t1\n"},
        // U+301C only looks like the code page's wave dash U+FF5E.
        {{"--codepage", "CP932", "--language", "english", "add", "b.zab", "0=\xE3\x80\x9C", "100=1"}, "0\t1\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        ASSERT_EQ(zabtool({"new", "b.zab", "Book"}, folder).status, 0);
        const std::string before = readFile(folder.path("b.zab"));
        const auto run = zabtool(c.args, folder);
        EXPECT_EQ(run.status, 1) << c.expected;
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(readFile(folder.path("b.zab")), before) << c.expected;
    }
}

// The values refused above pass here: domestic lines accept g4, and CP932 holds both the kanji and
// the fullwidth tilde U+FF5E.
TEST(ZabtoolAdd, TheSameValuesPassWhereTheOptionsAllowThem) {
    const std::vector<std::vector<std::string>> cases = {
        {"--language", "english", "--lines", "domestic", "add", "b.zab", "0=A", "101=g4", "100=0123"},
        {"--codepage", "CP932", "--language", "english", "add", "b.zab", "0=\xE5\xB1\xB1", "100=0123"},
        {"--codepage", "CP932", "--language", "english", "add", "b.zab", "0=\xEF\xBD\x9E", "100=1"},
    };
    for (const auto& args : cases) {
        TempFolder folder;
        ASSERT_EQ(zabtool({"new", "b.zab", "Book"}, folder).status, 0);
        const auto run = zabtool(args, folder);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
    }
}

TEST(ZabtoolAdd, LoadAndSaveFailuresExit2) {
    TempFolder folder;
    // A missing book is not created: status 2, one error line and an empty folder.
    const auto missing = zabtool({"add", "missing.zab", "0=A", "100=0123"}, folder);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(lineCount(missing.err), 1);
    EXPECT_TRUE(folder.names().empty());

    ASSERT_EQ(zabtool({"new", "ro.zab", "Book"}, folder).status, 0);
    ::chmod(folder.path("ro.zab").c_str(), 0444);
    const std::string before = readFile(folder.path("ro.zab"));
    // Saving over the read-only book fails with 2 and leaves its bytes.
    EXPECT_EQ(zabtool({"--language", "english", "add", "ro.zab", "0=A", "100=0123"}, folder).status, 2);
    EXPECT_EQ(readFile(folder.path("ro.zab")), before);
}

TEST(Zabtool, AnUnknownCodePageExits64NamingIt) {
    struct Case {
        std::string prefix;
        std::vector<std::string> args;
        int expected;
    };
    // A bad code page from the environment is refused by new and dump alike, and so is one given
    // with --codepage. A valid --codepage wins over a bad environment value, so the last case
    // succeeds.
    const Case cases[] = {
        {"ZAB_ANSI_CODEPAGE=bogus ", {"new", "b.zab"}, 64},
        {"ZAB_ANSI_CODEPAGE=bogus ", {"dump", "b.zab"}, 64},
        {"", {"--codepage", "bogus", "new", "b.zab"}, 64},
        {"ZAB_ANSI_CODEPAGE=bogus ", {"--codepage", "CP932", "new", "b.zab"}, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto run = zabtool(c.args, folder, c.prefix);
        EXPECT_EQ(run.status, c.expected) << c.prefix << c.args[0];
        if (c.expected == 64) {
            EXPECT_NE(run.err.find("bogus"), std::string::npos) << run.err;
            EXPECT_TRUE(folder.names().empty());
        }
    }
}

// A book with one destination that breaks its rules (it has no address) besides a sound one.
std::string bookWithAnUnreadableDestination() {
    BookBytes bytes;
    bytes.header(u"B").u32(2);
    bytes.properties(personEntry(u"Kept", {{100, u"0123"}})).references({{100, 7}});
    bytes.properties(personEntry(u"No address", {})).references({});
    bytes.u32(0);
    return bytes.str();
}

// Every command that would write or send the book refuses it with 6 and one line naming the count
// and the --drop-unreadable option. The book stays as it was and no export file appears.
TEST(ZabtoolLeftOut, AddAndExportRefuseABookWithUnreadableEntries) {
    TempFolder folder;
    writeFile(folder.path("b.zab"), bookWithAnUnreadableDestination());
    const std::string before = readFile(folder.path("b.zab"));
    const std::vector<std::vector<std::string>> commands = {
        {"--language", "english", "add", "b.zab", "0=New", "100=0456"},
        {"--language", "english", "export", "b.zab", "out.csv"},
        {"--language", "english", "set", "b.zab", "0", "0=Changed"},
        {"--language", "english", "remove", "b.zab", "0"},
        {"--language", "english", "sync", "b.zab", "http://127.0.0.1:9/"},  // refused before any request
    };
    for (const auto& args : commands) {
        const auto run = zabtool(args, folder);
        // args[2] is the command, since every case starts with the two language arguments.
        EXPECT_EQ(run.status, 6) << args[2];
        EXPECT_NE(run.err.find("1 destination(s) and 0 group(s) of b.zab"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--drop-unreadable"), std::string::npos) << run.err;
        EXPECT_EQ(lineCount(run.err), 1);
        EXPECT_EQ(readFile(folder.path("b.zab")), before);
        EXPECT_FALSE(std::filesystem::exists(folder.path("out.csv")));
    }

    // Asked to, both go on without them.
    auto run = zabtool({"--drop-unreadable", "--language", "english", "export", "b.zab", "out.csv"}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile(folder.path("out.csv")).find("Kept"), std::string::npos);
    run = zabtool({"--drop-unreadable", "--language", "english", "add", "b.zab", "0=New", "100=0456"}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto dump = zabtool({"--language", "english", "dump", "b.zab"}, folder);
    EXPECT_EQ(dump.err, "");
    EXPECT_NE(dump.out.find("\"New\""), std::string::npos);
    EXPECT_EQ(dump.out.find("No address"), std::string::npos);
}

// Same count as personCount in the safety tests, but taking a wide path.
int personCount(const std::wstring& path) {
    auto book = filetest::makeBook(path);
    EXPECT_EQ(addressbook::file::load(*book, path), 0);
    return static_cast<int>(book->persons().count());
}

// 12 adds started together in the background must each exit 0 and all land: the book ends with
// exactly 12 destinations, so no save lost another's work.
TEST(ZabtoolAdd, AddsStartedTogetherAllLand) {
    TempFolder folder;
    ASSERT_EQ(zabtool({"new", "b.zab", "Book"}, folder).status, 0);
    constexpr int kWriters = 12;
    // The shell expands $i in each loop round, giving every writer its own name, number and status
    // file.
    std::string script = "cd " + clitest::shellQuoted(folder.root().string()) + " && for i in $(seq 1 " +
                         std::to_string(kWriters) + "); do (" + clitest::shellQuoted(ZAB_BIN_DIR "/zabtool") +
                         " --language english add b.zab 0=Writer$i 100=0123$i >/dev/null 2>&1; echo $? >status$i) &"
                         " done; wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 1; i <= kWriters; ++i) EXPECT_EQ(readFile(folder.path("status" + std::to_string(i))), "0\n") << i;
    EXPECT_EQ(personCount(folder.wpath("b.zab")), kWriters);
}

// zabtool as another user, with the lock folder the test made; LeakSanitizer cannot follow a
// process that changed its user.
std::string asUser(int id, const std::string& lockFolder) {
    // Turns off leak detection, points the lock folder at the test's folder, and runs as the given
    // id for both user and group with no extra groups.
    const std::string n = std::to_string(id);
    return "ASAN_OPTIONS=detect_leaks=0 ZAB_LOCK_DIR=" + clitest::shellQuoted(lockFolder) + " setpriv --reuid=" + n +
           " --regid=" + n + " --clear-groups ";
}

// Runs only as root with setpriv. User 4242 makes the book and opens it to all, then 4343 adds to
// it. In both folder modes the second add must succeed, and the book must keep its owner, group
// and 0666 mode, hold 2 destinations and leave no other file in the folder.
TEST(ZabtoolUsers, AnotherUserAddsToABookItMayWriteAndTheBookStaysItsOwners) {
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
    // A world-writable sticky folder refuses renaming over another user's book; a plain shared one
    // would let the rename hand the book over.
    for (const mode_t folderMode : {01777u, 0777u}) {
        TempFolder folder;
        ::chmod(folder.root().c_str(), folderMode);
        const std::string locks = folder.path("locks");
        // The mode given to mkdir passes through the umask, so chmod sets 01777 explicitly: both
        // users can create lock files, but neither can delete the other's.
        ASSERT_EQ(::mkdir(locks.c_str(), 0755), 0);
        ::chmod(locks.c_str(), 01777);
        const auto owner = asUser(4242, locks);
        const auto other = asUser(4343, locks);

        ASSERT_EQ(zabtool({"new", "b.zab", "Book"}, folder, owner).status, 0);
        // The book is opened to all so that user 4343 may write it.
        ASSERT_EQ(::chmod(folder.path("b.zab").c_str(), 0666), 0);
        auto run = zabtool({"--language", "english", "add", "b.zab", "0=Ann", "100=0123"}, folder, owner);
        ASSERT_EQ(run.status, 0) << run.err;
        // The lock file the owner made is used by the other user as it is.
        run = zabtool({"--language", "english", "add", "b.zab", "0=Bob", "100=0456"}, folder, other);
        EXPECT_EQ(run.status, 0) << std::oct << folderMode << ": " << run.err;

        struct stat st {};
        ASSERT_EQ(::stat(folder.path("b.zab").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4242u) << std::oct << folderMode;
        EXPECT_EQ(st.st_gid, 4242u) << std::oct << folderMode;
        EXPECT_EQ(st.st_mode & 07777, 0666u) << std::oct << folderMode;
        EXPECT_EQ(personCount(folder.wpath("b.zab")), 2) << std::oct << folderMode;
        // Besides the book only the lock folder remains: no temporary or journal file is left in
        // the folder.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"b.zab", "locks"}));
    }
}

}  // namespace
