#pragma once
// The ordered (key, value) list with which dialogs and importers hand several values over at once.
// Pairs keep the order of the adds, duplicates included; there is no lookup by key.
#include <cstddef>
#include <utility>
#include <vector>

namespace addressbook {

template <typename Key, typename Value>
class orderd_map {
public:
    using value_type = std::pair<Key, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    orderd_map() = default;
    orderd_map(const orderd_map&) = default;
    orderd_map(orderd_map&&) noexcept = default;
    orderd_map& operator=(const orderd_map&) = default;
    orderd_map& operator=(orderd_map&&) noexcept = default;
    virtual ~orderd_map() = default;

    // Appends the pair and returns the map, so that a whole record is one chain of adds.
    orderd_map& add(const Key& key, const Value& value) {
        pairs_.emplace_back(key, value);
        return *this;
    }

    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }
    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }
    void clear() { pairs_.clear(); }

private:
    std::vector<value_type> pairs_;
};

}  // namespace addressbook
