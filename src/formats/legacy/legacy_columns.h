#pragma once
// The legacy CSV layout: 18 columns per line, no header. The value conversions between the file's
// spellings and the model's codes, in both directions.
#include <string>
#include <string_view>
#include <vector>

namespace legacy {

inline constexpr int kColumnCount = 18;

enum Column : int {
    Name = 0,
    NameFurigana = 1,
    Company = 2,
    CompanyFurigana = 3,
    Department = 4,
    FaxNumber = 5,
    FaxGroups = 6,
    FaxGroupFuriganas = 7,
    Honorific = 8,
    LineType = 9,
    Mail = 10,
    MailGroups = 11,
    Smtp = 12,
    IpFax = 13,
    IpFaxGroups = 14,
    Protocol = 15,
    Device = 16,
    UseDevice = 17,
};

// The PersonInfo field a column fills, or -1 for the group columns.
int fieldOfColumn(int column);

// Import conversions; all comparisons are exact on the whole cell. The answer is a constant text
// or, where the cell is kept as it is, the cell itself.
std::wstring_view lineTypeFromCsv(std::wstring_view cell);   // "G3" -> "g3", ...; unknown -> empty
std::wstring_view smtpFromCsv(std::wstring_view cell);       // "0" off, "1" on, anything else as is
std::wstring_view protocolFromCsv(std::wstring_view cell);   // empty and "H.323" h323, "SIP" sip; else empty
std::wstring_view useDeviceFromCsv(std::wstring_view cell);  // "0" off, "1" on; else empty

// Export conversions.
std::wstring lineTypeToCsv(const std::wstring& code);  // unknown codes, "ext" included, -> "G3"
std::wstring flagToCsv(const std::wstring& flag);      // "on" -> "1", else "0"
std::wstring protocolToCsv(const std::wstring& code);  // "sip" -> "SIP", else "H.323"

// Cuts a group list at every "|": inner empty pieces stay, an empty last piece is dropped and an
// empty cell gives no names.
std::vector<std::wstring> splitGroupList(const std::wstring& cell);
// The same into names, as views of cell.
void splitGroupList(std::wstring_view cell, std::vector<std::wstring_view>& names);
std::wstring joinGroupList(const std::vector<std::wstring>& names);

// What the export writes for an empty furigana.
inline const wchar_t* const kNoData = L"NODATA";

}  // namespace legacy
