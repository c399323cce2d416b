#pragma once
// The loaded wording catalogue: the language chosen by the index file "wording.json" and every
// text of that language's file (language + ".json") in the same folder.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lang {

struct JsonFile;

class Wording {
public:
    // Raised while loading. code: 0 file missing or unreadable, 1 JSON syntax error, 2 format error.
    class error : public std::runtime_error {
    public:
        // path is the full file path in the ANSI code page; detail is only used by codes 1 and 2.
        error(int code, const std::string& path, const std::string& detail = {});
        int code() const noexcept { return code_; }

    private:
        int code_;
    };

    // Loads from folder (ending with '/'), choosing the language by the user-interface language.
    // Throws error; the catalogue is left unchanged then.
    void load(const std::wstring& folder);
    // The same with the user-interface language given as a Windows language id (0x0411, ...).
    void load(const std::wstring& folder, std::uint16_t uiLanguage);
    // The same from the bytes of the index file and of the chosen language's file, held in memory.
    void loadBytes(std::string_view indexBytes, std::string_view textBytes, std::uint16_t uiLanguage);

    const std::wstring& language() const { return language_; }
    // The text stored for key (exact, case-sensitive); empty when absent.
    std::wstring text(const std::wstring& key) const;
    const std::map<std::wstring, std::wstring>& texts() const { return texts_; }

private:
    static std::wstring languageOf(const JsonFile& index, std::uint16_t uiLanguage);
    void install(const std::wstring& language, const JsonFile& textFile);

    std::wstring language_;
    std::map<std::wstring, std::wstring> texts_;
};

}  // namespace lang
