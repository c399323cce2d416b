/*
 * Converts cells of the 18-column legacy list to the model's field numbers and codes and back. The
 * line type table serves both directions, and the group lists of a cell are cut at and joined with
 * '|'.
 */
#include "formats/legacy/legacy_columns.h"

#include <array>
#include <utility>

namespace legacy {
namespace {

// (file spelling, model code) of the fax line types.
const std::array<std::pair<const wchar_t*, const wchar_t*>, 7> kLineTypes = {{
    {L"G3", L"g3"},
    {L"G3-2", L"g3_2"},
    {L"G3-3", L"g3_3"},
    {L"G4", L"g4"},
    {L"G3OUT", L"g3out"},
    {L"G3IN", L"g3in"},
    {L"I-G3", L"ig3"},
}};

}  // namespace

int fieldOfColumn(int column) {
    static constexpr std::array<int, kColumnCount> fields = {
        0, 1, 2, 3, 4, 6, -1, -1, 5, 7, 8, -1, 9, 10, -1, 11, 12, 13,
    };
    // Column 8, the honorific, fills field 5 and column 5, the fax number, fills field 6; the four
    // group columns give -1.
    return column >= 0 && column < kColumnCount ? fields[column] : -1;
}

std::wstring_view lineTypeFromCsv(std::wstring_view cell) {
    for (const auto& [spelling, code] : kLineTypes)
        if (cell == spelling) return code;
    // Only the import knows "EXT"; the export writes it back as "G3".
    if (cell == L"EXT") return L"ext";
    return {};
}

std::wstring_view smtpFromCsv(std::wstring_view cell) {
    if (cell == L"0") return L"off";
    if (cell == L"1") return L"on";
    // Any other cell is returned as the same view, so the answer must not outlive the cell.
    return cell;
}

std::wstring_view protocolFromCsv(std::wstring_view cell) {
    // An empty cell takes H.323, the protocol that protocolToCsv writes for any code but "sip".
    if (cell.empty() || cell == L"H.323") return L"h323";
    if (cell == L"SIP") return L"sip";
    return {};
}

std::wstring_view useDeviceFromCsv(std::wstring_view cell) {
    if (cell == L"0") return L"off";
    if (cell == L"1") return L"on";
    return {};
}

std::wstring lineTypeToCsv(const std::wstring& code) {
    for (const auto& [spelling, known] : kLineTypes)
        if (code == known) return spelling;
    return L"G3";
}

std::wstring flagToCsv(const std::wstring& flag) { return flag == L"on" ? L"1" : L"0"; }

std::wstring protocolToCsv(const std::wstring& code) { return code == L"sip" ? L"SIP" : L"H.323"; }

void splitGroupList(std::wstring_view cell, std::vector<std::wstring_view>& names) {
    names.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = cell.find(L'|', start);
        if (bar == std::wstring_view::npos) break;
        names.push_back(cell.substr(start, bar - start));
        start = bar + 1;
    }
    // "A||B|" gives "A", "", "B", and "|" gives one empty name.
    if (start < cell.size()) names.push_back(cell.substr(start));
}

std::vector<std::wstring> splitGroupList(const std::wstring& cell) {
    std::vector<std::wstring_view> views;
    splitGroupList(cell, views);
    return std::vector<std::wstring>(views.begin(), views.end());
}

// Joining does not always reverse splitting: ["A", ""] joins to "A|", which splits back to ["A"].
std::wstring joinGroupList(const std::vector<std::wstring>& names) {
    std::wstring joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined.push_back(L'|');
        joined += names[i];
    }
    return joined;
}

}  // namespace legacy
