#pragma once
// Read-only view over one of the model's lists, yielding plain pointers in list order. The view
// does not copy the list: take it again after the list changes.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace addressbook {

template <class T>
class Range {
    using SizeFn = std::size_t (*)(const void* list);
    using AtFn = T* (*)(const void* list, std::size_t index);

public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        iterator() = default;
        T* operator*() const { return at_(list_, index_); }
        iterator& operator++()
        {
            ++index_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++index_;
            return old;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_ && list_ == other.list_; }

    private:
        friend class Range;
        iterator(const void* list, AtFn at, std::size_t index) : list_(list), at_(at), index_(index) {}
        const void* list_ = nullptr;
        AtFn at_ = nullptr;
        std::size_t index_ = 0;
    };

    // A view over a vector of plain or shared pointers to T (or to something derived from T).
    template <class Element>
    explicit Range(const std::vector<Element>& list)
        : list_(&list),
          size_([](const void* p) { return static_cast<const std::vector<Element>*>(p)->size(); }),
          at_([](const void* p, std::size_t i) -> T* { return raw((*static_cast<const std::vector<Element>*>(p))[i]); })
    {
    }

    std::size_t count() const { return size_(list_); }
    bool empty() const { return count() == 0; }
    T* operator[](std::size_t index) const { return at_(list_, index); }
    iterator begin() const { return iterator(list_, at_, 0); }
    iterator end() const { return iterator(list_, at_, count()); }

private:
    template <class U>
    static T* raw(U* p) { return p; }
    // Shared pointers and anything else that hands out its pointer through get().
    template <class U>
        requires requires(const U& u) { u.get(); }
    static T* raw(const U& p) { return p.get(); }

    const void* list_;
    SizeFn size_;
    AtFn at_;
};

}  // namespace addressbook
