/*
 * Makes a uniquely named folder under the system temp directory for one test and removes it with
 * everything in it when the object goes away. Copying is deleted so that only one object ever
 * removes the folder. Files are written and read as raw bytes, and wpath turns the narrow path
 * into a wide one through UTF-8.
 */
#pragma once
// A scratch folder for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/utf16.h"

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-import-XXXXXX").string();
        // mkdtemp replaces the Xs in place, so pattern then holds the real folder name; failing
        // throws, so no test runs without a folder.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // Errors are swallowed so that the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return (path_ / name).string(); }
    std::wstring wpath(const std::string& name) const { return platform::fromUtf8(path(name)); }

    std::wstring write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return wpath(name);
    }

    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        // Reads the whole file; a missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};
