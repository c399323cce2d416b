#pragma once
// Storage for the field texts of many records read from one file. A list may hold hundreds of
// thousands of destinations: one block per thousands of them, instead of an allocation each,
// keeps both the time and the memory of reading close to the size of the file.
#include <cstddef>
#include <memory>
#include <vector>

class TextArena {
public:
    // Room for size bytes that stays valid until the arena is cleared or destroyed.
    char* allocate(std::size_t size) {
        if (size > kBlockSize / 4) return blocks_.emplace_back(new char[size]).get();
        if (size > left_) {
            blocks_.emplace_back(new char[kBlockSize]);
            next_ = blocks_.back().get();
            left_ = kBlockSize;
        }
        char* room = next_;
        next_ += size;
        left_ -= size;
        return room;
    }

    void clear() {
        blocks_.clear();
        next_ = nullptr;
        left_ = 0;
    }

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};
