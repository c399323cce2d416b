// zabtool import and export end to end: output, exit status, and what is (not) written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/model_helpers.h"
#include "support/temp_folder.h"
#include "support/zabtool_run.h"

namespace {

ToolRun zabtool(const TempFolder& folder, const std::vector<std::string>& args) {
    // Every run passes --codepage CP932 ahead of the test's own arguments.
    return runZabtool(folder, "--codepage CP932", args);
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

class Zabtool : public testing::Test {
protected:
    TempFolder folder;
};

TEST_F(Zabtool, ImportReportsRejectedRecordsAndSaves) {
    folder.write("in.csv",
                 "Anna,,,,,0123,Team,,,G3,,,0,,,,,0\n"
                 ",,,,,0456,,,,G3,,,0,,,,,0\n"
                 "Ben,,,,,0789,Team,,,G3,,,yes,,,,,0\n");
    const ToolRun run = zabtool(folder, {"--language", "english", "import", folder.path("in.csv"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2\t16\twarning_import_no_must_item\n3\t9\twarning_import_illegal_smtp\n");

    auto book = addressbook::createBook(true, false, folder.wpath("b.zab"));
    ASSERT_EQ(book->load(), 0);
    ASSERT_EQ(book->persons().count(), 2u);
    EXPECT_EQ(book->persons()[1]->get(0), L"Ben");
    ASSERT_EQ(book->groups().count(), 1u);
    // Anna and Ben both joined Team, which column 6 of their rows defines.
    EXPECT_EQ(book->groups()[0]->members().count(), 2u);
}

TEST_F(Zabtool, ImportReplacesAnExistingBook) {
    folder.write("in.csv", "Anna,,,,,0123,,,,G3,,,0,,,,,0\n");
    // b.zab already exists and holds bytes that are not a book; import overwrites it rather than
    // failing to load it.
    folder.write("b.zab", "not a book");
    const ToolRun run = zabtool(folder, {"--language", "english", "import", "--format", "legacy", folder.path("in.csv"),
                                     folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    auto book = addressbook::createBook(true, false, folder.wpath("b.zab"));
    ASSERT_EQ(book->load(), 0);
    EXPECT_EQ(book->persons().count(), 1u);
}

TEST_F(Zabtool, FailedParseWritesNothing) {
    // Exit status follows the parse result: 3 for an empty file, 2 for an illegal one, and 1 when
    // the file cannot be opened, here because of the trailing empty line. Each case prints its key
    // to standard error, writes nothing to standard output, and creates no book.
    const struct {
        std::string bytes;
        int status;
        const char* key;
    } cases[] = {
        {"", 3, "warning_import_filesize"},
        {"a,b\n", 2, "warning_import_illegal_file"},
        {"Anna,,,,,0123,,,,G3,,,0,,,,,0\n\n", 1, "warning_import_cannot_open"},
    };
    for (const auto& c : cases) {
        folder.write("in.csv", c.bytes);
        const ToolRun run = zabtool(folder, {"import", folder.path("in.csv"), folder.path("b.zab")});
        EXPECT_EQ(run.status, c.status) << c.key;
        EXPECT_NE(run.err.find(c.key), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(exists(folder.path("b.zab")));
    }
    // Every format selector reaches its own reader; none takes this text.
    folder.write("in.csv", "hello\n");
    for (const char* format : {"legacy", "tamsin", "wrenlet"}) {
        const ToolRun run = zabtool(folder, {"import", "--format", format, folder.path("in.csv"), folder.path("b.zab")});
        // Status 2 means each reader found the text illegal, not missing.
        EXPECT_EQ(run.status, 2) << format << run.err;
        EXPECT_FALSE(exists(folder.path("b.zab")));
    }
    const ToolRun missing = zabtool(folder, {"import", folder.path("missing.csv"), folder.path("b.zab")});
    // A missing input exits 1, the same status as the cannot-open case.
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(exists(folder.path("b.zab")));
}

TEST_F(Zabtool, ImportUsageErrors) {
    folder.write("in.csv", "Anna,,,,,0123,,,,G3,,,0,,,,,0\n");
    // A missing output path, an unknown format, a surplus argument, and --format without a value
    // each exit 64, and no book is written.
    const std::vector<std::vector<std::string>> cases = {
        {"import", folder.path("in.csv")},
        {"import", "--format", "bogus", folder.path("in.csv"), folder.path("b.zab")},
        {"import", folder.path("in.csv"), folder.path("b.zab"), "extra"},
        {"import", folder.path("in.csv"), folder.path("b.zab"), "--format"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(zabtool(folder, args).status, 64) << args.size();
        EXPECT_FALSE(exists(folder.path("b.zab")));
    }
}

TEST_F(Zabtool, ExportWritesTheLegacyCsv) {
    auto book = addressbook::createBook(true, false, folder.wpath("b.zab"));
    ASSERT_TRUE(addPerson(*book, {{0, L"Doe, Jane"}, {100, L"0123"}}));
    ASSERT_EQ(book->save(), 0);

    const ToolRun run = zabtool(folder, {"--language", "english", "export", folder.path("b.zab"), folder.path("out.csv")});
    EXPECT_EQ(run.status, 0);
    // The dropped comma is reported on standard error while the exit status stays 0.
    EXPECT_NE(run.err.find("comma"), std::string::npos) << run.err;
    EXPECT_EQ(folder.read("out.csv"), "Doe Jane,NODATA,,,,0123,,,,G3,,,0,,,H.323,,0\r\n");

    const ToolRun cannotWrite =
        zabtool(folder, {"--language", "english", "export", folder.path("b.zab"), folder.path("no/such/out.csv")});
    // An output path in a missing folder exits 3.
    EXPECT_EQ(cannotWrite.status, 3);

    const ToolRun cannotLoad = zabtool(folder, {"export", folder.path("missing.zab"), folder.path("x.csv")});
    // A book that cannot be loaded exits 4, quotes the load code on standard error, and creates no
    // CSV.
    EXPECT_EQ(cannotLoad.status, 4);
    EXPECT_NE(cannotLoad.err.find("code 5"), std::string::npos) << cannotLoad.err;
    EXPECT_FALSE(exists(folder.path("x.csv")));

    // Export without an output path is a usage error, 64.
    EXPECT_EQ(zabtool(folder, {"export", folder.path("b.zab")}).status, 64);
}

}  // namespace
