/*
 * Tests the Regex wrapper, the cached patterns behind the field checks, and the FaxOptions parser.
 * A Regex must match the whole text. matchGroups fills a vector with the whole match followed by
 * each group, and empties it on failure. A pattern that fails to compile never matches and is
 * never counted. Compilation waits for the first match and happens once per object, even when
 * threads race, as the process-wide Regex::compileCount shows. The FaxOptions tests cover parse,
 * the order and values it fills, and orderRulesHold.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "addressbook/field_checks.h"
#include "addressbook/field_fax_options.h"
#include "addressbook/field_regex.h"
#include "addressbook/property.h"

namespace {

using namespace addressbook;

TEST(Regex, MatchesTheWholeTextOnly) {
    // matches anchors at both ends even without ^ and $, so an extra trailing character, a leading
    // one or a trailing newline each fail.
    const Regex abc(L"abc");
    EXPECT_TRUE(abc.matches(L"abc"));
    EXPECT_FALSE(abc.matches(L"abcd"));
    EXPECT_FALSE(abc.matches(L"xabc"));
    EXPECT_FALSE(abc.matches(L"abc\n"));
}

TEST(Regex, MatchGroupsListsEveryGroupAndClearsOnFailure) {
    const Regex pattern(L"^(a)?(b+)$");
    // The stale entry shows that matchGroups replaces the vector rather than appending. For "bb",
    // entry 0 is the whole match, entry 1 is the unmatched optional (a) as an empty string, and
    // entry 2 is (b+).
    std::vector<std::wstring> groups = {L"stale"};
    ASSERT_TRUE(pattern.matchGroups(L"bb", groups));
    EXPECT_EQ(groups, (std::vector<std::wstring>{L"bb", L"", L"bb"}));
    // "abc" fails at the $ after b+, so the call returns false and leaves groups empty instead of
    // keeping the previous three entries.
    EXPECT_FALSE(pattern.matchGroups(L"abc", groups));
    EXPECT_TRUE(groups.empty());
}

TEST(Regex, BrokenPatternNeverMatchesAndStaysUncompiled) {
    const std::size_t before = Regex::compileCount();
    // The group and the character class are never closed, so the pattern cannot compile; the
    // object still exists and answers false.
    const Regex broken(L"([a-");
    std::vector<std::wstring> groups = {L"stale"};
    // Not even text made of the pattern's own characters matches, because nothing was compiled.
    EXPECT_FALSE(broken.matches(L"(["));
    EXPECT_FALSE(broken.matchGroups(L"([a-", groups));
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(broken.isCompiled());
    // A failed compile does not raise the counter, so compileCount counts only successful
    // compilations.
    EXPECT_EQ(Regex::compileCount(), before);
}

TEST(Regex, CompiledOnceEvenWhenThreadsRace) {
    const Regex digits(L"^[0-9]+$");
    // Construction alone does not compile; the first match does.
    EXPECT_FALSE(digits.isCompiled());
    const std::size_t before = Regex::compileCount();
    std::atomic<int> matched{0};
    std::vector<std::thread> threads;
    // Eight threads make their first match at the same time. Each must still see a match, and
    // exactly one compilation may happen between them.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { matched += digits.matches(L"123") ? 1 : 0; });
    for (auto& t : threads) t.join();
    EXPECT_EQ(matched.load(), 8);
    EXPECT_TRUE(digits.isCompiled());
    EXPECT_EQ(Regex::compileCount(), before + 1);
}

// Runs inputs that reach every pattern of the checks.
void exerciseEveryCheck() {
    // Keys 2, 101 and 301 are defined with null checks and given values, so checks that read other
    // keys of the table they are handed see something there.
    auto rule = Property::Rule::create()->define(2, nullptr)->define(101, nullptr)->define(301, nullptr);
    auto table = rule->newProperty();
    table->store(2, L"ACME");
    table->store(101, L"ig3");
    table->store(301, L"sip");
    const std::pair<int, std::wstring> inputs[] = {
        {0, L"Taro"},           {1, L"\u305f\u308d\u3046"}, {3, L"acme"},          {100, L"0312P1W2S3I4U5/6"},
        {200, L"a.b@c.d"},      {200, L"a@[1.2.3.4]"},      {300, L"[::1]^P1"},    {300, L"::ffff:1.2.3.4"},
        {400, L"50000"},        {5, L"\u69D8"},
    };
    // ruleFor returns a check called with the text and the table. Its verdict is ignored here
    // because only the number of compiled patterns matters.
    for (const auto& [ruleNumber, text] : inputs) ruleFor(ruleNumber, false, false)(text, table.get());
}

TEST(Regex, EachCheckPatternIsCompiledOncePerProcess) {
    // The first pass compiles whatever patterns these inputs reach. The three later passes must
    // compile nothing more, so each check pattern is shared for the whole process, not rebuilt per
    // call.
    exerciseEveryCheck();
    const std::size_t afterFirstUse = Regex::compileCount();
    for (int i = 0; i < 3; ++i) exerciseEveryCheck();
    EXPECT_EQ(Regex::compileCount(), afterFirstUse);
}

TEST(FaxOptions, ParsesLettersInEitherCaseInOrder) {
    FaxOptions options;
    // Letters count in either case, and order records them as met. "p12 3w#4u5-6/7" gives P "12
    // 3", W "#4", U "5-6" and Slash "7", with the space, # and - kept inside the values.
    ASSERT_TRUE(options.parse(L"p12 3w#4u5-6/7"));
    EXPECT_EQ(options.order, (std::vector<int>{FaxOptions::P, FaxOptions::W, FaxOptions::U, FaxOptions::Slash}));
    EXPECT_EQ(options.values.at(FaxOptions::P), L"12 3");
    EXPECT_EQ(options.values.at(FaxOptions::W), L"#4");
    EXPECT_EQ(options.values.at(FaxOptions::U), L"5-6");
    EXPECT_EQ(options.values.at(FaxOptions::Slash), L"7");
    EXPECT_TRUE(options.orderRulesHold());
    // An empty string parses successfully and resets order to empty.
    EXPECT_TRUE(options.parse(L""));
    EXPECT_TRUE(options.order.empty());
}

TEST(FaxOptions, FailureLeavesNothingBehind) {
    // Refused inputs: a letter with no value, a letter repeated in either case, an unknown letter
    // (at the start or after a value), a "-" inside an S or Slash value, and a P value of 21
    // digits, which is longer than the parser accepts.
    const std::wstring refused[] = {L"P", L"P1P2", L"P1p2", L"X1", L"P1x", L"S1-2", L"/1-2", L"P" + std::wstring(21, L'1')};
    for (const auto& part : refused) {
        FaxOptions options;
        // This earlier successful parse fills values and order, so the check below proves that a
        // failed parse also clears old results.
        options.parse(L"P1");  // something to be emptied
        EXPECT_FALSE(options.parse(part)) << part;
        EXPECT_TRUE(options.values.empty() && options.order.empty()) << part;
    }
}

TEST(FaxOptions, OrderRules) {
    const std::pair<std::wstring, bool> cases[] = {
        {L"P1W2", true}, {L"W2P1", false}, {L"W2", false}, {L"S1I2", true}, {L"I2S1", false}, {L"I2", false},
        {L"S1P1I2W2", true},
    };
    for (const auto& [part, holds] : cases) {
        FaxOptions options;
        ASSERT_TRUE(options.parse(part)) << part;
        EXPECT_EQ(options.orderRulesHold(), holds) << part;
    }
}

}  // namespace
