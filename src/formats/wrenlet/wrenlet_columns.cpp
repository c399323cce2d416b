/*
 * Finds the list's columns by their exact header names and turns its line type codes into a line
 * type, a protocol and an IP-fax flag. mapHeader reads only the first row of the header table, and
 * hasRequiredColumns checks its result for the index, entry type and name columns.
 */
#include "formats/wrenlet/wrenlet_columns.h"

#include <utility>

namespace wrenlet {

namespace {

// Ordered as the Column enum, so each enum value indexes its own header text.
constexpr std::array<const wchar_t*, kColumnCount> kHeaderNames = {
    L"Index in ACLs and Groups", L"Entry Type",      L"Name",         L"Phonetic Name", L"Fax Destination",
    L"Fax Line Type",            L"Ifax Enable",     L"Ifax Address", L"Ifax Direct SMTP",
    L"E-mail Address",           L"Direct SMTP",     L"Registration No.", L"Groups",
};

}  // namespace

ColumnMap mapHeader(const Csv::table_t& header) {
    ColumnMap columns;
    if (header.rowCount() == 0) return columns;
    for (std::size_t at = 0; at < header.columns(0); ++at) {
        const std::wstring& name = header.at(0, at);
        for (std::size_t column = 0; column < kColumnCount; ++column) {
            // There is no break, so a later cell with the same name overwrites the earlier
            // position.
            if (name == kHeaderNames[column]) columns[column] = at;
        }
    }
    return columns;
}

bool hasRequiredColumns(const ColumnMap& columns) {
    // An optional tests true whenever it holds a value, even column 0.
    return columns[IndexNumber] && columns[EntryType] && columns[Name];
}

LineTypeCode lineTypeCode(const std::wstring& code) {
    static const std::pair<const wchar_t*, const wchar_t*> kFaxCodes[] = {
        {L"g3", L"g3"},       {L"ext", L"g3"},      {L"g3_1", L"g3"},        {L"g3_1_ext", L"g3"},
        {L"g3_2", L"g3_2"},   {L"g3_2_ext", L"g3_2"}, {L"g3_3", L"g3_3"},    {L"g3_3_ext", L"g3_3"},
        {L"g3_auto", L"g3out"}, {L"ext_auto", L"g3in"}, {L"ig3", L"ig3"},    {L"ig3_ext", L"ig3"},
        {L"g4", L"g4"},       {L"g4_ext", L"g4"},
    };
    for (const auto& [text, lineType] : kFaxCodes) {
        if (code == text) return {lineType, L"h323", false};
    }
    // h323 and sip name a protocol rather than a fax line, so they mark an IP-fax destination with
    // line type g3.
    if (code == L"h323") return {L"g3", L"h323", true};
    if (code == L"sip") return {L"g3", L"sip", true};
    // An unknown code leaves the line type unset and keeps the h323 protocol.
    return {std::nullopt, L"h323", false};
}

}  // namespace wrenlet
