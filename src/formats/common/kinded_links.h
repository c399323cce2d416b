#pragma once
// The groups of one destination, of all membership kinds, in one list. A list read from a file
// can hold hundreds of thousands of destinations, most of them in a few groups: one list instead
// of one per kind, with room for the first few links inside, saves the allocations and most of
// the space per destination. The kind is kept in the low bits of each pointer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "formats/common/membership_kind.h"

template <typename T>
class KindedLinks {
public:
    // Appends item as kind unless it is already listed as that kind; false when it was.
    bool add(MembershipKind kind, T* item) {
        if (contains(kind, item)) return false;
        appendNew(kind, item);
        return true;
    }

    // Appends an item the caller knows is not listed as kind yet.
    void appendNew(MembershipKind kind, T* item) {
        const std::uintptr_t link = tag(kind, item);
        if (!spilled_ && inlineCount_ < kInline) {
            inline_[inlineCount_++] = link;
            return;
        }
        if (!spilled_) spill(kInline + 1);
        spilled_->links.push_back(link);
        if (spilled_->index) spilled_->index->insert(link);
    }

    bool contains(MembershipKind kind, T* item) const {
        const std::uintptr_t link = tag(kind, item);
        if (spilled_ && !spilled_->index && spilled_->links.size() > kScanLimit)
            spilled_->index = std::make_unique<std::unordered_set<std::uintptr_t>>(spilled_->links.begin(), spilled_->links.end());
        if (spilled_ && spilled_->index) return spilled_->index->count(link) != 0;
        for (const std::uintptr_t held : all())
            if (held == link) return true;
        return false;
    }

    // The items linked as kind, in the order they were linked.
    std::vector<T*> items(MembershipKind kind) const {
        const auto slot = static_cast<std::uintptr_t>(membershipSlot(kind));
        std::vector<T*> found;
        for (const std::uintptr_t link : all())
            if ((link & kKindMask) == slot) found.push_back(reinterpret_cast<T*>(link & ~kKindMask));
        return found;
    }

    void reserve(std::size_t more) {
        const std::size_t size = all().size();
        if (size + more > kInline) spill(size + more);
    }

private:
    static constexpr std::uintptr_t kKindMask = 3;
    static constexpr std::size_t kScanLimit = 16;
    static constexpr std::size_t kInline = 3;

    // Links beyond the first few, with an index once a list is long: a group may be linked with
    // hundreds of thousands of destinations.
    struct Spilled {
        std::vector<std::uintptr_t> links;
        mutable std::unique_ptr<std::unordered_set<std::uintptr_t>> index;
    };

    std::span<const std::uintptr_t> all() const {
        if (spilled_) return spilled_->links;
        return {inline_.data(), inlineCount_};
    }

    // Moves the links out of inline_, with room for capacity of them.
    void spill(std::size_t capacity) {
        if (!spilled_) {
            spilled_ = std::make_unique<Spilled>();
            spilled_->links.reserve(capacity);
            spilled_->links.assign(inline_.begin(), inline_.begin() + inlineCount_);
        }
        spilled_->links.reserve(capacity);
    }
    static std::uintptr_t tag(MembershipKind kind, T* item) {
        static_assert(alignof(T) > kKindMask, "the kind needs two free low bits");
        return reinterpret_cast<std::uintptr_t>(item) | static_cast<std::uintptr_t>(membershipSlot(kind));
    }

    // The links are inline_[0, inlineCount_) until there are more than kInline, then spilled_.
    std::array<std::uintptr_t, kInline> inline_{};
    std::uint32_t inlineCount_ = 0;
    std::unique_ptr<Spilled> spilled_;
};
