/*
 * Tells the two tamsin list kinds apart by their first lines and hands the rest of the reading to
 * the sectioned or tagged reader. Every cell is read without its surrounding square brackets.
 */
#include "formats/tamsin/tamsin_reader.h"

#include "formats/import_result.h"
#include "formats/common/line_reader.h"
#include "formats/tamsin/tamsin_sectioned_reader.h"
#include "formats/tamsin/tamsin_tagged_reader.h"
#include "lang/lang.h"

int TamsinVekParser::parseBytes(std::string_view bytes) {
    return readGuarded([&] { return read(bytes); });
}

std::wstring TamsinVekParser::cell(const Csv::table_t& table, std::size_t row, std::size_t column) const {
    return std::wstring(withoutBrackets(Parser::cell(table, row, column)));
}

std::wstring_view TamsinVekParser::withoutBrackets(std::wstring_view text) {
    // Only a pair around the whole text is removed: "[]" becomes empty, while "[a" or a lone "["
    // stays as it is.
    if (text.size() >= 2 && text.front() == L'[' && text.back() == L']') return text.substr(1, text.size() - 2);
    return text;
}

int TamsinVekParser::sectionedVersion(const std::wstring& firstLine) const {
    // Without a catalogue there is no version mark, so a sectioned list is never recognized and
    // the tagged check follows.
    if (!lang() || !lang()->hasCatalogue()) return 0;
    const std::wstring mark = lang()->text(L"tamsin_verson");
    const std::wstring version1 = lang()->text(L"tamsin_verson1");
    const std::wstring version2 = lang()->text(L"tamsin_verson10");
    if (mark.empty() || version1.empty() || version2.empty()) return 0;
    const auto at = firstLine.find(mark);
    if (at == std::wstring::npos) return 0;
    // Version 1 is looked for first and only after the mark, so a line whose text after the mark
    // holds both version texts reads as 1.
    if (firstLine.find(version1, at + mark.size()) != std::wstring::npos) return 1;
    if (firstLine.find(version2, at + mark.size()) != std::wstring::npos) return 2;
    return 0;
}

int TamsinVekParser::read(std::string_view bytes) {
    LineReader reader = lineReader(bytes);
    std::wstring line;
    auto status = reader.next(line);
    if (status == LineReader::Status::End) return ParseEmptyFile;
    if (status != LineReader::Status::Line) return lineFailure(status);

    if (const int version = sectionedVersion(line)) {
        return tamsin::readSectionedList(*this, reader, tamsin::SectionMarkers::fromCatalogue(lang()), version);
    }

    status = reader.next(line);
    if (status != LineReader::Status::Line) return ParseIllegalFormat;
    Csv::table_t table;
    table.parse(line);
    // The second line's first cell, brackets removed, must carry the tagged version.
    // readTaggedList then goes on with the same reader, past this line.
    if (!tamsin::isTaggedListVersion(cell(table, 0, 0))) return ParseIllegalFormat;
    return tamsin::readTaggedList(*this, reader);
}
