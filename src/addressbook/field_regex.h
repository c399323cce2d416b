#pragma once
// A regular expression compiled once, on first use, under the process-local lock. Every match is
// a whole-text match; a pattern that does not compile or a matching error is a non-match.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace addressbook {

class Regex {
public:
    explicit Regex(std::wstring pattern);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool matches(const std::wstring& text) const;
    // On a whole-text match: groups holds sub-match 0 (the whole text), then every capture group
    // (unmatched ones as empty strings). Otherwise false; groups is cleared either way first.
    bool matchGroups(const std::wstring& text, std::vector<std::wstring>& groups) const;

    const std::wstring& pattern() const { return pattern_; }
    bool isCompiled() const { return compiled_.load(std::memory_order_acquire) != nullptr; }
    // Successful compilations in this process, over every Regex.
    static std::size_t compileCount();

private:
    struct Compiled;
    // The compiled expression, compiling it first when needed; null when that is impossible.
    const Compiled* compiled() const;

    std::wstring pattern_;
    mutable std::atomic<Compiled*> compiled_{nullptr};
};

}  // namespace addressbook
