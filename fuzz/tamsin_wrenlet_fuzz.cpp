// libFuzzer target: the header-mapped, sectioned and tagged list readers on arbitrary file bytes,
// in memory. Whatever they read, every membership must join held records in both directions.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/tamsin/tamsin_reader.h"
#include "formats/wrenlet/wrenlet_reader.h"
#include "lang/lang.h"
#include "platform/utf16.h"
#include "record_links_check.h"

namespace {

std::string scratchFolder() {
    std::string pattern = "/tmp/zab-older-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
}

const std::string& folder() {
    static const std::string path = scratchFolder();
    return path;
}

void writeFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// Short marker texts, so that the fuzzer reaches the sectioned reader and its sections quickly.
// The catalogue is written to a folder once; every input is then read in memory.
const Lang& catalogue() {
    static const Lang lang = [] {
        const std::string index = R"({"mode":"fixed","default":"english"})";
        const std::string texts =
            R"({"tamsin_verson":"T","tamsin_verson1":"1","tamsin_verson10":"2","tamsin_key_address":"A",)"
            R"("tamsin_key_group":"G","tamsin_key_shortno":"S","tamsin_key_tenkey":"K","tamsin_key_deptcode":"D"})";
        writeFile(folder() + "wording.json", index.data(), index.size());
        writeFile(folder() + "english.json", texts.data(), texts.size());
        return Lang(platform::fromUtf8(folder()));
    }();
    return lang;
}

void checkRecords(const Parser& parser, int result) {
    if (result < 0 || result > 3) std::abort();
    const auto persons = parser.persons();
    const auto groups = parser.groups();
    if (result == 1 && (!persons.empty() || !groups.empty())) std::abort();

    checkHeldLinks(parser);
}

template <typename Format>
void parse(std::string_view bytes, const Lang* lang, const wchar_t* language) {
    Format parser(lang);
    parser.setLanguage(language);
    checkRecords(parser, parser.parseBytes(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const wchar_t* language : {L"japanese", L"english"}) {
        parse<WrenletParser>(bytes, nullptr, language);
        parse<TamsinVekParser>(bytes, &catalogue(), language);
    }
    return 0;
}
