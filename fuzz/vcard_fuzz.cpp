// libFuzzer target: the vCard reader on arbitrary bytes in memory, in both languages. Whatever it
// reads, memberships join held records in both directions, and its own export reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/vcard/vcard_reader.h"
#include "record_links_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const wchar_t* language : {L"japanese", L"english"}) {
        VCardParser parser;
        parser.setLanguage(language);
        const int result = parser.parseBytes(bytes);
        if (result < 0 || result > 3) std::abort();
        if (result != 0 && !parser.persons().empty()) std::abort();
        checkHeldLinks(parser);
        if (result != 0 || parser.persons().empty()) continue;

        if (parser.compose() != 0) std::abort();
        VCardParser again;
        again.setLanguage(language);
        if (again.parseBytes(parser.composed()) != 0) std::abort();
        checkHeldLinks(again);
    }
    return 0;
}
