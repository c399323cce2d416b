/*
 * Tests Property tables and the Property::Rule they share. A rule maps each key to a check and an
 * optional default, and creates tables with newProperty. For keys marked unique, the rule counts
 * how many of its tables hold each value. set runs the check and the uniqueness count before
 * storing; store skips the check but not uniqueness. copyValuesFrom, table destruction and
 * clearUnique move or drop those counts. orderd_map is tested as a container that keeps every add
 * in order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "addressbook/field_checks.h"
#include "addressbook/orderd_map.h"
#include "addressbook/property.h"

namespace {

using namespace addressbook;
using Keys = std::vector<Property::Key>;

// The destination rule as a book builds it.
std::shared_ptr<Property::Rule> personRule(bool nonJapanese, bool international = false) {
    // The lambda captures the flags by reference, which is sound only because it is used before
    // this function returns.
    auto check = [&](int number) { return ruleFor(number, nonJapanese, international); };
    // The third argument of define is a default that newProperty writes into each new table.
    auto rule = Property::Rule::create()
                    ->define(0, check(0))
                    ->define(2, check(2))
                    ->define(4, check(4))
                    ->define(101, check(101), L"g3")
                    ->define(201, check(201), L"off")
                    ->define(301, check(301), L"h323")
                    ->define(401, check(401), L"off");
    // Keys 1, 3 and 5 are defined only when nonJapanese is false, so tables of a non-Japanese rule
    // answer UnknownKey for them.
    if (!nonJapanese) rule->define(1, check(1))->define(3, check(3))->define(5, check(5));
    return rule;
}

std::shared_ptr<Property::Rule> groupRule() {
    auto rule = Property::Rule::create()->define(1000, ruleFor(1000, false, false))->define(1001, ruleFor(1001, false, false));
    // Only key 1000 is marked, so the rule counts its values across all tables, while values of
    // key 1001 may repeat freely.
    rule->markUnique(1000);
    return rule;
}

// A global counter that the test resets before use. countingCheck raises it on every call, which
// shows when set skips the check.
int checkRuns = 0;
Verdict countingCheck(const std::wstring&, const Property*) {
    ++checkRuns;
    return verdict::Ok;
}

TEST(Property, NewDestinationHoldsTheDefaultsOnly) {
    auto table = personRule(false)->newProperty();
    // Only keys with defaults are present. Key 0 has none, so get returns an empty string for it
    // while contains is false.
    EXPECT_EQ(table->keys(), (Keys{101, 201, 301, 401}));
    EXPECT_EQ(table->get(101), L"g3");
    EXPECT_EQ(table->get(201), L"off");
    EXPECT_EQ(table->get(301), L"h323");
    EXPECT_EQ(table->get(401), L"off");
    EXPECT_EQ(table->get(0), L"");
    EXPECT_FALSE(table->contains(0));
}

TEST(Property, SetChecksThenStores) {
    auto table = personRule(false)->newProperty();
    // An empty value for a required key returns Required and stores nothing.
    EXPECT_EQ(table->set(0, L""), verdict::Required);
    EXPECT_FALSE(table->contains(0));
    EXPECT_EQ(table->set(0, L"Taro"), verdict::Ok);
    // A 65-character name is Invalid, and the stored value is left as it was; a refused set never
    // overwrites.
    EXPECT_EQ(table->set(0, std::wstring(65, L'a')), verdict::Invalid);
    EXPECT_EQ(table->get(0), L"Taro");
    EXPECT_EQ(table->set(0, L""), verdict::Required);
    EXPECT_EQ(table->get(0), L"Taro");
    // A value outside what key 101 accepts is Invalid, so the default stays.
    EXPECT_EQ(table->set(101, L"g9"), verdict::Invalid);
    EXPECT_EQ(table->get(101), L"g3");
    EXPECT_EQ(table->set(77, L"x"), verdict::UnknownKey);
    // Key 0 comes first in keys, ahead of the defaults, even though it was stored after them.
    EXPECT_EQ(table->keys(), (Keys{0, 101, 201, 301, 401}));
}

TEST(Property, UnchangedValueSkipsTheCheckButEmptyDoesNot) {
    auto table = Property::Rule::create()->define(7, &countingCheck)->newProperty();
    checkRuns = 0;
    // Setting the same value again returns Ok without running the check, so the count stays at 1.
    EXPECT_EQ(table->set(7, L"same"), verdict::Ok);
    EXPECT_EQ(table->set(7, L"same"), verdict::Ok);
    EXPECT_EQ(checkRuns, 1);
    EXPECT_EQ(table->set(7, L"other"), verdict::Ok);
    // An empty value is always checked, even when the stored value is already empty. "other" and
    // both empty sets each run the check: 1 + 1 + 1 + 1 = 4.
    EXPECT_EQ(table->set(7, L""), verdict::Ok);
    EXPECT_EQ(table->set(7, L""), verdict::Ok);
    EXPECT_EQ(checkRuns, 4);
    EXPECT_TRUE(table->contains(7));  // present with an empty value
}

TEST(Property, CompanyReadingNeedsCompany) {
    auto table = personRule(false)->newProperty();
    // The value for key 3 is NotAllowed while key 2 is empty, and accepted once key 2 holds a
    // value, so the check for key 3 reads the table it is given.
    EXPECT_EQ(table->set(3, L"acme"), verdict::NotAllowed);
    EXPECT_EQ(table->set(2, L"ACME"), verdict::Ok);
    EXPECT_EQ(table->set(3, L"acme"), verdict::Ok);
}

TEST(Property, NonJapaneseBooksHaveNoReadingsOrHonorific) {
    auto table = personRule(true)->newProperty();
    for (Property::Key key : {1, 3, 5}) EXPECT_EQ(table->set(key, L"x"), verdict::UnknownKey) << key;
    // The person rule does not define key 1001 at all.
    EXPECT_EQ(table->set(1001, L"x"), verdict::UnknownKey);
}

TEST(PropertyRule, DefineChainsAndReplacesNullChecks) {
    auto rule = Property::Rule::create();
    // define returns the rule itself, so calls chain. A null check becomes one that accepts any
    // value, as validate on key 1 shows.
    EXPECT_EQ(rule->define(1, nullptr, L"")->define(2, nullptr, L"two"), rule);
    EXPECT_EQ(rule->definedKeys(), (Keys{1, 2}));
    EXPECT_EQ(rule->validate(1, L"anything", nullptr), verdict::Ok);
    EXPECT_EQ(rule->validate(3, L"anything", nullptr), verdict::UnknownKey);
    // A default that is an empty string is not written into new tables, so only key 2 appears.
    EXPECT_EQ(rule->newProperty()->keys(), (Keys{2}));  // empty defaults are not recorded
}

TEST(PropertyRule, ValidateAllRunsEveryDefinedKey) {
    auto rule = personRule(false);
    // validateAll returns false for a null table. Given a table, it runs the check of each defined
    // key and fails if any check fails.
    EXPECT_FALSE(rule->validateAll(nullptr));
    auto table = rule->newProperty();
    EXPECT_FALSE(rule->validateAll(table));  // the name is required
    ASSERT_EQ(table->set(0, L"Taro"), verdict::Ok);
    EXPECT_TRUE(rule->validateAll(table));
    // store writes without checking, so a table can hold a value that validateAll later rejects.
    ASSERT_EQ(table->store(101, L"bogus"), verdict::Ok);  // store skips the check
    EXPECT_FALSE(rule->validateAll(table));
}

TEST(PropertyRule, NullRuleIsRefused) {
    // The constructor throws std::invalid_argument with exactly this message when the rule is
    // null.
    try {
        Property table(nullptr);
        FAIL() << "a table without a rule was made";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid Argument : rule is NULL.");
    }
}

TEST(Uniqueness, GroupNamesStayApart) {
    auto rule = groupRule();
    auto first = rule->newProperty();
    auto second = rule->newProperty();
    ASSERT_EQ(first->set(1000, L"Sales"), verdict::Ok);
    // A value that another table holds under a unique key gives Duplicate and is not stored; store
    // refuses it the same way.
    EXPECT_EQ(second->set(1000, L"Sales"), verdict::Duplicate);
    EXPECT_FALSE(second->contains(1000));
    EXPECT_EQ(second->store(1000, L"Sales"), verdict::Duplicate);
    // Setting again the value this table already holds returns Ok, and the count stays at one.
    EXPECT_EQ(first->set(1000, L"Sales"), verdict::Ok);  // its own value never conflicts
    EXPECT_EQ(first->set(1001, L"sales"), verdict::Ok);
    EXPECT_EQ(second->set(1001, L"sales"), verdict::Ok);  // readings are not unique
    EXPECT_EQ(rule->uniqueCount(1000, L"Sales"), 1u);
}

TEST(Uniqueness, CommittedCopyFreesTheOldName) {
    auto rule = groupRule();
    auto first = rule->newProperty();
    auto second = rule->newProperty();
    ASSERT_EQ(first->set(1000, L"Old"), verdict::Ok);
    {
        auto copy = rule->newProperty();
        // copyValuesFrom also takes over the counts. Both tables now hold "Old", so its count is
        // 2.
        copy->copyValuesFrom(first);
        EXPECT_EQ(rule->uniqueCount(1000, L"Old"), 2u);
        ASSERT_EQ(copy->set(1000, L"New"), verdict::Ok);
        // The copy moved to "New", so the counts were Old 1 and New 1. Copying back moves first
        // from Old to New, giving Old 0 and New 2. Destroying the copy releases its New, leaving 0
        // and 1.
        first->copyValuesFrom(*copy);
    }  // the copy is discarded
    EXPECT_EQ(first->get(1000), L"New");
    EXPECT_EQ(rule->uniqueCount(1000, L"Old"), 0u);
    EXPECT_EQ(rule->uniqueCount(1000, L"New"), 1u);
    EXPECT_EQ(second->set(1000, L"New"), verdict::Duplicate);
    // "Old" is free again, so another table may take it.
    EXPECT_EQ(second->set(1000, L"Old"), verdict::Ok);
}

TEST(Uniqueness, DestroyedTableFreesItsValues) {
    auto rule = groupRule();
    auto holder = rule->newProperty();
    ASSERT_EQ(holder->set(1000, L"Sales"), verdict::Ok);
    // Destroying a table releases each unique value it holds, so a new table can take the name.
    holder.reset();
    EXPECT_EQ(rule->uniqueCount(1000, L"Sales"), 0u);
    EXPECT_EQ(rule->newProperty()->set(1000, L"Sales"), verdict::Ok);
}

TEST(Uniqueness, ClearedCountsAreNotReleasedByOlderTables) {
    auto rule = groupRule();
    auto beforeClear = rule->newProperty();
    ASSERT_EQ(beforeClear->set(1000, L"Sales"), verdict::Ok);
    // clearUnique drops all counts but keeps the keys marked unique. Tables made before the clear
    // must not release anything afterwards.
    rule->clearUnique();
    EXPECT_TRUE(rule->isUnique(1000));
    auto loaded = rule->newProperty();
    ASSERT_EQ(loaded->store(1000, L"Sales"), verdict::Ok);
    // If this table released "Sales" when destroyed, the count held by loaded would fall to 0 and
    // the next set would wrongly pass.
    beforeClear.reset();  // must not free the name the new table holds
    EXPECT_EQ(rule->newProperty()->set(1000, L"Sales"), verdict::Duplicate);
}

TEST(Uniqueness, CheckUniqueMovesTheCount) {
    auto rule = groupRule();
    // checkUnique(key, old, new) moves one count from old to new. On a key that is not unique it
    // returns Ok and counts nothing.
    EXPECT_EQ(rule->checkUnique(1001, L"", L"x"), verdict::Ok);
    EXPECT_EQ(rule->uniqueCount(1001, L"x"), 0u);
    EXPECT_EQ(rule->checkUnique(1000, L"", L"A"), verdict::Ok);
    // When old and new are the same value, there is no conflict and the count does not change.
    EXPECT_EQ(rule->checkUnique(1000, L"A", L"A"), verdict::Ok);
    // Moving from empty to "A" fails with Duplicate because "A" is already counted.
    EXPECT_EQ(rule->checkUnique(1000, L"", L"A"), verdict::Duplicate);
    // Moving from A to B releases A and counts B.
    EXPECT_EQ(rule->checkUnique(1000, L"A", L"B"), verdict::Ok);
    EXPECT_EQ(rule->uniqueCount(1000, L"A"), 0u);
    EXPECT_EQ(rule->uniqueCount(1000, L"B"), 1u);
    rule->releaseUnique(1000, L"B");
    // Releasing a value whose count is already 0 leaves it at 0.
    rule->releaseUnique(1000, L"B");  // releasing what is not counted does nothing
    EXPECT_EQ(rule->uniqueCount(1000, L"B"), 0u);
}

TEST(CopyValues, OnlyBetweenTablesOfTheSameRule) {
    auto rule = personRule(false);
    auto source = rule->newProperty();
    ASSERT_EQ(source->set(0, L"Taro"), verdict::Ok);
    ASSERT_EQ(source->set(101, L"g4"), verdict::Ok);

    auto sameRule = rule->newProperty();
    ASSERT_EQ(sameRule->set(2, L"ACME"), verdict::Ok);
    // Between tables of the same rule, the copy replaces every value. The key 2 value set before
    // is gone, and the keys now equal the source's.
    sameRule->copyValuesFrom(source);
    EXPECT_EQ(sameRule->keys(), source->keys());
    EXPECT_EQ(sameRule->get(2), L"");
    EXPECT_EQ(sameRule->get(101), L"g4");

    // personRule builds a fresh rule, so this table's rule differs from the source's. Copying from
    // it, or from a null pointer, leaves the table unchanged.
    auto otherRule = personRule(false)->newProperty();
    ASSERT_EQ(otherRule->set(0, L"Hanako"), verdict::Ok);
    otherRule->copyValuesFrom(source);
    otherRule->copyValuesFrom(std::shared_ptr<Property>());
    EXPECT_EQ(otherRule->get(0), L"Hanako");
    EXPECT_EQ(otherRule->get(101), L"g3");
}

TEST(CopyValues, OntoItselfKeepsTheCounts) {
    auto rule = groupRule();
    auto table = rule->newProperty();
    ASSERT_EQ(table->set(1000, L"Sales"), verdict::Ok);
    // Copying a table onto itself keeps both its value and its count of 1.
    table->copyValuesFrom(*table);
    EXPECT_EQ(rule->uniqueCount(1000, L"Sales"), 1u);
    EXPECT_EQ(table->get(1000), L"Sales");
}

TEST(OrderdMap, KeepsEveryAddInOrder) {
    orderd_map<std::uint16_t, std::wstring> values;
    // add returns the map, so calls chain. A second add of key 0 keeps both entries instead of
    // replacing the first.
    values.add(0, L"first").add(101, L"g3").add(0, L"second");
    const std::vector<std::pair<std::uint16_t, std::wstring>> pairs(values.begin(), values.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<std::uint16_t, std::wstring>>{{0, L"first"}, {101, L"g3"}, {0, L"second"}}));
}

}  // namespace
