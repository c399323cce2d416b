// Export as vCard then import gives back the same destinations, groups and members; the export
// is 4.0 text with CR LF lines of at most 75 octets; zabtool reaches both ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/model_helpers.h"
#include "support/temp_folder.h"
#include "support/zabtool_run.h"
#include "formats/parser_driver.h"
#include "formats/vcard/vcard_reader.h"
#include "formats/vcard/vcard_writer.h"

namespace {

class VCardRoundTrip : public testing::Test {
protected:
    // Writes the whole book to out.vcf in the temp folder through the driver and returns the
    // file's bytes. collect must return 0 and write must succeed.
    std::string exportBook(const addressbook::Book& book) {
        ParserDriver driver(3, nullptr);
        EXPECT_EQ(driver.collect(book), 0);
        EXPECT_TRUE(driver.write(folder.wpath("out.vcf")));
        return folder.read("out.vcf");
    }

    // Reads out.vcf back in the chosen language into a new book at in.zab. Merge must report no
    // import errors, so any notice during the round trip fails the test.
    std::shared_ptr<addressbook::Book> importFile(bool nonJapanese) {
        auto parser = std::make_unique<VCardParser>();
        parser->setLanguage(nonJapanese ? L"english" : L"japanese");
        ParserDriver driver(std::move(parser));
        EXPECT_EQ(driver.parse(folder.wpath("out.vcf")), ParseOk);
        auto book = addressbook::createBook(nonJapanese, false, folder.wpath("in.zab"));
        EXPECT_EQ(driver.merge(*book), ImportErrors{});
        return book;
    }

    TempFolder folder;
};

TEST_F(VCardRoundTrip, DestinationsGroupsAndMembersComeBack) {
    auto book = addressbook::createBook(false, false, folder.wpath("source.zab"));
    // 32 characters of three UTF-8 octets each make a 96-octet company value, which must fold
    // between characters.
    const std::wstring longCompany(32, L'会');
    // The name holds a comma, a semicolon and a backslash, all of which vCard escapes, so they
    // must survive escaping and unescaping.
    auto* fax = addPerson(*book, {{0, L"山田, 太郎; \\ 様"}, {1, L"やまだ たろう"}, {2, longCompany}, {3, L"かいしゃ"},
                                  {4, L"営業;一課"}, {5, L"様"}, {101, L"g4"}, {100, L"0312U12/34"}});
    auto* both = addPerson(*book, {{0, L"Both"}, {101, L"g3_2"}, {100, L"#12*3-4"}, {200, L"b@example.com"}});
    auto* mail = addPerson(*book, {{0, L"Mail"}, {201, L"on"}, {200, L"m@example.com"}});
    auto* ip = addPerson(*book, {{0, L"Ip"}, {301, L"sip"}, {300, L"192.168.0.1"}});
    auto* device = addPerson(*book, {{0, L"Dev"}, {401, L"on"}, {400, L"42"}, {100, L"0999"}});
    ASSERT_TRUE(addPerson(*book, {{0, L"Plain"}, {100, L"0312345678"}}));
    ASSERT_TRUE(fax && both && mail && ip && device);

    // The comma in this group name must also survive, and the Empty group must come back without
    // members.
    auto* faxGroup = addGroup(*book, L"Fax, group", L"ふぁっくす");
    auto* mailGroup = addGroup(*book, L"Mail group");
    auto* mixed = addGroup(*book, L"Mixed");
    ASSERT_TRUE(addGroup(*book, L"Empty", L"から"));
    // Members are added per address, so one person can sit in one group by fax and in another by
    // mail, as both does.
    faxGroup->addMember(fax->address(100).get(), 0);
    faxGroup->addMember(device->address(400).get(), 100);
    faxGroup->addMember(both->address(100).get(), 0);
    mailGroup->addMember(mail->address(200).get(), 0);
    mailGroup->addMember(both->address(200).get(), 0);  // by mail although it has a fax
    mixed->addMember(ip->address(300).get(), 0);
    mixed->addMember(mail->address(200).get(), 0);
    mixed->addMember(fax->address(100).get(), 0);

    // The books are compared through personTexts and groupViews, not through the exported text.
    const std::string text = exportBook(*book);
    auto back = importFile(false);
    EXPECT_EQ(personTexts(*back), personTexts(*book));
    EXPECT_EQ(groupViews(*back), groupViews(*book));

    ASSERT_TRUE(text.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_NE(text.find("TEL;VALUE=uri;TYPE=fax:tel:0312345678\r\n"), std::string::npos);
    std::size_t start = 0;
    // Every line ending in CR LF must be at most 75 octets and hold no bare LF. After the loop,
    // start equal to the text size shows the export ends with CR LF and has nothing after it.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
    }
    EXPECT_EQ(start, text.size());
}

TEST_F(VCardRoundTrip, WithoutJapaneseMode) {
    // The first flag of createBook matches the non-Japanese switch used by importFile(true). The
    // semicolon in the name and the Kunden membership must survive the English round trip.
    auto book = addressbook::createBook(true, true, folder.wpath("source.zab"));
    auto* person = addPerson(*book, {{0, L"Doe; Jane"}, {2, L"Acme"}, {4, L"Sales"}, {100, L"0049301234"}, {200, L"m@example.com"}});
    ASSERT_TRUE(person);
    addGroup(*book, L"Kunden")->addMember(person->address(100).get(), 0);
    exportBook(*book);
    auto back = importFile(true);
    EXPECT_EQ(personTexts(*back), personTexts(*book));
    EXPECT_EQ(groupViews(*back), groupViews(*book));
}

TEST(VCardWriter, FoldsWithoutSplittingACharacter) {
    std::string out;
    // "FN:" plus 71 letters fills 74 octets, and the 3-octet character would make 77, over 75. So
    // the fold comes before it, and the next line holds a space, the character and 71 letters for
    // 75 octets. The last 9 letters spill onto a third line.
    vcard::appendFolded(out, "FN:" + std::string(71, 'a') + "\xE5\xB1\xB1" + std::string(80, 'b'));
    EXPECT_EQ(out, "FN:" + std::string(71, 'a') + "\r\n \xE5\xB1\xB1" + std::string(71, 'b') + "\r\n " +
                       std::string(9, 'b') + "\r\n");
}

// Every zabtool run here passes --codepage CP932 together with the test's own arguments.
ToolRun zabtool(const TempFolder& folder, const std::vector<std::string>& args) {
    return runZabtool(folder, "--codepage CP932", args);
}

TEST(VCardZabtool, ImportAndExport) {
    TempFolder folder;
    folder.write("in.vcf", "BEGIN:VCARD\r\nFN:Ann\r\nTEL;TYPE=FAX:+49 30 1234\r\nCATEGORIES:Team\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nFN:No address\r\nTEL;TYPE=CELL:0312\r\nEND:VCARD\r\n");
    ToolRun run = zabtool(folder, {"--language", "english", "import", "--format", "vcard", "--intl-prefix", "011",
                                   folder.path("in.vcf"), folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "6\t16\twarning_import_no_must_item\n");
    auto book = addressbook::createBook(true, false, folder.wpath("b.zab"));
    ASSERT_EQ(book->load(), 0);
    ASSERT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(book->persons()[0]->get(100), L"01149301234");
    ASSERT_EQ(book->groups().count(), 1u);

    // The export writes the group as a KIND:group card with a UID, and Ann with CATEGORIES:Team.
    run = zabtool(folder, {"--language", "english", "export", "--format", "vcard", folder.path("b.zab"),
                           folder.path("out.vcf")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string text = folder.read("out.vcf");
    EXPECT_NE(text.find("KIND:group\r\nUID:"), std::string::npos);
    EXPECT_NE(text.find("FN:Ann\r\n"), std::string::npos);
    EXPECT_NE(text.find("CATEGORIES:Team\r\n"), std::string::npos);

    // A .zab file given as vCard input ends with status 2 and an illegal-file warning on stderr,
    // and no output book is created.
    run = zabtool(folder, {"--language", "english", "import", "--format", "vcard", folder.path("b.zab"),
                           folder.path("c.zab")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("warning_import_illegal_file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path("c.zab")));

    // Each of these argument lists must end with status 64, kept apart from the status 2 of
    // unreadable input.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"import", "--intl-prefix", "0x1", "--format", "vcard", "a", "b"},
             {"import", "--intl-prefix", "00", "a", "b"},
             {"export", "--format", "tamsin", "a", "b"},
         }) {
        EXPECT_EQ(zabtool(folder, args).status, 64) << args[0];
    }
}

// A card's line over the reader's limit is left out and reported; the rest of the card arrives.
TEST(VCardZabtool, LongLineIsReported) {
    TempFolder folder;
    std::string categories = "CATEGORIES:";
    for (int n = 0; n < 100000; ++n) categories += (n ? ",c" : "c") + std::to_string(n);
    // The categories line is dropped with a line-1, code-22 notice, so the fax still arrives but
    // no group is made.
    folder.write("in.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n" + categories +
                               "\r\nTEL;TYPE=FAX:0312345678\r\nEND:VCARD\r\n");
    const ToolRun run = zabtool(folder, {"--language", "english", "import", "--format", "vcard", folder.path("in.vcf"),
                                         folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\t22\twarning_import_long_line\n");
    auto book = addressbook::createBook(true, false, folder.wpath("b.zab"));
    ASSERT_EQ(book->load(), 0);
    ASSERT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(book->persons()[0]->get(100), L"0312345678");
    EXPECT_EQ(book->groups().count(), 0u);
}

// Quoted-printable can spell any byte: a NUL or a tab it decodes is refused with the field's code,
// never stored, and so never reaches the legacy export either.
TEST(VCardZabtool, ControlCharactersNeitherReachTheBookNorTheExport) {
    TempFolder folder;
    folder.write("in.vcf",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:Ta=00ro;\r\nTEL;FAX:0312345678\r\nEND:VCARD\r\n"
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\nORG;ENCODING=QUOTED-PRINTABLE:Acme=09Inc=0D=0A\r\n"
                 "TEL;FAX:0398765432\r\nEND:VCARD\r\n");
    ToolRun run = zabtool(folder, {"--language", "english", "import", "--format", "vcard", folder.path("in.vcf"),
                                   folder.path("b.zab")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\t0\twarning_import_illegal_name\n1\t16\twarning_import_no_must_item\n"
                       "6\t2\twarning_import_illegal_company\n");
    auto book = addressbook::createBook(true, false, folder.wpath("b.zab"));
    ASSERT_EQ(book->load(), 0);
    ASSERT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(book->persons()[0]->get(0), L"Ann");
    EXPECT_EQ(book->persons()[0]->get(2), L"");

    run = zabtool(folder, {"--language", "english", "export", folder.path("b.zab"), folder.path("out.csv")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Neither a NUL nor a tab may appear anywhere in the CSV export.
    const std::string text = folder.read("out.csv");
    EXPECT_NE(text.find("Ann"), std::string::npos);
    EXPECT_EQ(text.find_first_of(std::string("\0\t", 2)), std::string::npos);
}

}  // namespace
