// Which destinations link, the sets they form and the reason each set gives.
#include "clean/duplicates.h"

#include <gtest/gtest.h>

#include "clean_fixture.h"

namespace {

using namespace clean_test;
using clean::DuplicateSet;
using clean::Link;

// The mail defaults to empty, so most cases give only a name and a fax.
struct Destination {
    Destination(std::wstring n, std::wstring f, std::wstring m = L"") : name(std::move(n)), fax(std::move(f)), mail(std::move(m)) {}
    std::wstring name;
    std::wstring fax;
    std::wstring mail;
};

struct LinkCase {
    const char* name;
    Destination a;
    Destination b;
    bool linked;
    Link why;
};

// Makes gtest print only the case name in failure messages instead of dumping every field.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class Linking : public testing::TestWithParam<LinkCase> {};

TEST_P(Linking, TwoDestinations) {
    const auto book = makeBook();
    const LinkCase& c = GetParam();
    add(*book, c.a.name, c.a.fax, c.a.mail);
    add(*book, c.b.name, c.b.fax, c.b.mail);
    // The two destinations get indices 0 and 1 in the order they were added.
    const auto sets = clean::findDuplicates(*book);
    if (!c.linked) {
        // When the pair is not linked, why is not checked.
        EXPECT_TRUE(sets.empty());
        return;
    }
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], (DuplicateSet{{0, 1}, c.why}));
}

// The lambda turns each case's name into the test name. Fax keys compare digits only, mail ignores
// case, and names ignore case, spaces (the ideographic space too), full width and the kinds of
// kana. When two keys link, the stronger of fax or mail names the link over name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Linking,
    testing::Values(
        LinkCase{"FaxByDigitsAlone", {L"Anna", L"03-1234-5678"}, {L"Bob", L"0312345678"}, true, Link::Fax},
        LinkCase{"FaxDigitsDiffer", {L"Anna", L"03-1234-5678"}, {L"Bob", L"03-1234-5679"}, false, Link::Fax},
        LinkCase{"FaxWithoutDigitsLinksNothing", {L"Anna", L"*#"}, {L"Bob", L"*#"}, false, Link::Fax},
        LinkCase{"MailWithoutRegardToCase", {L"Anna", L"", L"Anna@Example.COM"}, {L"Bob", L"", L"anna@example.com"}, true, Link::Mail},
        LinkCase{"MailDiffers", {L"Anna", L"", L"anna@example.com"}, {L"Bob", L"", L"anna@example.org"}, false, Link::Mail},
        LinkCase{"EmptyMailLinksNothing", {L"Anna", L"0311"}, {L"Bob", L"0322"}, false, Link::Mail},
        LinkCase{"NameCase", {L"Anna Becker", L"0311"}, {L"anna BECKER", L"0322"}, true, Link::Name},
        LinkCase{"NameSpaces", {L"Anna Becker", L"0311"}, {L"AnnaBecker\u3000", L"0322"}, true, Link::Name},
        LinkCase{"NameWidth", {L"\uFF21\uFF4E\uFF4E\uFF41", L"0311"}, {L"anna", L"0322"}, true, Link::Name},
        LinkCase{"NameKana", {L"\u30B5\u30C8\u30A6 \u30BF\u30ED\u30A6", L"0311"}, {L"\u3055\u3068\u3046\u305F\u308D\u3046", L"0322"}, true, Link::Name},
        LinkCase{"NameHalfWidthKana", {L"\uFF7B\uFF84\uFF73", L"0311"}, {L"\u3055\u3068\u3046", L"0322"}, true, Link::Name},
        LinkCase{"NamesDiffer", {L"Anna Becker", L"0311"}, {L"Anne Becker", L"0322"}, false, Link::Name},
        LinkCase{"FaxOutranksName", {L"Anna", L"0311"}, {L"anna", L"03-11"}, true, Link::Fax},
        LinkCase{"MailOutranksName", {L"Anna", L"", L"a@example.com"}, {L"ANNA", L"", L"A@example.com"}, true, Link::Mail}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets are connected groups: 1-3 by name, 3-5 by fax and 5-1 by mail give {1,3,5}, named Fax as
// its strongest link; 2-4 by mail and 4-7 by name give {2,4,7}, named Mail. Sets come in order of
// their lowest index, and 0 and 6 form no set.
TEST(Duplicates, SetsAreConnectedGroupsInOrderOfTheirFirstDestination) {
    const auto book = makeBook();
    add(*book, L"Carl", L"0399");                            // 0: alone
    add(*book, L"Anna Becker", L"", L"anna@example.com");    // 1
    add(*book, L"Bob", L"", L"bob@example.com");             // 2
    add(*book, L"anna becker", L"0311");                     // 3: name with 1
    add(*book, L"Robert", L"", L"BOB@example.com");          // 4: mail with 2
    add(*book, L"Becker", L"03-11", L"ANNA@example.com");    // 5: fax with 3, mail with 1
    add(*book, L"Dora", L"0388");                            // 6: alone
    add(*book, L"Robert", L"0377");                          // 7: name with 4
    const auto sets = clean::findDuplicates(*book);
    const std::vector<DuplicateSet> expected = {{{1, 3, 5}, Link::Fax}, {{2, 4, 7}, Link::Mail}};
    EXPECT_EQ(sets, expected);
}

TEST(Duplicates, AChainLinksItsEndsAndTheStrongestLinkNamesTheSet) {
    // 0-1 by name, 1-2 by name, 2-3 by mail: one set, named by its mail link wherever it lies.
    const auto book = makeBook();
    add(*book, L"Anna", L"0311");
    add(*book, L"ANNA", L"", L"x@example.com");
    add(*book, L"anna", L"0322", L"y@example.com");
    add(*book, L"Someone", L"", L"Y@EXAMPLE.COM");
    // Indices in a set are listed in ascending book order, whatever order the links join them in.
    const auto sets = clean::findDuplicates(*book);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], (DuplicateSet{{0, 1, 2, 3}, Link::Mail}));
}

TEST(Duplicates, EmptyBookAndNoDuplicates) {
    const auto book = makeBook();
    EXPECT_TRUE(clean::findDuplicates(*book).empty());
    add(*book, L"Anna", L"0311");
    add(*book, L"Bob", L"0322");
    EXPECT_TRUE(clean::findDuplicates(*book).empty());
}

TEST(Duplicates, ManyDestinationsOnOneKeyFormOneSet) {
    // Every destination shares one fax number: one set, found without comparing pairs.
    const auto book = makeBook();
    for (int i = 0; i < 2000; ++i) add(*book, L"Name " + std::to_wstring(i), L"03-1234-5678");
    const auto sets = clean::findDuplicates(*book);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].persons.size(), 2000u);
    // Indices run from 0 to 1999 in book order, so the set's persons are sorted ascending.
    EXPECT_EQ(sets[0].persons.front(), 0u);
    EXPECT_EQ(sets[0].persons.back(), 1999u);
    EXPECT_EQ(sets[0].why, Link::Fax);
}

TEST(DuplicateKeys, EmptyWhereNothingLinks) {
    // Only digits survive: "+81 (3) 1234-5678" becomes 81312345678, and full-width digits turn
    // into ASCII ones.
    EXPECT_EQ(clean::faxKey(L"+81 (3) 1234-5678"), L"81312345678");
    EXPECT_EQ(clean::faxKey(L"\uFF10\uFF13-12"), L"0312");
    EXPECT_EQ(clean::faxKey(L"*#T"), L"");
    EXPECT_EQ(clean::mailKey(L""), L"");
    // A name made only of spaces gives an empty key, and an empty key links nothing.
    EXPECT_EQ(clean::nameKey(L" \u3000 "), L"");
    // These are the lowercase words zabtool prints in its "why" field.
    EXPECT_STREQ(clean::linkName(Link::Fax), "fax");
    EXPECT_STREQ(clean::linkName(Link::Mail), "mail");
    EXPECT_STREQ(clean::linkName(Link::Name), "name");
}

}  // namespace
