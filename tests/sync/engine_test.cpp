// The sync engine on plain data: pairing, the three-way comparison, conflicts, skipped cards and
// groups, with the model's own rules deciding what the book can take.
#include <gtest/gtest.h>

#include <algorithm>

#include "addressbook/create_book.h"
#include "sync/book_side.h"
#include "sync/card_data.h"
#include "sync/engine.h"

namespace {

using zsync::BookOp;
using zsync::Fields;
using zsync::Kind;
using zsync::ServerOp;

Fields person(const std::wstring& name, const std::wstring& fax, const std::wstring& mail = L"") {
    return {{0, name}, {1, L""}, {2, L""}, {3, L""}, {4, L""}, {5, L""}, {101, L"g3"}, {201, L"off"}, {301, L"h323"},
            {401, L"off"}, {100, fax}, {200, mail}, {300, L""}, {400, L""}};
}

std::string card(const std::string& uid, const std::string& name, const std::string& fax, const std::string& mail = "",
                 const std::string& extra = "") {
    std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:" + uid + "\r\nFN:" + name + "\r\n";
    if (!fax.empty()) text += "TEL;VALUE=uri;TYPE=fax:tel:" + fax + "\r\n";
    if (!mail.empty()) text += "EMAIL:" + mail + "\r\n";
    return text + extra + "END:VCARD\r\n";
}

std::string groupCard(const std::string& uid, const std::string& name, const std::vector<std::string>& members) {
    std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nUID:urn:uuid:" + uid + "\r\nFN:" + name + "\r\n";
    for (const std::string& m : members) text += "MEMBER:urn:uuid:" + m + "\r\n";
    return text + "END:VCARD\r\n";
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : book_(addressbook::createBook(true, true, L"/nonexistent/engine.zab")) {
        options_.reading.faxStyle = defaultFaxNumberStyle(false);
        options_.check = [this](Kind kind, const Fields& fields) {
            return zsync::checkEntry(*book_, false, kind, fields);
        };
        options_.newUid = [this] { return L"new-" + std::to_wstring(++uids_); };
        options_.collectionPath = "/book/";
    }

    zsync::Plan plan(const zsync::BookSide& book, const std::vector<zsync::ServerCard>& server,
                     const zsync::State& state = {}) {
        return zsync::planSync(book, server, state, options_);
    }

    // A state in which the book's person at each index agreed with card uid<index>.
    static zsync::State agreedState(const std::vector<Fields>& agreed) {
        zsync::State state;
        state.collection = "http://server/book/";
        for (std::size_t i = 0; i < agreed.size(); ++i) {
            zsync::Link link;
            link.kind = Kind::person;
            link.href = "/book/u" + std::to_string(i) + ".vcf";
            link.etag = "\"e" + std::to_string(i) + "\"";
            link.uid = L"u" + std::to_wstring(i);
            link.agreed = agreed[i];
            link.addressIds = {static_cast<std::uint16_t>(100 + i)};
            state.links.push_back(link);
        }
        return state;
    }

    std::shared_ptr<addressbook::Book> book_;
    zsync::EngineOptions options_;
    int uids_ = 0;
};

TEST_F(EngineTest, FirstSyncPairsByNameAndFaxDigitsOrMailAndDuplicatesNothing) {
    struct Case {
        const char* what;
        Fields book;
        std::string card;
        bool paired;
        bool conflict;
    };
    const Case cases[] = {
        {"equal", person(L"Taro", L"0312345678"), card("a", "Taro", "0312345678"), true, false},
        {"fax written differently", person(L"Taro", L"03-1234-5678"), card("a", "Taro", "0312345678"), true, true},
        {"mail in another case", person(L"Taro", L"", L"Taro@Example.com"), card("a", "Taro", "", "taro@example.com"), true, true},
        {"same fax, other name", person(L"Jiro", L"0312345678"), card("a", "Taro", "0312345678"), false, false},
        {"same name, other fax", person(L"Taro", L"0312345679"), card("a", "Taro", "0312345678"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zsync::BookSide book;
        book.persons.push_back({c.book, {1}});
        const zsync::Plan p = plan(book, {{"/book/a.vcf", "\"1\"", c.card}});
        EXPECT_EQ(p.counts.addedToBook, c.paired ? 0 : 1);
        EXPECT_EQ(p.counts.addedToServer, c.paired ? 0 : 1);
        EXPECT_EQ(p.conflicts.size(), c.conflict ? 1u : 0u);
        EXPECT_EQ(p.next.links.size(), c.paired ? 1u : 2u);
        ASSERT_EQ(p.personLinks.size(), 1u);
        EXPECT_NE(p.personLinks[0], zsync::kNone);
    }
}

// Each row: the book's value and the server's against what both agreed on (A).
TEST_F(EngineTest, ThreeWayComparisonCarriesEachChangeOverAndTheChangeWinsOverADelete) {
    const Fields a = person(L"Taro", L"0311111111");
    const Fields b = person(L"Taro", L"0322222222");
    const Fields c = person(L"Taro", L"0333333333");
    enum Side { agreedValue, changed, deleted };
    struct Case {
        const char* what;
        Side book;
        Side server;
        bool preferBook;
        zsync::Counts expected;
        std::size_t conflicts;
        std::wstring nextFax;  // empty: no link left
    };
    const Case cases[] = {
        {"unchanged", agreedValue, agreedValue, false, {}, 0, L"0311111111"},
        {"book changed", changed, agreedValue, false, {0, 0, 0, 0, 1, 0}, 0, L"0322222222"},
        {"server changed", agreedValue, changed, false, {0, 1, 0, 0, 0, 0}, 0, L"0333333333"},
        {"deleted in book", deleted, agreedValue, false, {0, 0, 0, 0, 0, 1}, 0, L""},
        {"deleted on server", agreedValue, deleted, false, {0, 0, 1, 0, 0, 0}, 0, L""},
        {"deleted in book, changed on server", deleted, changed, false, {1, 0, 0, 0, 0, 0}, 0, L"0333333333"},
        {"changed in book, deleted on server", changed, deleted, false, {0, 0, 0, 1, 0, 0}, 0, L"0322222222"},
        {"both changed, server preferred", changed, changed, false, {0, 1, 0, 0, 0, 0}, 1, L"0333333333"},
        {"both changed, book preferred", changed, changed, true, {0, 0, 0, 0, 1, 0}, 1, L"0322222222"},
        {"deleted on both", deleted, deleted, false, {}, 0, L""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        options_.preferBook = row.preferBook;
        zsync::BookSide book;
        if (row.book != deleted) book.persons.push_back({row.book == changed ? b : a, {100}});
        std::vector<zsync::ServerCard> server;
        if (row.server == agreedValue) server.push_back({"/book/u0.vcf", "\"e0\"", std::nullopt});
        if (row.server == changed) server.push_back({"/book/u0.vcf", "\"e9\"", card("u0", "Taro", "0333333333")});
        const zsync::Plan p = plan(book, server, agreedState({a}));
        const zsync::Counts& n = p.counts;
        EXPECT_EQ(n.addedToBook, row.expected.addedToBook);
        EXPECT_EQ(n.updatedInBook, row.expected.updatedInBook);
        EXPECT_EQ(n.deletedFromBook, row.expected.deletedFromBook);
        EXPECT_EQ(n.addedToServer, row.expected.addedToServer);
        EXPECT_EQ(n.updatedOnServer, row.expected.updatedOnServer);
        EXPECT_EQ(n.deletedFromServer, row.expected.deletedFromServer);
        ASSERT_EQ(p.conflicts.size(), row.conflicts);
        if (row.conflicts) {
            EXPECT_EQ(p.conflicts[0].name, L"Taro");
            EXPECT_EQ(p.conflicts[0].keptServer, !row.preferBook);
            const Fields lost = {{100, row.preferBook ? L"0333333333" : L"0322222222"}};
            EXPECT_EQ(p.conflicts[0].lost, lost);
        }
        if (row.nextFax.empty()) {
            EXPECT_TRUE(p.next.links.empty());
        } else {
            ASSERT_EQ(p.next.links.size(), 1u);
            EXPECT_EQ(p.next.links[0].agreed.at(100), row.nextFax);
            EXPECT_EQ(p.next.links[0].uid, L"u0");
        }
    }
}

TEST_F(EngineTest, BothChangedTheSameWayIsNoConflict) {
    const Fields a = person(L"Taro", L"0311111111");
    zsync::BookSide book;
    book.persons.push_back({person(L"Taro", L"0333333333"), {100}});
    const zsync::Plan p = plan(book, {{"/book/u0.vcf", "\"e9\"", card("u0", "Taro", "0333333333")}}, agreedState({a}));
    EXPECT_TRUE(p.nothingToDo());
    EXPECT_TRUE(p.conflicts.empty());
    ASSERT_EQ(p.next.links.size(), 1u);
    EXPECT_EQ(p.next.links[0].etag, "\"e9\"");
}

TEST_F(EngineTest, AnEntryIsFoundByItsAddressIdsAfterItsNameChanged) {
    const Fields a = person(L"Taro", L"0311111111");
    zsync::BookSide book;
    book.persons.push_back({person(L"Taro Yamada", L"0311111111"), {100}});
    const zsync::Plan p = plan(book, {{"/book/u0.vcf", "\"e0\"", std::nullopt}}, agreedState({a}));
    ASSERT_EQ(p.serverOps.size(), 1u);
    EXPECT_EQ(p.serverOps[0].type, ServerOp::update);
    EXPECT_EQ(p.serverOps[0].href, "/book/u0.vcf");
    EXPECT_EQ(p.serverOps[0].etag, "\"e0\"");
    EXPECT_FALSE(p.serverOps[0].text);  // fetched before the upload
    EXPECT_EQ(p.serverOps[0].after.person[0], L"Taro Yamada");
    EXPECT_EQ(p.serverOps[0].before.person[0], L"Taro");
}

TEST_F(EngineTest, AControlCharacterInACardsFieldIsRefusedWithThatFieldsCode) {
    struct Case {
        Kind kind;
        Fields fields;
        int code;
    };
    const Case cases[] = {
        {Kind::person, {{0, std::wstring(L"Nul\0Name", 8)}, {100, L"0311111111"}}, 0},
        {Kind::person, {{0, L"Tab"}, {2, L"Co\tLtd"}, {100, L"0311111111"}}, 2},
        {Kind::person, {{0, L"Line"}, {200, L"a@example.com\r\n"}}, 8},
        {Kind::group, {{1000, L"Team\x7f"}}, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zsync::checkEntry(*book_, false, c.kind, c.fields), c.code) << c.code;
    }
}

TEST_F(EngineTest, CardsTheBookCannotTakeAreSkippedWithTheImportersCodeAndNeverDeleted) {
    options_.maxPersons = 2;
    zsync::BookSide book;
    book.persons.push_back({person(L"Held", L"0311111111"), {1}});
    const std::vector<zsync::ServerCard> server = {
        {"/book/nofax.vcf", "\"1\"", card("n", "No Number", "")},
        {"/book/badline.vcf", "\"2\"", card("b", "Bad", "0344444444", "", "X-ZAB-LINE-TYPE:bogus\r\n")},
        {"/book/ok.vcf", "\"3\"", card("o", "Fine", "0322222222")},
        {"/book/full.vcf", "\"4\"", card("f", "One Too Many", "0333333333")},
    };
    const zsync::Plan p = plan(book, server);
    ASSERT_EQ(p.skipped.size(), 3u);
    EXPECT_EQ(p.skipped[0].href, "/book/nofax.vcf");
    EXPECT_EQ(p.skipped[0].code, 16);
    EXPECT_EQ(p.skipped[1].href, "/book/badline.vcf");
    EXPECT_EQ(p.skipped[1].code, 7);
    EXPECT_EQ(p.skipped[2].href, "/book/full.vcf");
    EXPECT_EQ(p.skipped[2].code, 17);
    EXPECT_EQ(p.counts.addedToBook, 1);
    EXPECT_EQ(p.next.skipped.size(), 3u);

    // Next time, unchanged and unfetched, they are reported again and still left alone, even
    // though the book holds nothing like them.
    zsync::State state = p.next;
    const zsync::Plan again = plan({}, {{"/book/nofax.vcf", "\"1\"", std::nullopt}}, state);
    ASSERT_EQ(again.skipped.size(), 1u);
    EXPECT_EQ(again.skipped[0].code, 16);
    EXPECT_TRUE(again.serverOps.empty());
}

TEST_F(EngineTest, GroupsTravelAsGroupCardsNamingTheirMembersByUid) {
    // Server to book: a group card whose members are one known card and one the book never saw.
    const std::vector<zsync::ServerCard> server = {
        {"/book/p.vcf", "\"1\"", card("p1", "Taro", "0311111111")},
        {"/book/m.vcf", "\"2\"", card("p2", "Hana", "", "hana@example.com")},
        {"/book/g.vcf", "\"3\"", groupCard("g1", "Sales", {"p1", "P2", "somebody-else"})},
    };
    const zsync::Plan p = plan({}, server);
    ASSERT_EQ(p.bookOps.size(), 3u);
    const BookOp& group = p.bookOps[2];
    EXPECT_EQ(group.kind, Kind::group);
    EXPECT_EQ(group.fields.at(1000), L"Sales");
    const std::vector<zsync::Member> expected = {{L"p1", "fax"}, {L"p2", "mail"}};
    EXPECT_EQ(group.members, expected);

    // Book to server: the group's card names the members' UIDs; a mail member says how it joins
    // only where a reader would not take that anyway.
    zsync::BookSide book;
    book.persons.push_back({person(L"Taro", L"0311111111"), {1}});
    book.persons.push_back({person(L"Hana", L"0322222222", L"hana@example.com"), {2, 3}});
    book.groups.push_back({{{1000, L"Sales"}, {1001, L""}}, {{0, "fax"}, {1, "mail"}}});
    const zsync::Plan up = plan(book, {});
    ASSERT_EQ(up.serverOps.size(), 3u);
    const ServerOp& created = up.serverOps[2];
    EXPECT_EQ(created.kind, Kind::group);
    EXPECT_TRUE(created.after.group);
    ASSERT_EQ(created.after.members.size(), 2u);
    EXPECT_EQ(created.after.members[0], std::make_pair(std::wstring(L"new-1"), std::string()));
    EXPECT_EQ(created.after.members[1], std::make_pair(std::wstring(L"new-2"), std::string("mail")));
}

TEST_F(EngineTest, JapaneseCardsKeepTheirTextAndReading) {
    auto book = addressbook::createBook(false, false, L"/nonexistent/jp.zab");
    options_.reading.japanese = true;
    options_.reading.faxStyle = defaultFaxNumberStyle(true);
    options_.check = [&book](Kind kind, const Fields& fields) { return zsync::checkEntry(*book, true, kind, fields); };
    const std::string text = card("j1", "山田 太郎", "0312345678", "",
                                  "X-PHONETIC-LAST-NAME:やまだ\r\nORG:営業部\r\nX-ZAB-HONORIFIC:様\r\n");
    const zsync::Plan p = plan({}, {{"/book/j1.vcf", "\"1\"", text}});
    ASSERT_TRUE(p.skipped.empty()) << p.skipped[0].code;
    ASSERT_EQ(p.bookOps.size(), 1u);
    EXPECT_EQ(p.bookOps[0].fields.at(0), L"山田 太郎");
    EXPECT_EQ(p.bookOps[0].fields.at(1), L"やまだ");
    EXPECT_EQ(p.bookOps[0].fields.at(2), L"営業部");
    EXPECT_EQ(p.bookOps[0].fields.at(5), L"様");
}

TEST_F(EngineTest, HrefsCompareWhateverFormTheServerWritesThemIn) {
    EXPECT_EQ(zsync::hrefKey("http://host:5232/a%40b/c.vcf"), "/a@b/c.vcf");
    EXPECT_EQ(zsync::hrefKey("/a@b/c.vcf"), "/a@b/c.vcf");
    EXPECT_EQ(zsync::hrefKey("/bad%zz%4"), "/bad%zz%4");
}

}  // namespace
