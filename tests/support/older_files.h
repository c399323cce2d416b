#pragma once
// Helpers of the older-format tests: a throw-away folder for the files a test writes, and a
// readable picture of what a parser made of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/parser.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace older_test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-older-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes bytes as they are; returns the file's path.
    std::wstring writeBytes(const std::string& name, const std::string& bytes) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return platform::fromUtf8(path);
    }
    // Writes text encoded in the code page (CP932 suits every test text here).
    std::wstring write(const std::string& name, const std::wstring& text, const std::string& codePage = "CP932") const {
        const auto bytes = platform::encode(text, codePage);
        if (!bytes) throw std::runtime_error("test text does not fit the code page");
        return writeBytes(name, *bytes);
    }
    std::wstring path(const std::string& name) const { return platform::fromUtf8(path_ + "/" + name); }

private:
    std::string path_;
};

// Lines joined with CR LF, as the older tools wrote them.
inline std::wstring lines(const std::vector<std::wstring>& all) {
    std::wstring text;
    for (const auto& line : all) text += line + L"\r\n";
    return text;
}

// The fields of a record that hold text, by field number.
inline std::map<int, std::wstring> filled(const PersonInfo& person) {
    std::map<int, std::wstring> fields;
    for (int n = 0; n < PersonInfo::kFieldCount; ++n) {
        if (!person.field(n).empty()) fields[n] = person.field(n);
    }
    return fields;
}

// Names of the groups a person joined as one kind, in order, joined with ",".
inline std::wstring groupNames(const PersonInfo& person, MembershipKind kind) {
    std::wstring text;
    for (const GroupInfo* group : person.groupList(kind)) text += (text.empty() ? L"" : L",") + group->name();
    return text;
}

// Field n of every person in order.
inline std::vector<std::wstring> fieldOfAll(const Parser& parser, int n) {
    std::vector<std::wstring> values;
    for (const PersonInfo* person : parser.persons()) values.push_back(person->field(n));
    return values;
}

inline std::vector<std::wstring> groupNamesOf(const Parser& parser) {
    std::vector<std::wstring> names;
    for (const GroupInfo* group : parser.groups()) names.push_back(group->name());
    return names;
}

}  // namespace older_test
