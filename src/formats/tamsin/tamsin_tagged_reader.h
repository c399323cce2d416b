#pragma once
// Version 3 of the lists: a tagged CSV whose header names the columns with tags such as
// "<name>", then one address entry ("A") or group entry ("G") per line.
#include <string>

#include "formats/common/line_reader.h"
#include "formats/parser.h"

namespace tamsin {

// True for a first cell that carries "#Format Version:" and, after its first 16 characters, a
// version this reader takes: four parts, 3.1.x with x at least 2 or 3.5.x with x at least 1.
bool isTaggedListVersion(const std::wstring& firstCell);

// Reads the lines after the version line (numbered from 3) into parser's records; a ParseResult
// code.
int readTaggedList(Parser& parser, LineReader& reader);

}  // namespace tamsin
