#pragma once
// An insertion-ordered list of distinct references. A parsed group may gain hundreds of thousands
// of members, so once the list grows the duplicate test goes through a hash set instead of a scan.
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
        items_.push_back(item);
        if (index_) {
            index_->insert(item);
        } else if (items_.size() > kScanLimit) {
            index_ = std::make_unique<std::unordered_set<T*>>(items_.begin(), items_.end());
        }
        return true;
    }

    bool contains(T* item) const {
        if (index_) return index_->count(item) != 0;
        for (T* held : items_)
            if (held == item) return true;
        return false;
    }

    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    static constexpr std::size_t kScanLimit = 16;
    std::vector<T*> items_;
    std::unique_ptr<std::unordered_set<T*>> index_;
};
