#pragma once
// TamsinVekParser: the "tamsin" format, both the sectioned and the tagged list.
// The address lists of two older sibling products. One is a sectioned CSV in two versions whose
// version marks and section markers are catalogue texts; the other is a tagged CSV (version 3)
// whose header names its columns with tags such as "<name>". The first lines tell them apart.
#include <string>
#include <string_view>

#include "formats/parser.h"

class TamsinVekParser : public Parser {
public:
    using Parser::Parser;

    int parseBytes(std::string_view bytes) override;
    // Every cell of these lists loses surrounding square brackets: "[Tokyo]" reads as Tokyo.
    std::wstring cell(const Csv::table_t& table, std::size_t row, std::size_t column) const override;
    // The same for a cell's text, as a view into it.
    static std::wstring_view withoutBrackets(std::wstring_view text);

private:
    int read(std::string_view bytes);
    // 1 or 2 when the first line carries the catalogue's version mark; 0 otherwise.
    int sectionedVersion(const std::wstring& firstLine) const;
};
