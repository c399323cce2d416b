#pragma once
// The recently used books, most recent first.
#include <string>
#include <vector>

namespace ui {

class RecentFiles {
public:
    static constexpr std::size_t kKept = 3;

    RecentFiles() = default;
    // A stored list is taken as it is: not trimmed, duplicates kept.
    explicit RecentFiles(std::vector<std::wstring> files) : files_(std::move(files)) {}

    // Moves path to the front, or inserts it there, dropping the last entry when the list holds
    // exactly kKept entries. Exact, case-sensitive comparison.
    void remember(const std::wstring& path);

    const std::vector<std::wstring>& files() const { return files_; }
    bool empty() const { return files_.empty(); }
    // The open book's path; empty when the list is.
    std::wstring first() const { return files_.empty() ? std::wstring() : files_.front(); }

private:
    std::vector<std::wstring> files_;
};

}  // namespace ui
