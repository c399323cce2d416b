#pragma once
// The per-user list of recently used books, behind a small interface for tests.
#include <string>
#include <vector>

namespace ui {

class RecentFilesStore {
public:
    virtual ~RecentFilesStore() = default;
    // As stored: not trimmed, duplicates kept; missing entries read as empty texts.
    virtual std::vector<std::wstring> load() = 0;
    // Writes the count and the entries; entries beyond the count are left as they are.
    virtual void store(const std::vector<std::wstring>& files) = 0;
};

// QSettings with organisation "ORVANE", application "PC FAX", group "AddressBook2": the values
// "num" and "file1" to "fileN".
class QtRecentFilesStore : public RecentFilesStore {
public:
    std::vector<std::wstring> load() override;
    void store(const std::vector<std::wstring>& files) override;
};

}  // namespace ui
