#pragma once
// Property tables: the texts of a destination or group, keyed by 16-bit field keys, and the rule
// that decides which keys exist, how each is checked, what a new table starts with and which keys
// must hold values no other table of the same rule holds.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/check.h"
#include "addressbook/verdict.h"

namespace addressbook {

class Property {
public:
    class Rule;
    using Key = std::uint16_t;

    // Throws std::invalid_argument ("Invalid Argument : rule is NULL.") for a null rule.
    explicit Property(std::shared_ptr<Rule> rule);
    // Releases the table's unique values, so that another table may take them.
    virtual ~Property();
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // The value held; the empty string when the key is absent.
    const std::wstring& get(Key key) const;
    // Checks, then stores. Setting a non-empty value equal to the current one answers Ok at once.
    // Any verdict other than Ok leaves the table unchanged.
    Verdict set(Key key, const std::wstring& value);
    // Stores without the key's check, keeping the uniqueness counts: Duplicate (table unchanged)
    // when another table of the rule holds the value of a unique key.
    Verdict store(Key key, const std::wstring& value);
    // Keys present, ascending; a key may be present with an empty value.
    std::vector<Key> keys() const;
    bool contains(Key key) const;
    // Replaces every value by other's when both tables share the rule object; otherwise, and for
    // the table itself, does nothing.
    void copyValuesFrom(const Property& other);
    void copyValuesFrom(const std::shared_ptr<Property>& other);

    const std::shared_ptr<Rule>& rule() const { return rule_; }

private:
    friend class Rule;
    // Counts this table's unique values again after the rule's counts were cleared under it.
    void enrollIfStale();
    void releaseAllUnique();

    std::shared_ptr<Rule> rule_;
    std::map<Key, std::wstring> values_;
    std::uint64_t countedGeneration_ = 0;  // the rule's count generation this table's values are in
};

// One rule per kind of entry in a book. Made as a shared object from the start (create) so that
// define can hand out the rule itself and definitions chain.
class Property::Rule : public std::enable_shared_from_this<Property::Rule> {
    struct Passkey {};

public:
    static std::shared_ptr<Rule> create();
    explicit Rule(Passkey) {}
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;

    // Records check for key (a null check accepts everything) and the default when not empty.
    std::shared_ptr<Rule> define(Key key, Check check, const std::wstring& defaultValue = std::wstring());
    // Gives key an empty value count: from now on no two tables of this rule hold the same value.
    void markUnique(Key key);
    // A table of this rule holding the defaults, stored in ascending key order.
    std::shared_ptr<Property> newProperty();

    // UnknownKey for a key without a check; otherwise the check's verdict.
    Verdict validate(Key key, const std::wstring& value, const Property* table) const;
    // Every defined key, ascending, on the table's value (empty when absent); false at the first
    // verdict other than Ok, and for a null table.
    bool validateAll(const Property* table) const;
    bool validateAll(const std::shared_ptr<Property>& table) const { return validateAll(table.get()); }

    // Ok for equal texts and keys that are not unique; Duplicate when some table holds new;
    // otherwise moves the count from old (when counted) to new and answers Ok.
    Verdict checkUnique(Key key, const std::wstring& oldValue, const std::wstring& newValue);
    // One table fewer holds value (the count is removed at zero); nothing for other keys.
    void releaseUnique(Key key, const std::wstring& value);
    // Forgets every count; the keys stay unique.
    void clearUnique();

    bool defines(Key key) const { return checks_.count(key) != 0; }
    bool isUnique(Key key) const { return unique_.count(key) != 0; }
    // Defined keys, ascending.
    std::vector<Key> definedKeys() const;
    const std::wstring& defaultValue(Key key) const;
    // Number of live tables holding value under a unique key (0 for other keys).
    std::size_t uniqueCount(Key key, const std::wstring& value) const;

private:
    friend class Property;
    void countUnique(Key key, const std::wstring& value);

    std::map<Key, Check> checks_;
    std::map<Key, std::wstring> defaults_;
    std::map<Key, std::map<std::wstring, std::size_t>> unique_;
    // Bumped by clearUnique: tables counted before then no longer own any count.
    std::uint64_t generation_ = 0;
};

}  // namespace addressbook
