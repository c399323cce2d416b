// zabtool duplicates and merge: the sets a book's duplicates form, and merging them with their
// group memberships, through the built executable.
#include <gtest/gtest.h>

#include "addressbook/editable_person.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/person.h"
#include "support/zabtool_runner.h"

namespace {

using clitest::zabtool;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Builds one vCard 4.0 record with CRLF line ends; each text in lines must end in "\r\n" itself.
std::string card(const std::string& uid, const std::string& name, const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\n" + lines + "END:VCARD\r\n";
}

// Taro twice (by name), Jiro and Ichiro once each; Sales holds both Taros and Jiro, Board the
// second Taro.
void makeBook(const TempFolder& folder) {
    writeFile(folder.path("in.vcf"),
              card("t", "Taro Yamada", "TEL;TYPE=fax:0311111111\r\n") +
                  card("j", "Jiro", "TEL;TYPE=fax:0333333333\r\n") +
                  card("t2", "TARO  YAMADA", "EMAIL:taro@example.com\r\nORG:ACME\r\n") +
                  card("i", "Ichiro", "EMAIL:ichiro@example.com\r\n") +
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Sales\r\nMEMBER:urn:uuid:t\r\nMEMBER:urn:uuid:t2\r\n"
                  "MEMBER:urn:uuid:j\r\nEND:VCARD\r\n"
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Board\r\nMEMBER:urn:uuid:t2\r\nEND:VCARD\r\n");
    // Import gives the persons indices in card order: Taro 0, Jiro 1, the second Taro 2, Ichiro 3.
    // The two group cards become groups.
    ASSERT_EQ(zabtool({"--language", "english", "import", "--format", "vcard", "in.vcf", "b.zab"}, folder).status, 0);
}

// Returns dump's stdout, the JSON text that the merge test searches.
std::string dump(const TempFolder& folder) { return zabtool({"--language", "english", "dump", "b.zab"}, folder).out; }

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Each search starts one past the previous hit, so overlapping matches are counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(ZabtoolDuplicates, PrintsTheLinkedSetsWithTheirStrongestLink) {
    TempFolder folder;
    ASSERT_EQ(zabtool({"--language", "english", "new", "b.zab"}, folder).status, 0);
    const std::vector<std::vector<std::string>> adds = {
        {"0=Anna Becker", "100=03-1111-1111"},                 // 0
        {"0=Bob", "200=bob@example.com"},                      // 1
        {"0=ANNA  BECKER", "200=anna@example.com"},            // 2: name with 0
        {"0=Robert", "200=BOB@Example.com"},                   // 3: mail with 1
        {"0=Carl", "100=0311111111"},                          // 4: fax with 0
        {"0=Dora", "100=0399999999"},                          // 5: alone
    };
    for (const auto& values : adds) {
        std::vector<std::string> args = {"--language", "english", "add", "b.zab"};
        args.insert(args.end(), values.begin(), values.end());
        ASSERT_EQ(zabtool(args, folder).status, 0);
    }
    // The saved bytes show that duplicates reads the book without writing it.
    const std::string bytes = readFile(folder.path("b.zab"));
    const auto run = zabtool({"--language", "english", "duplicates", "b.zab"}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // 0-2 link by name and 0-4 by fax digits, giving [0, 2, 4] named fax; 1-3 link by mail
    // regardless of case, giving [1, 3] named mail; 5 has no partner.
    EXPECT_EQ(run.out,
              "[\n {\"persons\": [0, 2, 4], \"why\": \"fax\"},\n {\"persons\": [1, 3], \"why\": \"mail\"}\n]\n");
    EXPECT_EQ(readFile(folder.path("b.zab")), bytes);
}

TEST(ZabtoolDuplicates, EmptyBookPrintsAnEmptyArray) {
    TempFolder folder;
    ASSERT_EQ(zabtool({"--language", "english", "new", "b.zab"}, folder).status, 0);
    const auto run = zabtool({"--language", "english", "duplicates", "b.zab"}, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "[]\n");
}

TEST(ZabtoolMerge, FillsKeepTakesTheMailAndMovesTheMemberships) {
    TempFolder folder;
    makeBook(folder);
    // Only 0 and 2 link: their names match once case and repeated spaces are folded.
    ASSERT_EQ(zabtool({"--language", "english", "duplicates", "b.zab"}, folder).out,
              "[\n {\"persons\": [0, 2], \"why\": \"name\"}\n]\n");
    // The second Taro named twice is one destination to merge.
    const auto run = zabtool({"--language", "english", "merge", "b.zab", "0", "2", "2"}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string after = dump(folder);
    // One "0" name field per person means three persons remain after the merge.
    EXPECT_EQ(occurrences(after, "\"0\": "), 3u) << after;
    // keep's own name stays, and ACME comes from the second Taro.
    EXPECT_NE(after.find("{\"0\": \"Taro Yamada\", \"2\": \"ACME\""), std::string::npos) << after;
    EXPECT_EQ(after.find("TARO  YAMADA"), std::string::npos);
    EXPECT_NE(after.find("\"value\": \"taro@example.com\""), std::string::npos);
    // Sales: Taro by fax and by mail, Jiro (now at 1); Board: Taro by mail.
    EXPECT_EQ(occurrences(after, "\"person\": 0, \"key\": 100"), 1u) << after;
    EXPECT_EQ(occurrences(after, "\"person\": 0, \"key\": 200"), 2u) << after;
    EXPECT_EQ(occurrences(after, "\"person\": 1, \"key\": 100"), 1u) << after;
    // No listing still points at the removed index 2, and none points at -1.
    EXPECT_EQ(occurrences(after, "\"person\": 2"), 0u) << after;
    EXPECT_EQ(occurrences(after, "\"person\": -1"), 0u) << after;
    // Once merged, the book has no duplicate sets left.
    EXPECT_EQ(zabtool({"--language", "english", "duplicates", "b.zab"}, folder).out, "[]\n");
}

TEST(ZabtoolMerge, UsageAndLoadErrorsLeaveTheFileAsItWas) {
    TempFolder folder;
    makeBook(folder);
    const std::string bytes = readFile(folder.path("b.zab"));
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Usage errors end with 64 and a missing file with 2. The book has four persons, so index 4 is
    // out of range.
    const Case cases[] = {
        {{"merge", "b.zab", "0", "0"}, 64},       // KEEP among OTHER
        {{"merge", "b.zab", "0", "2", "0"}, 64},  // also when not first
        {{"merge", "b.zab", "0", "4"}, 64},       // out of range
        {{"merge", "b.zab", "4", "0"}, 64},
        {{"merge", "b.zab", "0", "x"}, 64},
        {{"merge", "b.zab", "0"}, 64},
        {{"merge", "missing.zab", "0", "1"}, 2},
        {{"duplicates"}, 64},
        {{"duplicates", "b.zab", "0"}, 64},
        {{"duplicates", "missing.zab"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--language", "english"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = zabtool(args, folder);
        std::string line;
        for (const auto& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(run.status, c.status) << run.err;
        // None of the errors prints anything on stdout, and the book stays byte-for-byte the same.
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(readFile(folder.path("b.zab")), bytes);
    }
}

TEST(ZabtoolMerge, AValueThatBreaksARuleIsReportedAndTheBookKept) {
    // An older tool stored a fax number the present check refuses; taking it over is refused.
    TempFolder folder;
    {
        auto book = addressbook::impl::Book::create(true, false, L"Book", folder.wpath("b.zab"));
        auto keep = book->newPerson();
        ASSERT_TRUE(keep->setAll(addressbook::PersonValues().add(0, L"Anna").add(200, L"anna@example.com")));
        ASSERT_TRUE(book->addPerson(keep));
        auto other = book->newPerson();
        ASSERT_TRUE(other->setAll(addressbook::PersonValues().add(0, L"anna").add(2, L"ACME").add(200, L"a@example.com")));
        ASSERT_EQ(other->setAddress(100, L"03-abc", true), 0);
        ASSERT_TRUE(book->addPerson(other));
        // save returns 0 on success, as asserted here.
        ASSERT_EQ(book->save(), 0);
    }
    const std::string bytes = readFile(folder.path("b.zab"));
    const auto run = zabtool({"--language", "english", "merge", "b.zab", "0", "1"}, folder);
    // Status 1 marks the refused merge, apart from 64 for usage and 2 for load errors.
    EXPECT_EQ(run.status, 1) << run.err;
    // stdout lists each refused field key and its error code, separated by a tab: field 100, code
    // 1.
    EXPECT_EQ(run.out, "100\t1\n");
    EXPECT_EQ(readFile(folder.path("b.zab")), bytes);
}

}  // namespace
