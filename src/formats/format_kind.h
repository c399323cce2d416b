#pragma once
// The formats a book is imported from or exported to, one name each (see README.md here). The
// numbers are the fax driver's format selectors, which the import command is built around.
#include <optional>
#include <string>
#include <string_view>

enum class FormatKind : int {
    Legacy = 0,   // the fax driver's CSV list
    Tamsin = 1,   // the sectioned and tagged lists
    Wrenlet = 2,  // the header-mapped list
    VCard = 3,
    MailCsv = 4,  // a mail client's or spreadsheet's CSV with a header row
};

// The kind of a format selector: any value other than 1 to 4 is the legacy list.
FormatKind formatKindOfSelector(int selector);

// The name zabtool and the fuzz targets use: "legacy", "tamsin", "wrenlet", "vcard", "mailcsv".
std::string formatName(FormatKind kind);
// The kind of a name, "csv" taken as "mailcsv"; nullopt for any other text.
std::optional<FormatKind> formatKindNamed(std::string_view name);
