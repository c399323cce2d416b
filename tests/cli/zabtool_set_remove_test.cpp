// zabtool set and remove: one destination changed as the editor's Update does, destinations
// removed with their group memberships, and the exit codes both share with add.
#include <gtest/gtest.h>

#include "support/zabtool_runner.h"

namespace {

using clitest::zabtool;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Three destinations; the group holds Taro by fax, Hana by mail and Jiro by fax.
void makeBook(const TempFolder& folder) {
    // Imported in the order Taro, Hana, Jiro, which the tests use as destinations 0, 1 and 2. A
    // failed ASSERT here ends only this helper; the calling test goes on and then fails on its own
    // checks.
    writeFile(folder.path("in.vcf"),
              "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:t\r\nFN:Taro\r\nTEL;TYPE=fax:0311111111\r\nEMAIL:taro@example.com\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:h\r\nFN:Hana\r\nEMAIL:hana@example.com\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:j\r\nFN:Jiro\r\nTEL;TYPE=fax:0333333333\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Sales\r\nMEMBER:urn:uuid:t\r\nMEMBER:urn:uuid:h\r\n"
              "MEMBER:urn:uuid:j\r\nEND:VCARD\r\n");
    ASSERT_EQ(zabtool({"--language", "english", "import", "--format", "vcard", "in.vcf", "b.zab"}, folder).status, 0);
}

// Returns stdout alone; status and stderr are not checked here.
std::string dump(const TempFolder& folder) { return zabtool({"--language", "english", "dump", "b.zab"}, folder).out; }

TEST(ZabtoolSet, ChangesTheGivenKeysAndKeepsTheRest) {
    TempFolder folder;
    makeBook(folder);
    // Destination 2 is Jiro: key 2 is set and his fax (key 100) gets a new number, while the keys
    // not given stay as they were.
    const auto run = zabtool({"--language", "english", "set", "b.zab", "2", "2=Orvane Ltd", "100=03-3333-0000"}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string after = dump(folder);
    // Key 0 must be followed directly by key 2, so no key came between them.
    EXPECT_NE(after.find("\"0\": \"Jiro\", \"2\": \"Orvane Ltd\""), std::string::npos) << after;
    EXPECT_NE(after.find("\"value\": \"03-3333-0000\""), std::string::npos);
    EXPECT_NE(after.find("\"value\": \"0311111111\""), std::string::npos);  // the others as they were
}

// Clearing Taro's fax (destination 0, key 100) must also drop the Sales membership that pointed at
// it, while his email and Hana's mail membership stay.
TEST(ZabtoolSet, AnEmptyAddressValueRemovesTheAddressAndItsMembership) {
    TempFolder folder;
    makeBook(folder);
    const std::string before = dump(folder);
    ASSERT_NE(before.find("\"person\": 0, \"key\": 100"), std::string::npos) << before;
    ASSERT_EQ(zabtool({"--language", "english", "set", "b.zab", "0", "100="}, folder).status, 0);
    const std::string after = dump(folder);
    EXPECT_EQ(after.find("0311111111"), std::string::npos);
    EXPECT_EQ(after.find("\"person\": 0, \"key\": 100"), std::string::npos) << after;
    EXPECT_NE(after.find("taro@example.com"), std::string::npos);
    EXPECT_NE(after.find("\"person\": 1, \"key\": 200"), std::string::npos);
}

// Every case runs against the same book; since each must leave the bytes unchanged, no case
// depends on the order. Status 1 prints one key, a tab and its verdict per line: an empty name
// gives 0 with verdict 2, and a bad fax and line value give verdict 1 each. Index 3 is past the
// three destinations, and a key given twice is a usage error.
TEST(ZabtoolSet, RefusalsAndErrorsLeaveTheFileAsItWas) {
    TempFolder folder;
    makeBook(folder);
    const std::string bytes = readFile(folder.path("b.zab"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{"set", "b.zab", "0", "0="}, 1, "0\t2\n"},
        {{"set", "b.zab", "0", "100=03-abc", "101=g9"}, 1, "100\t1\n101\t1\n"},
        {{"set", "b.zab", "3", "0=Nobody"}, 64, ""},
        {{"set", "b.zab", "x", "0=Nobody"}, 64, ""},
        {{"set", "b.zab", "0"}, 64, ""},
        {{"set", "b.zab", "0", "0=A", "0=B"}, 64, ""},
        {{"set", "missing.zab", "0", "0=A"}, 2, ""},
        {{"remove", "b.zab", "0", "3"}, 64, ""},
        {{"remove", "b.zab"}, 64, ""},
        {{"remove", "missing.zab", "0"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--language", "english"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = zabtool(args, folder);
        // Labels each case with the command and the index, or with the book when the case has only
        // two arguments.
        SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() > 2 ? 2 : 1]);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 1) EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(readFile(folder.path("b.zab")), bytes);
    }
}

// Index 2 given twice still succeeds. With Taro (0) and Jiro (2) gone, Hana moves to destination
// 0, so the one membership left is person 0, key 200, and no person 1 remains.
TEST(ZabtoolRemove, RemovesDestinationsWithTheirMemberships) {
    TempFolder folder;
    makeBook(folder);
    ASSERT_EQ(zabtool({"--language", "english", "remove", "b.zab", "2", "0", "2"}, folder).status, 0);
    const std::string after = dump(folder);
    EXPECT_EQ(after.find("Taro"), std::string::npos);
    EXPECT_EQ(after.find("Jiro"), std::string::npos);
    EXPECT_NE(after.find("\"members\": [{\"id\": "), std::string::npos) << after;
    EXPECT_NE(after.find("\"person\": 0, \"key\": 200"), std::string::npos) << after;
    EXPECT_EQ(after.find("\"person\": 1"), std::string::npos);
}

}  // namespace
