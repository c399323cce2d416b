/*
 * Implements the rule shared by one kind of table: a check and an optional default per key, and,
 * for unique keys, a count of how many tables hold each value. define returns the rule itself so
 * that definitions chain, and newProperty starts a table from the defaults. checkUnique,
 * countUnique and releaseUnique keep the counts. clearUnique empties the counts and bumps
 * generation_, which tables compare to learn that their counts are gone.
 */
#include "addressbook/property.h"

namespace addressbook {

namespace {

Verdict acceptAnything(const std::wstring&, const Property*) { return verdict::Ok; }

const std::wstring kEmpty;

}  // namespace

std::shared_ptr<Property::Rule> Property::Rule::create() { return std::make_shared<Rule>(Passkey{}); }

std::shared_ptr<Property::Rule> Property::Rule::define(Key key, Check check, const std::wstring& defaultValue) {
    // Putting acceptAnything in place of a null check keeps defines true and saves validate from
    // calling null.
    checks_[key] = check ? check : &acceptAnything;
    // An empty default is not stored; defaultValue answers empty anyway.
    if (!defaultValue.empty()) defaults_[key] = defaultValue;
    return shared_from_this();
}

void Property::Rule::markUnique(Key key) { unique_.try_emplace(key); }

std::shared_ptr<Property> Property::Rule::newProperty() {
    auto table = std::make_shared<Property>(shared_from_this());
    // store skips the checks and its verdict is ignored, so a default refused as Duplicate leaves
    // that key absent.
    for (const auto& [key, value] : defaults_) table->store(key, value);
    return table;
}

Verdict Property::Rule::validate(Key key, const std::wstring& value, const Property* table) const {
    auto it = checks_.find(key);
    if (it == checks_.end()) return verdict::UnknownKey;
    return it->second(value, table);
}

bool Property::Rule::validateAll(const Property* table) const {
    if (!table) return false;
    for (const auto& [key, check] : checks_) {
        // An absent key is checked with the empty text, and keys the rule does not define are
        // never checked.
        if (check(table->get(key), table) != verdict::Ok) return false;
    }
    return true;
}

Verdict Property::Rule::checkUnique(Key key, const std::wstring& oldValue, const std::wstring& newValue) {
    // Equal texts leave the counts alone.
    if (oldValue == newValue) return verdict::Ok;
    auto keyIt = unique_.find(key);
    if (keyIt == unique_.end()) return verdict::Ok;
    auto& counts = keyIt->second;
    if (auto held = counts.find(newValue); held != counts.end() && held->second > 0) return verdict::Duplicate;
    // Example: a table moves from "A" (count 1) to "B" (no count). "A" drops to zero and is
    // erased, and "B" becomes 1.
    releaseUnique(key, oldValue);
    ++counts[newValue];
    return verdict::Ok;
}

void Property::Rule::countUnique(Key key, const std::wstring& value) {
    // Counts without a Duplicate check; only keys marked unique are counted.
    if (auto keyIt = unique_.find(key); keyIt != unique_.end()) ++keyIt->second[value];
}

void Property::Rule::releaseUnique(Key key, const std::wstring& value) {
    auto keyIt = unique_.find(key);
    if (keyIt == unique_.end()) return;
    auto& counts = keyIt->second;
    auto it = counts.find(value);
    if (it == counts.end()) return;
    // A count of zero is erased, so each stored count is positive.
    if (--it->second == 0) counts.erase(it);
}

void Property::Rule::clearUnique() {
    for (auto& [key, counts] : unique_) counts.clear();
    // Bumping the generation tells every table counted before that its counts are gone.
    ++generation_;
}

std::vector<Property::Key> Property::Rule::definedKeys() const {
    std::vector<Key> keys;
    keys.reserve(checks_.size());
    for (const auto& [key, check] : checks_) keys.push_back(key);
    return keys;
}

const std::wstring& Property::Rule::defaultValue(Key key) const {
    auto it = defaults_.find(key);
    return it != defaults_.end() ? it->second : kEmpty;
}

std::size_t Property::Rule::uniqueCount(Key key, const std::wstring& value) const {
    auto keyIt = unique_.find(key);
    if (keyIt == unique_.end()) return 0;
    auto it = keyIt->second.find(value);
    return it != keyIt->second.end() ? it->second : 0;
}

}  // namespace addressbook
