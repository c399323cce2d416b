#pragma once
// Columns of the header-mapped list, found by their header names, and its line type codes.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "formats/common/csv_table.h"

namespace wrenlet {

enum Column : std::size_t {
    IndexNumber,  // "Index in ACLs and Groups"
    EntryType,
    Name,
    PhoneticName,
    FaxDestination,
    FaxLineType,
    IfaxEnable,
    IfaxAddress,
    IfaxDirectSmtp,
    EmailAddress,
    DirectSmtp,
    RegistrationNo,
    Groups,
    kColumnCount
};

// Where each column sits in the file; nullopt for a column the header does not name.
using ColumnMap = std::array<std::optional<std::size_t>, kColumnCount>;

// Maps the header row's cells (exact, whole-cell names; a later duplicate wins).
ColumnMap mapHeader(const Csv::table_t& header);
// True when the index, entry type and name columns are all present.
bool hasRequiredColumns(const ColumnMap& columns);

struct LineTypeCode {
    std::optional<std::wstring> lineType;  // nullopt: not set
    std::wstring protocol;
    bool ipFax = false;  // the fax destination is an IP-fax address
};
LineTypeCode lineTypeCode(const std::wstring& code);

}  // namespace wrenlet
