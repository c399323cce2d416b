// libFuzzer target: the wording catalogue loader on arbitrary bytes, in memory. The input is the
// language's file; with a NUL byte in it, the part before is the index file and the rest the
// language's file. A load either fails with a catalogue error or gives every text back by its key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lang/wording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view index = R"({"mode":"locale","locales":[{"locale_id":["0x0411"],"language":"japanese"}],)"
                             R"("default":"english"})";
    std::string_view texts = input;
    if (const auto cut = input.find('\0'); cut != std::string_view::npos) {
        index = input.substr(0, cut);
        texts = input.substr(cut + 1);
    }
    for (const std::uint16_t uiLanguage : {std::uint16_t{0x0411}, std::uint16_t{0x0409}}) {
        lang::Wording wording;
        try {
            wording.loadBytes(index, texts, uiLanguage);
        } catch (const lang::Wording::error& e) {
            if (e.code() != 1 && e.code() != 2) std::abort();
            if (!wording.texts().empty() || !wording.language().empty()) std::abort();
            continue;
        }
        for (const auto& [key, text] : wording.texts()) {
            if (wording.text(key) != text) std::abort();
        }
    }
    return 0;
}
