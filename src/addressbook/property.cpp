/*
 * Implements the property table: a key-to-text map checked by a shared Rule that also counts the
 * values of unique keys across all its tables. store moves a value's count through checkUnique,
 * the destructor gives the counts back, and copyValuesFrom counts the copied values. After the
 * rule's clearUnique bumps its generation, this table's counts are stale: enrollIfStale counts
 * them again before the next change, and releaseAllUnique releases nothing.
 */
#include "addressbook/property.h"

#include <stdexcept>
#include <utility>

namespace addressbook {

namespace {
const std::wstring kEmpty;
}

Property::Property(std::shared_ptr<Rule> rule) : rule_(std::move(rule)) {
    if (!rule_) throw std::invalid_argument("Invalid Argument : rule is NULL.");
    // A new table holds no values, so it joins the current generation with nothing to count.
    countedGeneration_ = rule_->generation_;
}

Property::~Property() { releaseAllUnique(); }

const std::wstring& Property::get(Key key) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : kEmpty;
}

bool Property::contains(Key key) const { return values_.count(key) != 0; }

std::vector<Property::Key> Property::keys() const {
    std::vector<Key> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
}

Verdict Property::set(Key key, const std::wstring& value) {
    // An empty current value still goes to the check, so an absent required key reports Required.
    const std::wstring& current = get(key);
    // An empty value equal to the current one still goes through the check.
    if (!current.empty() && current == value) return verdict::Ok;
    if (const Verdict v = rule_->validate(key, value, this); v != verdict::Ok) return v;
    return store(key, value);
}

Verdict Property::store(Key key, const std::wstring& value) {
    // Counting first makes checkUnique release this table's old value from a fresh count instead
    // of a cleared one.
    enrollIfStale();
    auto it = values_.find(key);
    if (it == values_.end()) {
        const Verdict v = rule_->checkUnique(key, kEmpty, value);
        if (v == verdict::Ok) values_.emplace(key, value);
        return v;
    }
    const Verdict v = rule_->checkUnique(key, it->second, value);
    if (v == verdict::Ok) it->second = value;
    return v;
}

void Property::copyValuesFrom(const Property& other) {
    // A table of another rule is ignored without notice.
    if (&other == this || other.rule_ != rule_) return;
    enrollIfStale();
    releaseAllUnique();
    values_ = other.values_;
    // The copied values are counted for this table too, with no Duplicate check.
    for (const auto& [key, value] : values_) rule_->countUnique(key, value);
}

void Property::copyValuesFrom(const std::shared_ptr<Property>& other) {
    if (other) copyValuesFrom(*other);
}

void Property::releaseAllUnique() {
    // Counts cleared since this table was counted belong to other tables now.
    if (countedGeneration_ != rule_->generation_) return;
    for (const auto& [key, value] : values_) rule_->releaseUnique(key, value);
}

void Property::enrollIfStale() {
    if (countedGeneration_ == rule_->generation_) return;
    countedGeneration_ = rule_->generation_;
    for (const auto& [key, value] : values_) rule_->countUnique(key, value);
}

}  // namespace addressbook
