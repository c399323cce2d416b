// zabtool sync against real CardDAV servers on loopback: both ways, incremental, deletes,
// conflicts, groups, dry runs, discovery and the exit codes.
#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
#include <memory>
#include <set>

#include "support/zabtool_runner.h"
#include "dav_server.h"
#include "fault_proxy.h"
#include "platform/utf16.h"
#include "sync/card_data.h"
#include "sync/sync_run.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_person.h"

namespace {

using synctest::DavServer;
using synctest::ServerKind;

// The card's text with its first fax number replaced, as another client would edit it.
std::string withFax(std::string text, const std::string& fax) {
    // Looks first for a URI-valued number ("tel:" followed by the number) and replaces what
    // follows it; failing that, it looks for the value after the first "TYPE=fax" parameter. For
    // example, in "TEL;TYPE=fax:03-5555-0000\r\n", at lands on the ':' and skip is 1, so the
    // twelve characters "03-5555-0000" are replaced.
    auto at = text.find("tel:");
    std::size_t skip = 4;
    if (at == std::string::npos) {
        at = text.find("TYPE=fax");
        at = text.find(':', at);
        skip = 1;
    }
    // When the card has neither form, find(':', npos) also yields npos, so the text comes back
    // unchanged.
    if (at == std::string::npos) return text;
    // The replaced value runs up to the next CRLF, so the old value is removed whole even when the
    // new number is shorter or longer.
    const auto end = text.find("\r\n", at);
    text.replace(at + skip, end - at - skip, fax);
    return text;
}

// Builds a vCard 3.0 text with CRLF line ends, using the name as both FN and the family part of N.
// The fax line is written only for a non-empty fax. The extra lines must end in CRLF themselves,
// because they are placed just before END.
std::string card(const std::string& uid, const std::string& name, const std::string& fax, const std::string& extra = "") {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name + ";;;;\r\n";
    if (!fax.empty()) text += "TEL;TYPE=fax:" + fax + "\r\n";
    return text + extra + "END:VCARD\r\n";
}

// On a parse error this records a non-fatal failure and still returns the value as picojson left
// it, so the test goes on. Callers check is<object>() before use.
picojson::value parsed(const std::string& json) {
    picojson::value value;
    const std::string error = picojson::parse(value, json);
    if (!error.empty()) ADD_FAILURE() << error << " in " << json;
    return value;
}

// Runs once per server kind. Each test gets a fresh DavServer and a temporary folder that holds
// the new book b.zab and, after a sync, its state file b.zab.sync.
class SyncServerTest : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        // A missing server binary skips the test instead of failing it, so the suite still runs
        // where only one server is installed.
        if (!synctest::serverInstalled(GetParam()))
            GTEST_SKIP() << synctest::serverBinary(GetParam()) << " is not installed (scripts/install-deps installs it)";
        server_ = std::make_unique<DavServer>(GetParam());
        // Every test starts from an empty book with this title, and the later add, set and remove
        // commands all work on it.
        ASSERT_EQ(tool({"new", "b.zab", "事務所"}).status, 0);
    }

    // This is a prefix of shell variable assignments placed before the command. The password
    // reaches the tool only through the environment, shell-quoted. no_proxy keeps loopback
    // requests away from any proxy set in the environment. The trailing space separates the prefix
    // from the command.
    std::string environment() const {
        return "ZAB_ANSI_CODEPAGE=CP932 ZAB_DAV_PASSWORD=" + clitest::shellQuoted(server_->password()) +
               " no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 ";
    }

    clitest::Run tool(std::vector<std::string> args) {
        // Every command runs in Japanese, ahead of its own arguments.
        args.insert(args.begin(), {"--language", "japanese"});
        return clitest::zabtool(args, folder_, environment());
    }

    // --user is sent only to servers with accounts, and the options go before the book path. The
    // URL is the explicit one if given, else defaultUrl_ (the fault tests point it at their
    // proxy), else the server's book.
    clitest::Run sync(std::vector<std::string> options = {}, const std::string& url = "") {
        std::vector<std::string> args = {"sync"};
        if (server_->hasAccounts()) args.insert(args.end(), {"--user", server_->user()});
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("b.zab");
        args.push_back(!url.empty() ? url : !defaultUrl_.empty() ? defaultUrl_ : server_->book());
        return tool(args);
    }

    // The report of a sync that must succeed.
    picojson::object synced(std::vector<std::string> options = {}, const std::string& url = "") {
        const clitest::Run run = sync(std::move(options), url);
        EXPECT_EQ(run.status, 0) << run.err;
        const picojson::value report = parsed(run.out);
        // A report that is not a JSON object becomes an empty object, so count returns -1 for
        // every key and the count checks fail visibly.
        return report.is<picojson::object>() ? report.get<picojson::object>() : picojson::object();
    }

    // -1 marks a missing key. JSON numbers arrive as double and are truncated to int.
    static int count(const picojson::object& report, const char* key) {
        const auto it = report.find(key);
        return it == report.end() ? -1 : static_cast<int>(it->second.get<double>());
    }

    // Gives the six counts in a fixed order, separated by spaces. For example, "1 0 0 2 0 0" means
    // one card was added to the book and two entries were added to the server.
    static std::string counts(const picojson::object& r) {
        std::string text;
        for (const char* key : {"added_to_book", "updated_in_book", "deleted_from_book", "added_to_server",
                                "updated_on_server", "deleted_from_server"}) {
            text += std::to_string(count(r, key)) + " ";
        }
        // Drops the space after the last count. The key list is fixed and never empty.
        text.pop_back();
        return text;
    }

    // Each value is a "field=value" string, as the tool's add command takes it. The ASSERT inside
    // this helper ends only the helper, not the calling test.
    void add(const std::vector<std::string>& values) {
        std::vector<std::string> args = {"add", "b.zab"};
        args.insert(args.end(), values.begin(), values.end());
        ASSERT_EQ(tool(args).status, 0);
    }

    picojson::object dump() {
        const clitest::Run run = tool({"dump", "b.zab"});
        EXPECT_EQ(run.status, 0) << run.err;
        return parsed(run.out).get<picojson::object>();
    }

    // name -> fax (or mail when there is no fax), for every destination of the book.
    std::map<std::string, std::string> persons() {
        std::map<std::string, std::string> result;
        picojson::object book = dump();
        for (const picojson::value& p : book["persons"].get<picojson::array>()) {
            const auto& o = p.get<picojson::object>();
            const std::string name = o.at("properties").get<picojson::object>().at("0").get<std::string>();
            const auto& addresses = o.at("addresses").get<picojson::object>();
            const char* key = addresses.count("100") ? "100" : "200";
            EXPECT_EQ(result.count(name), 0u) << "duplicate " << name;
            result[name] = addresses.count(key) ? addresses.at(key).get<picojson::object>().at("value").get<std::string>() : "";
        }
        return result;
    }

    // Returns the position in the dump's persons array, which the set and remove commands take as
    // the entry index. It dumps again on each call, so indexes stay right after a removal; -1
    // means no entry has that name.
    int indexOf(const std::string& name) {
        int index = 0;
        picojson::object book = dump();
        for (const picojson::value& p : book["persons"].get<picojson::array>()) {
            if (p.get<picojson::object>().at("properties").get<picojson::object>().at("0").get<std::string>() == name)
                return index;
            ++index;
        }
        return -1;
    }

    // The raw bytes of the book file, compared before and after to prove that a sync wrote
    // nothing.
    std::string bookBytes() { return filetest::readFile(folder_.path("b.zab")); }

    // The name of the server's card whose text holds needle.
    std::string cardHolding(const std::string& needle) {
        // Fetches each card in the order cards() lists them and returns the first match. An empty
        // name means no card holds the text, which tests use to show that a card is gone.
        for (const auto& [name, etag] : server_->cards()) {
            if (server_->get(name).find(needle) != std::string::npos) return name;
        }
        return {};
    }

    // Holds b.zab and the b.zab.sync state file that the tool writes next to it.
    filetest::TempFolder folder_;
    // Created in SetUp only after the install check, so it is null in a skipped test.
    std::unique_ptr<DavServer> server_;
    std::string defaultUrl_;  // the book's URL when a sync names none
};

// Shared is on both sides with the same name and fax, so it is matched rather than copied. yamada
// comes to the book, and nonumber has neither fax nor mail, so it is skipped. That gives one card
// added to the book and two entries (佐藤 花子 and Hanako) added to the server.
TEST_P(SyncServerTest, FirstSyncGoesBothWaysWithoutDuplicatesAndASecondHasNothingToDo) {
    add({"0=佐藤 花子", "1=さとう はなこ", "100=03-1111-2222"});
    add({"0=Hanako", "200=hanako@example.com"});
    add({"0=Shared", "100=03-5555-0000"});
    ASSERT_EQ(server_->put("shared.vcf", card("shared", "Shared", "03-5555-0000")), 201);
    ASSERT_EQ(server_->put("yamada.vcf", card("yamada", "山田 太郎", "03-9999-0000",
                                              "TEL;TYPE=cell:090-1111-2222\r\nNOTE:keep me\r\n")),
              201);
    ASSERT_EQ(server_->put("nonumber.vcf", card("nonumber", "No Number", "", "TEL;TYPE=cell:090-3333-4444\r\n")), 201);

    const picojson::object first = synced();
    EXPECT_EQ(counts(first), "1 0 0 2 0 0");
    const auto& skipped = first.at("skipped").get<picojson::array>();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].get<picojson::object>().at("href").get<std::string>().find("nonumber.vcf"), std::string::npos);
    // 16 is the skip code the tool reports for the card without a usable number.
    EXPECT_EQ(skipped[0].get<picojson::object>().at("code").get<double>(), 16);

    const std::map<std::string, std::string> expected = {
        {"佐藤 花子", "03-1111-2222"}, {"Hanako", "hanako@example.com"}, {"Shared", "03-5555-0000"}, {"山田 太郎", "03-9999-0000"}};
    EXPECT_EQ(persons(), expected);
    EXPECT_EQ(server_->cards().size(), 5u);  // the book's two new ones, and the three there before
    const std::string all = server_->allText();
    // The reading in field 1 and the mail address must reach the server's card text, not only the
    // name and fax.
    EXPECT_NE(all.find("さとう はなこ"), std::string::npos);
    EXPECT_NE(all.find("hanako@example.com"), std::string::npos);

    // Nothing to do: no upload, no delete, the book's bytes as they were.
    const std::string before = bookBytes();
    const auto etags = server_->cards();
    // The state file written by the first sync lets the second recognize every pair as unchanged.
    const picojson::object second = synced();
    EXPECT_EQ(counts(second), "0 0 0 0 0 0");
    EXPECT_EQ(second.at("skipped").get<picojson::array>().size(), 1u);  // reported again, still there
    EXPECT_TRUE(bookBytes() == before);
    // Equal ETags show that no card was rewritten, not merely that the same cards still exist.
    EXPECT_EQ(server_->cards(), etags);
}

TEST_P(SyncServerTest, ChangesAndDeletesTravelEachWayAndCardsKeepWhatTheBookHasNoFieldFor) {
    add({"0=Taro", "100=03-1111-1111"});
    add({"0=Gone In Book", "100=03-2222-2222"});
    ASSERT_EQ(server_->put("jiro.vcf", card("jiro", "Jiro", "03-3333-3333", "TEL;TYPE=cell:090-1\r\nNOTE:keep me\r\n")), 201);
    ASSERT_EQ(server_->put("gone.vcf", card("gone", "Gone On Server", "03-4444-4444")), 201);
    // This first sync pairs the entries and cards, so the edits below count as changes and
    // deletes, not as new items.
    synced();

    // Book side: Taro's fax changes, one entry goes. Server side: Jiro's fax changes, a card goes.
    ASSERT_EQ(tool({"set", "b.zab", std::to_string(indexOf("Taro")), "100=03-1111-0000", "2=本社"}).status, 0);
    ASSERT_EQ(tool({"remove", "b.zab", std::to_string(indexOf("Gone In Book"))}).status, 0);
    // The ETags are captured before the server-side edit, so the put below carries Jiro's current
    // ETag as its precondition.
    const auto etags = server_->cards();
    ASSERT_EQ(server_->put("jiro.vcf", card("jiro", "Jiro", "03-3333-0000", "TEL;TYPE=cell:090-1\r\nNOTE:keep me\r\n"),
                           etags.at("jiro.vcf")) / 100,
              2);
    ASSERT_EQ(server_->remove("gone.vcf") / 100, 2);

    const picojson::object report = synced();
    // Jiro's change and Gone On Server's removal reach the book, and Taro's change and Gone In
    // Book's removal reach the server.
    EXPECT_EQ(counts(report), "0 1 1 0 1 1");
    const std::map<std::string, std::string> expected = {{"Taro", "03-1111-0000"}, {"Jiro", "03-3333-0000"}};
    EXPECT_EQ(persons(), expected);
    const std::string taro = server_->get(cardHolding("Taro"));
    EXPECT_NE(taro.find("03-1111-0000"), std::string::npos);
    // Field 2 (本社), set only in the book, must appear in the uploaded card.
    EXPECT_NE(taro.find("本社"), std::string::npos);
    EXPECT_EQ(cardHolding("Gone In Book"), "");

    // A change from the book to a card that holds more than the book keeps the rest.
    ASSERT_EQ(tool({"set", "b.zab", std::to_string(indexOf("Jiro")), "100=03-3333-1234"}).status, 0);
    // Only Jiro's card is written back to the server.
    EXPECT_EQ(counts(synced()), "0 0 0 0 1 0");
    const std::string jiro = server_->get("jiro.vcf");
    EXPECT_NE(jiro.find("03-3333-1234"), std::string::npos);
    EXPECT_EQ(jiro.find("03-3333-0000"), std::string::npos);
    // The rewritten card keeps NOTE, the cell number and the UID, none of which the book stores.
    EXPECT_NE(jiro.find("NOTE:keep me"), std::string::npos);
    EXPECT_NE(jiro.find("090-1"), std::string::npos);
    EXPECT_NE(jiro.find("UID:jiro"), std::string::npos);
}

TEST_P(SyncServerTest, DeleteAgainstChangeKeepsTheChangeAndPreferDecidesBetweenTwoChanges) {
    add({"0=Taro", "100=03-1111-1111"});
    add({"0=Kept", "100=03-2222-2222"});
    synced();
    // These card names are looked up after the first sync because the tool chose them when it
    // uploaded the book's entries.
    const std::string taroCard = cardHolding("Taro");
    const std::string keptCard = cardHolding("Kept");

    // Deleted in the book, changed on the server: the change wins and comes back to the book.
    ASSERT_EQ(tool({"remove", "b.zab", std::to_string(indexOf("Kept"))}).status, 0);
    // The server-side edit keeps the rest of the card and uses its current ETag, as another client
    // would.
    ASSERT_EQ(server_->put(keptCard, withFax(server_->get(keptCard), "03-2222-9999"), server_->cards().at(keptCard)) / 100, 2);
    // The server change wins over the book's delete, so Kept comes back to the book as an addition
    // and nothing is deleted on the server.
    EXPECT_EQ(counts(synced()), "1 0 0 0 0 0");
    EXPECT_EQ(persons().at("Kept"), "03-2222-9999");

    // kept names the side reported as kept. winner is the fax that must end up on both sides, and
    // lost is the losing fax reported under field "100".
    struct Case {
        std::vector<std::string> options;
        std::string kept;
        std::string bookFax, serverFax, winner, lost;
    };
    // The middle case passes no option, so it shows that the server is the default winner. Each
    // case uses faxes not used before, so no earlier value can match by chance.
    const Case cases[] = {
        {{"--prefer", "book"}, "book", "03-1111-0001", "03-1111-0002", "03-1111-0001", "03-1111-0002"},
        {{}, "server", "03-1111-0003", "03-1111-0004", "03-1111-0004", "03-1111-0003"},
        {{"--prefer=server"}, "server", "03-1111-0005", "03-1111-0006", "03-1111-0006", "03-1111-0005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        // Each round edits both sides again from the previous round's result, which makes a fresh
        // two-sided conflict.
        ASSERT_EQ(tool({"set", "b.zab", std::to_string(indexOf("Taro")), "100=" + c.bookFax}).status, 0);
        ASSERT_EQ(server_->put(taroCard, withFax(server_->get(taroCard), c.serverFax), server_->cards().at(taroCard)) / 100, 2);

        const picojson::object report = synced(c.options);
        const auto& conflicts = report.at("conflicts").get<picojson::array>();
        ASSERT_EQ(conflicts.size(), 1u);
        const auto& conflict = conflicts[0].get<picojson::object>();
        EXPECT_EQ(conflict.at("name").get<std::string>(), "Taro");
        EXPECT_EQ(conflict.at("kept").get<std::string>(), c.kept);
        EXPECT_EQ(conflict.at("lost").get<picojson::object>().at("100").get<std::string>(), c.lost);
        EXPECT_EQ(persons().at("Taro"), c.winner);
        EXPECT_NE(server_->get(taroCard).find(c.winner), std::string::npos);
        // Once the conflict is settled, both sides agree and the next sync has nothing to do.
        EXPECT_EQ(counts(synced()), "0 0 0 0 0 0");
    }
}

TEST_P(SyncServerTest, GroupsTravelAsGroupCardsWithUidMembers) {
    add({"0=Taro", "100=03-1111-1111"});
    ASSERT_EQ(server_->put("jiro.vcf", card("jiro-uid", "Jiro", "03-3333-3333")), 201);
    // The group card is vCard 4.0 with urn:uuid members. One member names Jiro's UID and the other
    // names no card at all.
    ASSERT_EQ(server_->put("sales.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nUID:urn:uuid:sales\r\nFN:営業\r\n"
                                        "MEMBER:urn:uuid:jiro-uid\r\nMEMBER:urn:uuid:not-here\r\nEND:VCARD\r\n"),
              201);
    const picojson::object report = synced();
    // Two additions: Jiro and the group. Taro's upload is counted on the server side and is not
    // checked here.
    EXPECT_EQ(count(report, "added_to_book"), 2);
    picojson::object book = dump();
    const auto& groups = book["groups"].get<picojson::array>();
    ASSERT_EQ(groups.size(), 1u);
    const auto& group = groups[0].get<picojson::object>();
    EXPECT_EQ(group.at("properties").get<picojson::object>().at("1000").get<std::string>(), "営業");
    const auto& members = group.at("members").get<picojson::array>();
    ASSERT_EQ(members.size(), 1u);
    // A member refers to a person by index in the book, and it must point at Jiro.
    EXPECT_EQ(members[0].get<picojson::object>().at("person").get<double>(), indexOf("Jiro"));

    // Jiro leaves the server: the book loses him and his membership; the group card keeps the
    // member the book never knew.
    ASSERT_EQ(server_->remove("jiro.vcf") / 100, 2);
    EXPECT_EQ(count(synced(), "deleted_from_book"), 1);
    book = dump();
    // The group stays, but its only known member is gone with Jiro.
    EXPECT_TRUE(book["groups"].get<picojson::array>()[0].get<picojson::object>().at("members").get<picojson::array>().empty());
    EXPECT_EQ(counts(synced()), "0 0 0 0 0 0");
    // The member the book never held must survive on the group card, so the tool does not rewrite
    // the group from the book alone.
    EXPECT_NE(server_->get("sales.vcf").find("not-here"), std::string::npos);
}

TEST_P(SyncServerTest, DryRunReportsAndChangesNothing) {
    add({"0=Taro", "100=03-1111-1111"});
    ASSERT_EQ(server_->put("jiro.vcf", card("jiro", "Jiro", "03-3333-3333")), 201);
    const std::string before = bookBytes();
    const auto cards = server_->cards();
    const picojson::object report = synced({"--dry-run"});
    // The plan is reported in full: one card to the book and one entry to the server.
    EXPECT_EQ(counts(report), "1 0 0 1 0 0");
    EXPECT_TRUE(bookBytes() == before);
    EXPECT_EQ(server_->cards(), cards);
    // No state file is written either, so the next real sync treats everything as new.
    EXPECT_FALSE(std::filesystem::exists(folder_.path("b.zab.sync")));
    // The same counts from a real sync show that the dry run applied none of its plan.
    EXPECT_EQ(counts(synced()), "1 0 0 1 0 0");
}

TEST_P(SyncServerTest, TheAddressBookIsFoundFromTheServerOrThePrincipal) {
    add({"0=Taro", "100=03-1111-1111"});
    // The root URL is enough: the tool finds the address book through discovery and uploads to it.
    EXPECT_EQ(count(synced({}, server_->root()), "added_to_server"), 1);
    const std::string state = filetest::readFile(folder_.path("b.zab.sync"));
    // Syncs through the principal and through the book URL have nothing to do, so all three URLs
    // reached the same collection with the same state.
    EXPECT_EQ(counts(synced({}, server_->principal())), "0 0 0 0 0 0");
    EXPECT_EQ(counts(synced({}, server_->book())), "0 0 0 0 0 0");
    EXPECT_EQ(server_->cards().size(), 1u);
}

TEST_P(SyncServerTest, OfSeveralAddressBooksTheFirstInHrefOrderIsTaken) {
    if (GetParam() != ServerKind::radicale) GTEST_SKIP() << "this server keeps one address book";
    for (const char* name : {"zzz", "aaa"}) {
        // MKCOL with an extended body creates two more address books under the principal, named so
        // that "aaa" sorts first among all of them.
        const auto made = server_->request("MKCOL", server_->principal() + name + "/",
                                           "<?xml version=\"1.0\"?><d:mkcol xmlns:d=\"DAV:\" "
                                           "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop><d:resourcetype>"
                                           "<d:collection/><c:addressbook/></d:resourcetype></d:prop></d:set></d:mkcol>",
                                           {"Content-Type: application/xml"});
        ASSERT_EQ(made.status, 201);
    }
    add({"0=Taro", "100=03-1111-1111"});
    EXPECT_EQ(count(synced({}, server_->root()), "added_to_server"), 1);
    // The state file is JSON with escaped slashes, so the chosen collection appears there as
    // "\/aaa\/".
    EXPECT_NE(filetest::readFile(folder_.path("b.zab.sync")).find("\\/aaa\\/"), std::string::npos);
    // cards() lists the server's own book, which stays empty because the entry went to "aaa".
    EXPECT_TRUE(server_->cards().empty());  // the book named "book" was not the one
}

TEST_P(SyncServerTest, ExitCodes) {
    add({"0=Taro", "100=03-1111-1111"});
    const std::string before = bookBytes();
    // Nothing listens on the port of a stopped server.
    const std::string down = "http://127.0.0.1:" + std::to_string(synctest::freePort()) + "/";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
    };
    // 7 is for a server or address book that cannot be reached or found, 5 for a missing book
    // file, and 64 for usage errors.
    const std::vector<Case> cases = {
        {"server down", {"sync", "b.zab", down}, 7},
        {"no address book there", {"sync", "b.zab", server_->root() + "nothing/here/"}, 7},
        {"no such book", {"sync", "missing.zab", server_->book()}, 5},
        {"no URL", {"sync", "b.zab"}, 64},
        {"not http", {"sync", "b.zab", "ftp://127.0.0.1/"}, 64},
        {"bad --prefer", {"sync", "--prefer", "mine", "b.zab", server_->book()}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        // --user goes right after "sync" in each case that names more than the book. The "no URL"
        // case stays two arguments long, so it fails as a usage error and nothing else.
        if (server_->hasAccounts() && args.size() > 2) args.insert(args.begin() + 1, {"--user", server_->user()});
        const clitest::Run run = tool(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // No failure may touch the book.
        EXPECT_TRUE(bookBytes() == before);
    }
}

TEST_P(SyncServerTest, RefusedCredentialsExitEightAndThePasswordAppearsNowhere) {
    if (!server_->hasAccounts()) GTEST_SKIP() << "this server has no accounts";
    add({"0=Taro", "100=03-1111-1111"});
    filetest::writeFile(folder_.path("wrong"), "not-the-password\n");
    // The environment still carries the right password, so the file given by --password-file must
    // take its place for this refusal to happen.
    clitest::Run run = tool({"sync", "--user", server_->user(), "--password-file", "wrong", "b.zab", server_->book()});
    EXPECT_EQ(run.status, 8) << run.err;
    // The wrong password must not be echoed in the error text.
    EXPECT_EQ(run.err.find("not-the-password"), std::string::npos);

    // The trailing CRLF must be stripped, because this password is expected to succeed.
    filetest::writeFile(folder_.path("right"), server_->password() + "\r\n");
    run = clitest::zabtool({"--language", "japanese", "sync", "--user", server_->user(), "--password-file", "right",
                            "b.zab", server_->book()},
                           folder_, "ZAB_ANSI_CODEPAGE=CP932 no_proxy=127.0.0.1 ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find(server_->password()), std::string::npos);
    // The password must not appear in the report or in the saved state.
    EXPECT_EQ(filetest::readFile(folder_.path("b.zab.sync")).find(server_->password()), std::string::npos);

    // Without --user nothing is sent, and the server refuses.
    run = clitest::zabtool({"--language", "japanese", "sync", "b.zab", server_->book()}, folder_,
                           "ZAB_ANSI_CODEPAGE=CP932 no_proxy=127.0.0.1 ");
    // Without --user no credentials are sent, the server refuses, and the exit code is the same 8.
    EXPECT_EQ(run.status, 8) << run.err;
}

// A sync with nothing to do asks the same few questions whatever the book holds: the sync token
// answers "nothing changed" without a listing of every card.
TEST_P(SyncServerTest, ANothingToDoSyncSendsAConstantNumberOfRequests) {
    ::setenv("no_proxy", "127.0.0.1", 1);
    std::vector<int> requests;
    for (int size : {3, 120}) {
        const std::wstring path = platform::fromUtf8(folder_.path("size" + std::to_string(size) + ".zab"));
        {
            // Each book is built and saved in its own scope before the syncs load it again from
            // disk.
            auto book = addressbook::createBook(true, true, path);
            for (int i = 0; i < size; ++i) {
                auto person = book->createPerson();
                addressbook::PersonValues values;
                values.add(0, L"Person " + std::to_wstring(i)).add(2, L"").add(4, L"").add(101, L"g3").add(201, L"off");
                // Every fax number is distinct within a book and between the two books, so no
                // entry matches another.
                values.add(301, L"h323").add(401, L"off").add(100, L"03-" + std::to_wstring(1000 + i) + L"-" + std::to_wstring(1000 + size));
                values.add(200, L"").add(300, L"").add(400, L"");
                ASSERT_TRUE(person->setAll(values));
                ASSERT_TRUE(book->addPerson(person));
            }
            ASSERT_EQ(book->save(), 0);
        }
        zsync::RunOptions options;
        // The root URL is used, so the request count includes discovery.
        options.url = server_->root();
        options.credentials = {server_->hasAccounts(), server_->user(), server_->password()};
        // The state path follows the same "<book>.sync" naming the tool uses.
        options.statePath = platform::toUtf8(path) + ".sync";
        // Run 0 uploads the whole book. Run 1 has nothing to do, and only its request count is
        // kept.
        for (int run = 0; run < 2; ++run) {
            auto book = addressbook::createBook(true, true, path);
            ASSERT_EQ(book->load(), 0);
            // The callback lets runSync save the book when it changes it.
            const zsync::RunResult result = zsync::runSync(*book, options, [&] { return book->save(); });
            ASSERT_EQ(result.exit, 0) << result.error;
            if (run == 1) {
                EXPECT_TRUE(result.plan.nothingToDo());
                requests.push_back(result.requests);
            }
        }
    }
    ASSERT_EQ(requests.size(), 2u);
    // Books of 3 and 120 entries must cost the same number of requests, and no more than six.
    EXPECT_EQ(requests[0], requests[1]);
    EXPECT_LE(requests[1], 6);
}

// Test names carry the server's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Servers, SyncServerTest, ::testing::Values(ServerKind::radicale, ServerKind::xandikos),
                         [](const auto& info) { return std::string(synctest::serverName(info.param)); });

}  // namespace

namespace {

// Reuses the whole fixture and adds a proxy between the tool and the server. It is a separate
// suite so that the fault tests can be run alone.
class SyncFaultTest : public SyncServerTest {
protected:
    std::string proxied(const synctest::FaultProxy& proxy) const {
        std::string url = server_->book();
        const std::string from = "127.0.0.1:" + std::to_string(server_->port());
        url.replace(url.find(from), from.size(), "127.0.0.1:" + std::to_string(proxy.port()));
        return url;
    }

    // name -> fax of every card on the server the book could take; a name twice fails.
    std::map<std::string, std::string> serverPersons() {
        // Cards are read with Japanese options, so names and faxes compare against what the book
        // shows.
        vcard::ReadingOptions options;
        options.japanese = true;
        options.faxStyle = defaultFaxNumberStyle(true);
        std::map<std::string, std::string> result;
        for (const auto& [name, etag] : server_->cards()) {
            const zsync::ParsedCard card = zsync::readCard(server_->get(name), options);
            // Unusable cards and groups are left out, just as persons() lists only entries.
            if (!card.usable || card.kind != zsync::Kind::person) continue;
            const std::string person = platform::toUtf8(card.fields.at(0));
            // A second card with the same name would show that a retried upload created a copy.
            EXPECT_EQ(result.count(person), 0u) << "duplicate on the server: " << person;
            const std::wstring fax = card.fields.at(100);
            result[person] = platform::toUtf8(fax.empty() ? card.fields.at(200) : fax);
        }
        return result;
    }
};

TEST_P(SyncFaultTest, ASyncCutShortIsFinishedByTheNextWithoutDuplicatesOrLosses) {
    synctest::FaultProxy proxy(server_->port());
    defaultUrl_ = proxied(proxy);
    struct Case {
        const char* what;
        synctest::FaultProxy::Fault fault;
    };
    // The fields are request, status, cutAfter, before and method. For example, {2, 500, -1, {},
    // "PUT"} answers 500 to the second PUT and passes every other request. {1, 0, 120, {},
    // "REPORT"} passes the first REPORT but ends its answer after 120 bytes.
    const Case cases[] = {
        {"503 on the listing", {1, 503, -1, {}, "REPORT"}},
        {"listing cut short", {1, 0, 120, {}, "REPORT"}},
        {"503 on the first upload", {1, 503, -1, {}, "PUT"}},
        {"500 on the second upload", {2, 500, -1, {}, "PUT"}},
        {"answer of the third upload cut", {3, 0, 10, {}, "PUT"}},
        {"503 on a delete", {1, 503, -1, {}, "DELETE"}},
    };
    // The round number makes each case's names and numbers new, so leftovers from earlier rounds
    // cannot match.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        // Work for every direction: new entries on both sides, one change and one delete each.
        for (int i = 0; i < 3; ++i) add({"0=Book " + std::to_string(round) + "-" + std::to_string(i), "100=03-" + std::to_string(1000 + round) + "-" + std::to_string(1000 + i)});
        // A new card on the server gives the book-side direction some work in every round.
        ASSERT_EQ(server_->put("s" + std::to_string(round) + ".vcf",
                               card("s" + std::to_string(round), "Server " + std::to_string(round), "04-1111-" + std::to_string(1000 + round))),
                  201);
        // From the second round on, one of the previous round's entries and the previous round's
        // card are removed, so deletes travel both ways.
        if (round > 1) {
            const int gone = indexOf("Book " + std::to_string(round - 1) + "-0");
            ASSERT_GE(gone, 0);
            ASSERT_EQ(tool({"remove", "b.zab", std::to_string(gone)}).status, 0);
            ASSERT_EQ(server_->remove("s" + std::to_string(round - 1) + ".vcf") / 100, 2);
        }
        const std::string before = bookBytes();
        // setFault restarts the count, so the request numbers are counted from this sync.
        proxy.setFault(c.fault);
        const clitest::Run cut = sync();
        // Every injected fault must end the sync with exit code 7.
        EXPECT_EQ(cut.status, 7) << cut.err << cut.out;
        EXPECT_TRUE(bookBytes() == before);  // nothing applied to the book
        // An empty Fault has request 0, which never matches, so the next syncs pass through
        // untouched.
        proxy.setFault({});

        const picojson::object clean = synced();
        EXPECT_TRUE(clean.at("conflicts").get<picojson::array>().empty());
        // One sync after the fault must bring both sides to the same names and numbers, with no
        // card twice.
        EXPECT_EQ(persons(), serverPersons());
        EXPECT_EQ(counts(synced()), "0 0 0 0 0 0");
    }
}

TEST_P(SyncFaultTest, AnUploadRefusedBecauseTheCardChangedMeanwhileIsComparedAgainNextTime) {
    synctest::FaultProxy proxy(server_->port());
    defaultUrl_ = proxied(proxy);
    add({"0=Taro", "100=03-1111-1111"});
    synced();
    const std::string taro = cardHolding("Taro");
    // Taro is the book's only entry, so its index is 0.
    ASSERT_EQ(tool({"set", "b.zab", "0", "100=03-1111-2222"}).status, 0);

    // The hook edits Taro's card directly on the server just before the proxy passes the first PUT
    // on. The PUT then arrives with an ETag the server no longer has.
    proxy.setFault({1, 0, -1,
                    [&](const std::string&) {
                        // This runs on the proxy's thread and goes to the server directly, not
                        // through the proxy.
                        server_->put(taro, withFax(server_->get(taro), "03-1111-3333"), server_->cards().at(taro));
                    },
                    "PUT"});
    const picojson::object first = synced();
    EXPECT_EQ(counts(first), "0 0 0 0 0 0");  // the upload was refused with 412
    // The refused upload leaves the server's newer fax in place.
    EXPECT_NE(server_->get(taro).find("03-1111-3333"), std::string::npos);

    // Now both sides have changed since the last agreement, so this is a conflict. The server wins
    // by default, and the book's fax is reported as lost.
    const picojson::object second = synced();
    const auto& conflicts = second.at("conflicts").get<picojson::array>();
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].get<picojson::object>().at("lost").get<picojson::object>().at("100").get<std::string>(),
              "03-1111-2222");
    EXPECT_EQ(persons().at("Taro"), "03-1111-3333");
}

// A server without sync-collection is listed by ETags and read by multiget; a sync token the
// server no longer knows makes a full listing.
TEST_P(SyncFaultTest, ListingFallsBackWhenSyncCollectionIsMissingOrTheTokenExpired) {
    synctest::FaultProxy proxy(server_->port());
    defaultUrl_ = proxied(proxy);
    // 501 and 403 are answered to the first REPORT of each sync, to force the fallback listing.
    for (int status : {501, 403}) {
        SCOPED_TRACE(status);
        const std::string name = "s" + std::to_string(status) + ".vcf";
        ASSERT_EQ(server_->put(name, card("u" + std::to_string(status), "Card " + std::to_string(status), "03-1111-0000")), 201);
        add({"0=Book " + std::to_string(status), "100=03-2222-" + std::to_string(status)});
        // The fault fires once per setFault, so it is set again before each sync. Later REPORTs,
        // such as the multiget, pass through.
        proxy.setFault({1, status, -1, {}, "REPORT"});
        // Even without sync-collection, the new card reaches the book and the new entry reaches
        // the server.
        EXPECT_EQ(counts(synced()), "1 0 0 1 0 0");
        // The card is changed directly on the server. The fallback listing must notice it through
        // the changed ETag.
        ASSERT_EQ(server_->put(name, withFax(server_->get(name), "03-1111-9999"), server_->cards().at(name)) / 100, 2);
        proxy.setFault({1, status, -1, {}, "REPORT"});
        EXPECT_EQ(counts(synced()), "0 1 0 0 0 0");
        proxy.setFault({1, status, -1, {}, "REPORT"});
        // With no changes on either side, the fallback listing finds nothing to do.
        EXPECT_EQ(counts(synced()), "0 0 0 0 0 0");
        EXPECT_EQ(persons(), serverPersons());
    }
}

// The same two servers as the plain tests, named the same way.
INSTANTIATE_TEST_SUITE_P(Servers, SyncFaultTest, ::testing::Values(ServerKind::radicale, ServerKind::xandikos),
                         [](const auto& info) { return std::string(synctest::serverName(info.param)); });

}  // namespace
