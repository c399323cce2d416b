/*
 * Test helpers. CatalogueFolder makes a unique folder under the system temporary directory, writes
 * files into it by name, gives its path with a trailing slash in narrow or wide form, and deletes
 * the whole tree when destroyed. ScopedEnv sets an environment variable for its lifetime, then
 * restores the earlier value or unsets it. Neither can be copied, so each change is undone exactly
 * once.
 */
#pragma once
// A throw-away wording folder for one test, and a scoped environment variable.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/utf16.h"

namespace lang_test {

class CatalogueFolder {
public:
    CatalogueFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-lang-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why it needs a writable buffer; on
        // failure the constructor throws.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern + "/";
    }
    ~CatalogueFolder() {
        // Errors are ignored, so cleanup never throws from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before write returns; a failure to open goes unreported.
        std::ofstream(path_ + name, std::ios::binary) << bytes;
    }
    const std::string& path() const { return path_; }
    std::wstring widePath() const { return platform::fromUtf8(path_); }

private:
    std::string path_;
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, because the pointer from getenv may not stay
        // valid after the change.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace lang_test
