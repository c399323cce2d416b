// Export then import gives back the same book wherever the legacy format can carry it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/legacy/legacy_reader.h"
#include "formats/parser_driver.h"
#include "support/model_helpers.h"
#include "support/temp_folder.h"

namespace {

class RoundTrip : public testing::Test {
protected:
    // Fills a ParserDriver from the book and checks the count collect() returns, which is 1 when a
    // comma is to be dropped. Then writes out.csv and returns its bytes.
    std::string exportBook(const addressbook::Book& book, int expectedCompose = 0) {
        ParserDriver driver(0, nullptr);
        EXPECT_EQ(driver.collect(book), expectedCompose);
        EXPECT_TRUE(driver.write(folder.wpath("out.csv")));
        return folder.read("out.csv");
    }

    // Reads out.csv back with a LegacyParser in the chosen language and merges it into a new book
    // created with the same nonJapanese value. Checks the import errors against the expected ones,
    // none by default.
    std::shared_ptr<addressbook::Book> importFile(bool nonJapanese, ImportErrors expectedErrors = {}) {
        auto parser = std::make_unique<LegacyParser>();
        parser->setLanguage(nonJapanese ? L"english" : L"japanese");
        ParserDriver driver(std::move(parser));
        EXPECT_EQ(driver.parse(folder.wpath("out.csv")), ParseOk);
        auto book = addressbook::createBook(nonJapanese, false, folder.wpath("in.zab"));
        EXPECT_EQ(driver.merge(*book), expectedErrors);
        return book;
    }

    TempFolder folder;
};

TEST_F(RoundTrip, DestinationsGroupsAndMembersComeBack) {
    auto book = addressbook::createBook(false, false, folder.wpath("source.zab"));
    // Fields 100, 200, 300 and 400 hold the addresses that address() later hands to the groups.
    // Dev has a field 100 address as well as one at 400.
    auto* fax = addPerson(*book, {{0, L"山田"}, {1, L"やまだ"}, {2, L"会社"}, {3, L"かいしゃ"}, {4, L"営業"}, {5, L"様"},
                                  {101, L"g4"}, {100, L"0312U12/34"}});
    auto* mail = addPerson(*book, {{0, L"Mail"}, {1, L"めーる"}, {201, L"on"}, {200, L"m@example.com"}});
    auto* ip = addPerson(*book, {{0, L"Ip"}, {1, L"あい"}, {301, L"sip"}, {300, L"192.168.0.1"}});
    auto* device = addPerson(*book, {{0, L"Dev"}, {1, L"でぶ"}, {401, L"on"}, {400, L"42"}, {100, L"0999"}});
    ASSERT_TRUE(fax && mail && ip && device);

    auto* faxGroup = addGroup(*book, L"Fax group", L"ふぁっくす");
    auto* mailGroup = addGroup(*book, L"Mail group", L"めーる");
    auto* mixed = addGroup(*book, L"Mixed", L"みっくす");
    // Empty has no members, so it is written as a row of its own and must still come back.
    ASSERT_TRUE(addGroup(*book, L"Empty", L"から"));
    faxGroup->addMember(fax->address(100).get(), 0);
    faxGroup->addMember(device->address(400).get(), 100);
    mailGroup->addMember(mail->address(200).get(), 0);
    mixed->addMember(ip->address(300).get(), 0);
    mixed->addMember(mail->address(200).get(), 0);
    mixed->addMember(fax->address(100).get(), 0);

    exportBook(*book);
    auto back = importFile(false);
    // Every person's texts, not only the names, must survive the trip.
    EXPECT_EQ(personTexts(*back), personTexts(*book));
    // Groups with fax members are defined by their members' rows, the others by rows of their own
    // after the destinations, so the group order is not carried; the groups themselves are.
    auto byName = [](std::vector<GroupView> groups) {
        std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return groups;
    };
    EXPECT_EQ(byName(groupViews(*back)), byName(groupViews(*book)));
    // Four groups come back, Empty included.
    EXPECT_EQ(groupViews(*back).size(), 4u);
}

TEST_F(RoundTrip, ADestinationInAGroupUnderTwoAddressesIsListedThereOnce) {
    auto book = addressbook::createBook(false, false, folder.wpath("source.zab"));
    auto* device = addPerson(*book, {{0, L"Dev"}, {1, L"でぶ"}, {401, L"on"}, {400, L"42"}, {100, L"0999"}});
    ASSERT_TRUE(device);
    auto* team = addGroup(*book, L"Team", L"ちーむ");
    // Team holds the device through two of its addresses, 100 and 400.
    team->addMember(device->address(100).get(), 0);
    team->addMember(device->address(400).get(), 100);
    ASSERT_EQ(team->members().count(), 2u);

    const std::string text = exportBook(*book);
    // find equal to rfind, together with a hit, means Team appears exactly once in the file.
    EXPECT_EQ(text.find("Team"), text.rfind("Team")) << text;
    EXPECT_NE(text.find("Team"), std::string::npos);
}

TEST_F(RoundTrip, WesternBookComesBack) {
    auto book = addressbook::createBook(true, true, folder.wpath("source.zab"));
    ASSERT_TRUE(addPerson(*book, {{0, L"Anna"}, {2, L"Firm"}, {4, L"Desk"}, {101, L"g3_2"}, {100, L"0123"}}));
    ASSERT_TRUE(addPerson(*book, {{0, L"Ben"}, {200, L"b@example.com"}}));
    auto* group = addGroup(*book, L"Team");
    group->addMember(book->persons()[1]->address(200).get(), 0);

    const std::string csv = exportBook(*book);
    // Anna's company has no furigana, so column 3 gets NODATA. Ben has only mail, so Team has no
    // fax member: it is named in Ben's column 11 and gets a row of its own after the persons.
    EXPECT_EQ(csv,
              "Anna,NODATA,Firm,NODATA,Desk,0123,,,,G3-2,,,0,,,H.323,,0\r\n"
              "Ben,NODATA,,,,,,,,G3,b@example.com,Team,0,,,H.323,,0\r\n"
              ",,,,,,Team,NODATA,,,,,,,,,,\r\n");
    auto back = importFile(true);
    EXPECT_EQ(personTexts(*back), personTexts(*book));
    EXPECT_EQ(groupViews(*back).size(), 1u);
    // Members are compared one by one, so Ben must be back in Team.
    EXPECT_EQ(groupViews(*back)[0].members, groupViews(*book)[0].members);
}

TEST_F(RoundTrip, EmptyFuriganaComesBackAsNoData) {
    auto book = addressbook::createBook(false, false, folder.wpath("source.zab"));
    ASSERT_TRUE(addPerson(*book, {{0, L"N"}, {100, L"0123"}}));
    exportBook(*book);
    auto back = importFile(false);
    // NODATA is read back as text, so the empty furigana returns as the literal NODATA rather than
    // empty.
    EXPECT_EQ(back->persons()[0]->get(1), L"NODATA");
}

TEST_F(RoundTrip, EmptyBookGivesAnEmptyFile) {
    auto book = addressbook::createBook(false, false, folder.wpath("source.zab"));
    // A book without persons or groups writes zero bytes.
    EXPECT_EQ(exportBook(*book), "");
}

TEST_F(RoundTrip, CommasAreDroppedWithAWarning) {
    auto book = addressbook::createBook(true, false, folder.wpath("source.zab"));
    ASSERT_TRUE(addPerson(*book, {{0, L"Doe, Jane"}, {100, L"0123"}}));
    // The comma is removed, leaving Doe Jane, and the expected count of 1 reports it.
    EXPECT_EQ(exportBook(*book, 1), "Doe Jane,NODATA,,,,0123,,,,G3,,,0,,,H.323,,0\r\n");
}

}  // namespace
