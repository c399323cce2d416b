#pragma once
// Reading small vCard texts straight from memory.
#include <memory>
#include <string>

#include "formats/import_result.h"
#include "formats/vcard/vcard_reader.h"

inline std::unique_ptr<VCardParser> readVCards(const std::string& bytes, const wchar_t* language = L"english",
                                               int expected = ParseOk) {
    auto parser = std::make_unique<VCardParser>();
    parser->setLanguage(language);
    EXPECT_EQ(parser->parseBytes(bytes), expected);
    return parser;
}

// One card around the given content lines.
inline std::string card(const std::string& lines) { return "BEGIN:VCARD\r\n" + lines + "END:VCARD\r\n"; }
