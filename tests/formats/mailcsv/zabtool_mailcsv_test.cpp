// zabtool import --format csv with --map, and --into for adding to an existing book.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/model_helpers.h"
#include "support/temp_folder.h"
#include "support/zabtool_run.h"

namespace {

// Every run fixes the code page and language, so decoding and messages do not depend on the
// machine running the test.
ToolRun zabtool(const TempFolder& folder, const std::vector<std::string>& args) {
    return runZabtool(folder, "--codepage CP1252 --language english", args);
}

// load() returning 0 is the check that the tool wrote a readable book; later assertions read this
// returned book.
std::shared_ptr<addressbook::Book> loaded(const TempFolder& folder, const std::string& name) {
    auto book = addressbook::createBook(true, false, folder.wpath(name));
    EXPECT_EQ(book->load(), 0);
    return book;
}

// Each test gets its own temporary folder, so files written by one test cannot affect another.
class ZabtoolMailCsv : public testing::Test {
protected:
    TempFolder folder;
};

// --map takes Header=key both as "--map X" and "--map=X", and the header match ignores case, as
// "KUNDE" maps "Kunde". Mapping Email to ignore leaves Ann's mail empty. Ben, with no fax, is
// refused with code 16.
TEST_F(ZabtoolMailCsv, MapSetsAndOverridesColumns) {
    folder.write("in.csv", "Kunde;Email;Telefax;Verteiler\nAnn;a@x;0123;Team\nBen;;;\n");
    const ToolRun run = zabtool(folder, {"import", "--format", "csv", "--map", "KUNDE=0", "--map=Telefax=100", "--map",
                                         "Email=ignore", "--map", "Verteiler=group", folder.path("in.csv"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each report line is row, code and message key, tab-separated. Ben is row 3 because the
    // header is row 1.
    EXPECT_EQ(run.out, "3\t16\twarning_import_no_must_item\n");  // Ben has neither fax nor mail
    auto book = loaded(folder, "b.zab");
    ASSERT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(book->persons()[0]->get(0), L"Ann");
    EXPECT_EQ(book->persons()[0]->get(100), L"0123");
    EXPECT_EQ(book->persons()[0]->get(200), L"");
    // "Verteiler" mapped to group makes one group holding only Ann; Ben was never added.
    ASSERT_EQ(book->groups().count(), 1u);
    EXPECT_EQ(book->groups()[0]->members().count(), 1u);
}

TEST_F(ZabtoolMailCsv, MailcsvIsTheFormatsNameAndCsvItsAlias) {
    folder.write("in.csv", "Name,Fax\nAnn,0123\n");
    // Each name writes its own book, so the count check cannot pass on a file left by the other
    // name.
    for (const std::string name : {"mailcsv", "csv"}) {
        const ToolRun run = zabtool(folder, {"import", "--format=" + name, folder.path("in.csv"), folder.path(name + ".zab")});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(loaded(folder, name + ".zab")->persons().count(), 1u) << name;
    }
}

// Without --map none of these German headers is recognised. The import then exits 2 with
// warning_import_illegal_file before any book is written.
TEST_F(ZabtoolMailCsv, UnknownHeadersWithoutMapAreRefused) {
    folder.write("in.csv", "Kunde;Telefax\nAnn;0123\n");
    const ToolRun run = zabtool(folder, {"import", "--format", "csv", folder.path("in.csv"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("warning_import_illegal_file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path("b.zab")));
}

TEST_F(ZabtoolMailCsv, UsageErrors) {
    folder.write("in.csv", "Name,Fax\nAnn,0123\n");
    // The bad command lines are: a map without '=', an unknown key, an empty header, --map without
    // --format csv, --map missing its value, and --into without a book path.
    const std::vector<std::vector<std::string>> cases = {
        {"import", "--format", "csv", "--map", "Name", folder.path("in.csv"), folder.path("b.zab")},
        {"import", "--format", "csv", "--map", "Name=5", folder.path("in.csv"), folder.path("b.zab")},
        {"import", "--format", "csv", "--map", "=0", folder.path("in.csv"), folder.path("b.zab")},
        {"import", "--map", "Name=0", folder.path("in.csv"), folder.path("b.zab")},
        {"import", "--format", "csv", "--map"},
        {"import", "--format", "csv", "--into", folder.path("in.csv")},
    };
    for (const auto& args : cases) {
        // Every usage error must exit 64. args.at(3) only labels the case.
        EXPECT_EQ(zabtool(folder, args).status, 64) << args.at(3);
        EXPECT_FALSE(std::filesystem::exists(folder.path("b.zab")));
    }
}

TEST_F(ZabtoolMailCsv, IntoAddsToTheBookAndReportsWhatItHolds) {
    // The first import builds the book: Ann and Ben with faxes, plus the groups Team and Club.
    folder.write("in.csv", "Name,Fax,Email,Categories\nAnn,0123,,Team\nBen,0456,,Team;Club\n");
    ASSERT_EQ(zabtool(folder, {"import", "--format", "csv", folder.path("in.csv"), folder.path("b.zab")}).status, 0);
    const auto before = loaded(folder, "b.zab");
    // Ann's fax address id is kept to show that --into leaves held addresses' ids unchanged.
    const unsigned annId = before->persons()[0]->address(100)->id();

    folder.write("more.csv", "Name,Fax,Email,Categories\nCy,0789,,Club\nAnn,0123,,\n");
    const ToolRun run =
        zabtool(folder, {"import", "--format", "csv", "--into", folder.path("more.csv"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    // In more.csv, Ann's row equals her held entry and is skipped as a duplicate (19) on row 3.
    // Cy's row 2 names Club, which the book already has, so it reports a duplicate group (20).
    EXPECT_EQ(run.out, "3\t19\twarning_import_duplicate\n2\t20\twarning_import_duplicate_group\n");
    const auto after = loaded(folder, "b.zab");
    ASSERT_EQ(after->persons().count(), 3u);
    EXPECT_EQ(after->persons()[0]->address(100)->id(), annId);
    EXPECT_EQ(after->persons()[2]->get(0), L"Cy");
    // Only Team and Club exist afterwards: adding Club again makes no third group.
    EXPECT_EQ(after->groups().count(), 2u);

    // Every format adds: the legacy list here.
    folder.write("legacy.csv", "Dee,,,,,0111,,,,G3,,,0,,,,,0\n");
    // The legacy format, chosen here without --format, also accepts --into and adds Dee as a
    // fourth person.
    EXPECT_EQ(zabtool(folder, {"import", "--into", folder.path("legacy.csv"), folder.path("b.zab")}).status, 0);
    EXPECT_EQ(loaded(folder, "b.zab")->persons().count(), 4u);
}

// --into a missing book or an unreadable one exits 5. It creates no file and leaves the broken
// file's bytes as they were.
TEST_F(ZabtoolMailCsv, IntoAMissingOrBrokenBookWritesNothing) {
    folder.write("in.csv", "Name,Fax\nAnn,0123\n");
    const ToolRun missing = zabtool(folder, {"import", "--format", "csv", "--into", folder.path("in.csv"), folder.path("none.zab")});
    EXPECT_EQ(missing.status, 5);
    EXPECT_FALSE(std::filesystem::exists(folder.path("none.zab")));

    folder.write("broken.zab", "not a book");
    const ToolRun broken = zabtool(folder, {"import", "--format", "csv", "--into", folder.path("in.csv"), folder.path("broken.zab")});
    EXPECT_EQ(broken.status, 5);
    EXPECT_EQ(folder.read("broken.zab"), "not a book");
}

// A fax extension cannot be dialled: the number is stored without it, and the report says so, once
// for the row that was added.
TEST_F(ZabtoolMailCsv, DroppedFaxExtensionIsReported) {
    // Ann's fax carries " ext. 12". It is stored without the extension, and code 21 is reported on
    // her row 2. Ben's plain number reports nothing.
    folder.write("in.csv", "Name,Fax\nAnn,03-1234-5678 ext. 12\nBen,03-1234-9999\n");
    ToolRun run = zabtool(folder, {"import", "--format", "csv", folder.path("in.csv"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2\t21\twarning_import_fax_extension\n");
    auto book = loaded(folder, "b.zab");
    ASSERT_EQ(book->persons().count(), 2u);
    EXPECT_EQ(book->persons()[0]->get(100), L"03-1234-5678");

    // Added again: the record the book holds is the only thing reported.
    run = zabtool(folder, {"import", "--format", "csv", "--into", folder.path("in.csv"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    // On the second run both rows equal held entries. Only duplicates (19) are reported, and no
    // extension notice, because Ann's row was not added this time.
    EXPECT_EQ(run.out, "2\t19\twarning_import_duplicate\n3\t19\twarning_import_duplicate\n");
}

// A file that reads well but holds no record is an empty file in every format: exit 3, and neither
// a new book nor an existing one (with --into) is written.
TEST_F(ZabtoolMailCsv, FilesWithoutRecordsAreEmptyInEveryFormat) {
    struct Case {
        const char* name;
        const char* format;
        std::string bytes;
    };
    // Every case reads without error yet yields no record: a header only, blank rows, a "sep="
    // line, an empty card, a legacy line of empty cells, or a header of the wrenlet format.
    const std::vector<Case> cases = {
        {"header row alone", "csv", "Name,Fax,Email\n"},
        {"header row and blank rows", "csv", "Name,Fax,Email\n,,\n  ,,\n"},
        {"sep line and header row", "csv", "sep=;\nName;Fax\n"},
        {"card without a name or address", "vcard", "BEGIN:VCARD\nVERSION:3.0\nEND:VCARD\n"},
        {"legacy line of empty cells", "legacy", ",,,,,,,,,,,,,,,,,\n"},
        {"wrenlet header alone", "wrenlet", "#Format Version: 4.0.0.0\nIndex in ACLs and Groups,Entry Type,Name\n"},
    };
    // held.zab is a new, empty book; its bytes are kept to prove no failed import rewrites it.
    ASSERT_EQ(zabtool(folder, {"new", folder.path("held.zab"), "Held"}).status, 0);
    const std::string held = folder.read("held.zab");
    for (const Case& c : cases) {
        folder.write("in.txt", c.bytes);
        const ToolRun fresh = zabtool(folder, {"import", "--format", c.format, folder.path("in.txt"), folder.path("new.zab")});
        EXPECT_EQ(fresh.status, 3) << c.name << ": " << fresh.err;
        EXPECT_NE(fresh.err.find("warning_import_filesize"), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.path("new.zab"))) << c.name;

        // Naming an existing book as the target must fail with 3 and leave held.zab byte for byte
        // unchanged, whether or not --into is given.
        for (const bool into : {false, true}) {
            std::vector<std::string> args = {"import", "--format", c.format};
            if (into) args.push_back("--into");
            args.push_back(folder.path("in.txt"));
            args.push_back(folder.path("held.zab"));
            EXPECT_EQ(zabtool(folder, args).status, 3) << c.name << (into ? " --into" : "");
            EXPECT_EQ(folder.read("held.zab"), held) << c.name << (into ? " --into" : "");
        }
    }
}

}  // namespace
