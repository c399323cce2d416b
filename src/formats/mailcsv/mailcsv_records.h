#pragma once
// How one row of a mail-client CSV becomes a destination: which of several name, fax and mail
// columns wins, readings in hiragana, fax numbers in the form a line dials, and the row's groups.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/fax_number_normalize.h"
#include "formats/mailcsv/mailcsv_columns.h"
#include "formats/common/person_info.h"

struct MailRowRules {
    bool japaneseMode = false;  // readings kept, names written "last first"
    FaxNumberStyle faxStyle;
};

struct MailRow {
    PersonInfo person;  // fields 0..13, index unset
    std::vector<std::wstring> groups;
    bool faxExtensionDropped = false;  // the fax number came with an extension, left out
};

// The destination a row describes; columns beyond the row's cells read empty.
MailRow mailRowOf(std::span<const std::wstring> cells, const std::vector<MailColumn>& columns,
                  const MailRowRules& rules);

// Group names of a "Categories" (";"-separated) or Google ("a ::: b") cell: trimmed, a leading
// "* " dropped, the system label "myContacts" and empty names dropped.
std::vector<std::wstring> groupNamesOf(std::wstring_view cell);
