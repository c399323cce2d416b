/*
 * TempFolder creates a unique folder under the system temp directory and deletes it on
 * destruction, and paths are built from it by name. names() lists what a test left in the folder.
 * readFile, writeFile and modeOf work on any path as raw bytes or permission bits, so tests can
 * check exact file contents and modes.
 */
#pragma once
// Scratch folders and whole-file helpers for the book file tests.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace filetest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-file-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken permissions away from the folder; giving the owner full rights
        // back first lets remove_all delete its entries.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return (path_ / name).string(); }
    std::wstring wpath(const std::string& name) const { return (path_ / name).wstring(); }
    const std::filesystem::path& root() const { return path_; }

    // Names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) result.push_back(entry.path().filename().string());
        // directory_iterator gives no set order, so the names are sorted to compare the same way
        // on every run.
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Throws, naming the path, when the file could not be opened or the write failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Keeps permission bits plus setuid, setgid and sticky and drops the file type: a regular file
    // with mode 0100644 gives 0644.
    return st.st_mode & 07777;
}

}  // namespace filetest
