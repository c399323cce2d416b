// Importing into a book that already holds entries: what stays, what is skipped, and the limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/parser_driver.h"
#include "support/model_helpers.h"
#include "support/temp_folder.h"

namespace {

// record builds a parsed person: name in field 0, fax in 6, mail in 8. Fields 7, 9, 11 and 13 are
// fixed to the same values book_merge_test gives for empty settings columns.
std::shared_ptr<PersonInfo> record(std::int32_t index, const std::wstring& name, const std::wstring& fax,
                                   const std::wstring& mail) {
    auto p = std::make_shared<PersonInfo>();
    p->index = index;
    p->setField(0, name);
    p->setField(6, fax);
    p->setField(7, L"g3");
    p->setField(8, mail);
    p->setField(9, L"off");
    p->setField(11, L"h323");
    p->setField(13, L"off");
    return p;
}

std::shared_ptr<GroupInfo> groupRecord(std::int32_t index, const std::wstring& name) {
    auto g = std::make_shared<GroupInfo>();
    g->index = index;
    g->setField(0, name);
    return g;
}

// Every id of the book's addresses with its owner's name, and every group's member ids.
struct Snapshot {
    std::vector<std::vector<std::wstring>> texts;
    std::vector<std::pair<std::wstring, std::vector<unsigned>>> groups;
    std::vector<unsigned> ids;
    bool operator==(const Snapshot&) const = default;
};

// Only the first persons and groups are taken, so entries a merge appends do not disturb comparing
// the held ones. Each person gives its texts for kPersonKeys and the ids of its 100 and 200
// addresses. Each group gives its name (1000) and its member ids.
Snapshot snapshot(const addressbook::Book& book, std::size_t persons, std::size_t groups) {
    Snapshot s;
    std::size_t n = 0;
    for (const addressbook::Person* p : book.persons()) {
        // The count is checked before increasing it, so persons = 2 reads entries 0 and 1 and
        // stops at the third.
        if (n++ == persons) break;
        s.texts.emplace_back();
        for (std::uint16_t key : kPersonKeys) s.texts.back().push_back(p->get(key));
        for (std::uint16_t key : {100, 200}) {
            if (auto address = p->address(key)) s.ids.push_back(address->id());
        }
    }
    n = 0;
    for (const addressbook::Group* g : book.groups()) {
        if (n++ == groups) break;
        s.groups.emplace_back(g->get(1000), std::vector<unsigned>{});
        for (const addressbook::Address* member : g->members()) s.groups.back().second.push_back(member->id());
    }
    return s;
}

class AddToBook : public testing::Test {
protected:
    // The book holds two destinations (Ann by fax, Ben by mail) and one group, Team, whose only
    // member is Ann's fax address.
    void SetUp() override {
        book = addressbook::createBook(true, false, folder.wpath("held.zab"));
        ann = addPerson(*book, {{0, L"Ann"}, {100, L"03-1234-5678"}});
        ben = addPerson(*book, {{0, L"Ben"}, {200, L"Ben@Example.com"}});
        team = addGroup(*book, L"Team");
        ASSERT_TRUE(ann && ben && team);
        // 100 serves here as both the address key and the membership kind.
        team->addMember(ann->address(100).get(), 100);
    }

    TempFolder folder;
    std::shared_ptr<addressbook::Book> book;
    addressbook::Person* ann = nullptr;
    addressbook::Person* ben = nullptr;
    addressbook::Group* team = nullptr;
};

TEST_F(AddToBook, HeldEntriesStayAndEqualRecordsAreSkipped) {
    const Snapshot before = snapshot(*book, 2, 1);
    auto parser = std::make_unique<Parser>();
    auto annAgain = record(2, L"Ann", L"0312345678", L"");      // same number, written without hyphens
    auto benAgain = record(3, L"Ben", L"", L"ben@example.COM");  // mail compared without case
    auto cy = record(4, L"Cy", L"0999", L"");
    auto annElsewhere = record(5, L"Ann", L"0111", L"");          // same name, other number: a new entry
    auto bad = record(6, L"", L"0222", L"");
    // Records are added in index order; the errors below name these indexes.
    for (const auto& p : {annAgain, benAgain, cy, annElsewhere, bad}) parser->addPerson(p);
    auto teamAgain = groupRecord(2, L"Team");
    auto club = groupRecord(4, L"Club");
    // The skipped Ann is linked into Club as well, to show her membership is not moved onto her
    // held entry.
    for (PersonInfo* member : {annAgain.get(), cy.get()}) {
        linkBoth(MembershipKind::fax, *member, *teamAgain);
        linkBoth(MembershipKind::fax, *member, *club);
    }
    parser->addGroup(teamAgain);
    parser->addGroup(club);

    ParserDriver driver(std::move(parser));
    const ImportErrors errors = driver.mergeInto(*book);
    // Duplicates (19) are annAgain and benAgain. The nameless record 6 has no usable entry (16).
    // Team again is a duplicate group (20), reported after the person errors.
    EXPECT_EQ(errors, (ImportErrors{{2, 19}, {3, 19}, {6, 16}, {2, 20}}));

    EXPECT_EQ(snapshot(*book, 2, 1), before);
    ASSERT_EQ(book->persons().count(), 4u);
    EXPECT_EQ(book->persons()[2]->get(0), L"Cy");
    EXPECT_EQ(book->persons()[3]->get(100), L"0111");
    ASSERT_EQ(book->groups().count(), 2u);
    const addressbook::Group* added = book->groups()[1];
    EXPECT_EQ(added->get(1000), L"Club");
    ASSERT_EQ(added->members().count(), 1u);  // the skipped Ann is not a member; her held entry is untouched
    EXPECT_EQ(added->members()[0], book->persons()[2]->address(100).get());

    // Saved and loaded again, the held ids are still the same.
    ASSERT_EQ(book->save(), 0);
    // The book is loaded afresh from disk, so the held ids are compared as stored, not as kept in
    // memory.
    auto reloaded = addressbook::createBook(true, false, folder.wpath("held.zab"));
    ASSERT_EQ(reloaded->load(), 0);
    EXPECT_EQ(snapshot(*reloaded, 2, 1), before);
}

TEST_F(AddToBook, LimitsCountWhatTheBookHolds) {
    auto parser = std::make_unique<Parser>();
    for (int i = 0; i < 3; ++i) parser->addPerson(record(10 + i, L"P" + std::to_wstring(i), L"01" + std::to_wstring(i), L""));
    parser->addGroup(groupRecord(20, L"G1"));
    parser->addGroup(groupRecord(21, L"G2"));
    // Only the first refused record of each kind is reported: P1 (index 11) with 17 and G2 (index
    // 21) with 18. P2 is refused too but not named.
    ParserDriver driver(std::move(parser));
    // The book holds 2 destinations and 1 group: with limits 3 and 2, one of each still fits.
    EXPECT_EQ(driver.mergeInto(*book, 3, 2), (ImportErrors{{11, 17}, {21, 18}}));
    EXPECT_EQ(book->persons().count(), 3u);
    EXPECT_EQ(book->groups().count(), 2u);
}

// The limits 2 and 1 equal what the book already holds, so the new person and group are both
// refused with 17 and 18 at index 7.
TEST_F(AddToBook, FullBookTakesNothing) {
    auto parser = std::make_unique<Parser>();
    parser->addPerson(record(7, L"Dee", L"0123", L""));
    parser->addGroup(groupRecord(7, L"New"));
    ParserDriver driver(std::move(parser));
    EXPECT_EQ(driver.mergeInto(*book, 2, 1), (ImportErrors{{7, 17}, {7, 18}}));
    EXPECT_EQ(book->persons().count(), 2u);
    EXPECT_EQ(book->groups().count(), 1u);
}

}  // namespace
