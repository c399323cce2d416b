#pragma once
// Versions 1 and 2 of the sectioned list: marker lines ("#...") open sections; address and
// short-number lines become destinations, group lines numbered groups.
#include <string>

#include "formats/common/line_reader.h"
#include "formats/parser.h"

class Lang;

namespace tamsin {

// Catalogue texts that name the sections. An empty text is found in every marker line.
struct SectionMarkers {
    std::wstring address;
    std::wstring group;
    std::wstring shortNumber;
    std::wstring keypad;
    std::wstring department;

    static SectionMarkers fromCatalogue(const Lang* lang);
};

// Reads the lines after the version line (numbered from 2) into parser's records; a ParseResult
// code. Throws when a line has no row at all (an empty line), which the caller reports as 1.
int readSectionedList(Parser& parser, LineReader& reader, const SectionMarkers& markers, int version);

}  // namespace tamsin
