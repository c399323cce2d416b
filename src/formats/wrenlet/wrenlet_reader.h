#pragma once
// WrenletParser: the "wrenlet" format, the header-mapped list.
// The header-mapped CSV list of an older sibling product: a version line, a header line naming
// the columns, then one destination ("U") or group ("G") per line. Groups are numbered; a
// destination lists the numbers of its groups and a group those of the groups above it.
#include <string>

#include "formats/parser.h"

class WrenletParser : public Parser {
public:
    using Parser::Parser;

    int parseBytes(std::string_view bytes) override;

private:
    int read(std::string_view bytes);
};
