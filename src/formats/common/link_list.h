#pragma once
// An insertion-ordered list of distinct references. A parsed group may gain hundreds of thousands
// of members, so a long list answers the duplicate test through a hash set, built the first time
// the test is asked of it; readers that know a link is new append without the test.
#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

template <typename T>
class LinkList {
public:
    // Appends item unless it is already listed; false when it was.
    bool add(T* item) {
        if (contains(item)) return false;
        appendNew(item);
        return true;
    }

    // Appends an item the caller knows is not listed yet.
    void appendNew(T* item) {
        items_.push_back(item);
        if (index_) index_->insert(item);
    }

    bool contains(T* item) const {
        if (!index_ && items_.size() > kScanLimit)
            index_ = std::make_unique<std::unordered_set<T*>>(items_.begin(), items_.end());
        if (index_) return index_->count(item) != 0;
        for (T* held : items_)
            if (held == item) return true;
        return false;
    }

    void reserve(std::size_t more) { items_.reserve(items_.size() + more); }

    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    static constexpr std::size_t kScanLimit = 16;
    std::vector<T*> items_;
    mutable std::unique_ptr<std::unordered_set<T*>> index_;
};
