#include "lang/wording.h"

#include <picojson.h>

#include <cstdio>
#include <stdexcept>

#include "lang/catalogue_file.h"
#include "lang/text_decoding.h"
#include "platform/codepage.h"
#include "platform/environment.h"
#include "platform/utf16.h"

namespace lang {
namespace {

std::string messageFor(int code, const std::string& path, const std::string& detail) {
    switch (code) {
        case 0: return "File is not found : " + path;
        case 1: return "JSON syntax error : " + path + " [" + detail + "]";
        case 2: return "Config file format error : " + path + " [" + detail + "]";
        default: return "Unknown error : " + path;
    }
}

}  // namespace

// One catalogue file being read: its path in both forms and its parsed root.
struct JsonFile {
    std::string ansiPath;
    picojson::value root;

    [[noreturn]] void formatError(const std::string& key) const {
        throw Wording::error(2, ansiPath, "Invalid Format. (Key \"" + key + "\" is not found)");
    }

    // The member key of holder with the JSON type T, or holder itself when key is empty. An
    // absent member counts as the wrong type.
    template <typename T>
    const T& get(const picojson::value& holder, const std::string& key) const {
        if (key.empty()) {
            if (!holder.is<T>()) formatError(key);
            return holder.get<T>();
        }
        if (!holder.is<picojson::object>()) formatError(key);
        const auto& members = holder.get<picojson::object>();
        const auto found = members.find(key);
        if (found == members.end() || !found->second.is<T>()) formatError(key);
        return found->second.get<T>();
    }
};

namespace {

JsonFile parseJson(const std::wstring& path, std::string_view bytes) {
    JsonFile file{platform::encodeLossy(path, platform::ansiCodePage()), {}};
    std::string problem;
    try {
        picojson::parse(file.root, bytes.begin(), bytes.end(), &problem);
    } catch (const std::overflow_error&) {
        // The parser throws for a number beyond the range of a double, such as 1e999.
        problem = "number out of range";
    }
    if (!problem.empty()) throw Wording::error(1, file.ansiPath, problem);
    return file;
}

JsonFile readJson(const std::wstring& path) {
    std::string bytes;
    try {
        bytes = readCatalogueFile(path);
    } catch (const inspect_error&) {
        throw Wording::error(0, platform::encodeLossy(path, platform::ansiCodePage()));
    }
    return parseJson(path, bytes);
}

std::string localeIdentifier(std::uint16_t uiLanguage) {
    char id[8];
    std::snprintf(id, sizeof id, "0x%04x", static_cast<unsigned>(uiLanguage));
    return id;
}

// The language name the index file chooses for the user-interface language.
std::string chooseLanguage(const JsonFile& index, std::uint16_t uiLanguage) {
    const auto& root = index.root;
    index.get<picojson::object>(root, "");  // a root that is not an object is a format error
    if (index.get<std::string>(root, "mode") == "locale") {
        const std::string wanted = localeIdentifier(uiLanguage);
        for (const auto& candidate : index.get<picojson::array>(root, "locales")) {
            if (!candidate.is<picojson::object>()) index.formatError("locales");
            for (const auto& id : index.get<picojson::array>(candidate, "locale_id")) {
                if (!id.is<std::string>()) index.formatError("locale_id");
                if (id.get<std::string>() == wanted) return index.get<std::string>(candidate, "language");
            }
        }
    }
    return index.get<std::string>(root, "default");
}

// A text as stored: decoded from UTF-8 (empty when that fails), escapes resolved.
std::wstring decodeText(const std::string& bytes) {
    std::u16string units = utf8ToUtf16(bytes).value_or(std::u16string());
    if (units.find(u'\\') != std::u16string::npos) units = resolveEscapes(units);
    return platform::fromUtf16(units);
}

std::wstring decodeKey(const std::string& bytes) {
    return platform::fromUtf16(utf8ToUtf16(bytes).value_or(std::u16string()));
}

}  // namespace

Wording::error::error(int code, const std::string& path, const std::string& detail)
    : std::runtime_error(messageFor(code, path, detail)), code_(code) {}

void Wording::load(const std::wstring& folder) { load(folder, platform::userUiLanguage()); }

void Wording::load(const std::wstring& folder, std::uint16_t uiLanguage) {
    const JsonFile index = readJson(folder + L"wording.json");
    const std::wstring language = languageOf(index, uiLanguage);
    install(language, readJson(folder + language + L".json"));
}

void Wording::loadBytes(std::string_view indexBytes, std::string_view textBytes, std::uint16_t uiLanguage) {
    const std::wstring language = languageOf(parseJson(L"wording.json", indexBytes), uiLanguage);
    install(language, parseJson(language + L".json", textBytes));
}

std::wstring Wording::languageOf(const JsonFile& index, std::uint16_t uiLanguage) {
    // The name goes through the ANSI code page; a name it cannot decode names no file.
    return platform::fromAnsi(chooseLanguage(index, uiLanguage)).value_or(std::wstring());
}

void Wording::install(const std::wstring& language, const JsonFile& textFile) {
    std::map<std::wstring, std::wstring> texts;
    for (const auto& [key, value] : textFile.get<picojson::object>(textFile.root, "")) {
        const std::wstring text = decodeText(textFile.get<std::string>(value, ""));
        texts.insert_or_assign(decodeKey(key), text);
    }

    texts_ = std::move(texts);
    language_ = language;
}

std::wstring Wording::text(const std::wstring& key) const {
    const auto found = texts_.find(key);
    return found == texts_.end() ? std::wstring() : found->second;
}

}  // namespace lang
