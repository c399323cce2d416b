#pragma once
// Result codes of a parse and the records of destinations and groups the merge refused, with the
// catalogue keys the import command shows for them.
#include <cstdint>
#include <string>
#include <vector>

enum ParseResult : int {
    ParseOk = 0,
    ParseCannotOpen = 1,     // cannot be opened, or the parse failed unexpectedly
    ParseIllegalFormat = 2,  // not of the expected format
    ParseEmptyFile = 3,      // holds no line at all
};

// Catalogue key of the message for a non-zero parse result; empty for 0.
std::wstring parseResultMessageKey(int result);

enum class ImportErrorCode : std::int32_t {
    IllegalName = 0,
    IllegalNameFurigana = 1,
    IllegalCompany = 2,
    IllegalCompanyFurigana = 3,
    IllegalDepartment = 4,
    IllegalHonorific = 5,
    IllegalFax = 6,
    IllegalLineType = 7,
    IllegalMail = 8,
    IllegalSmtp = 9,
    IllegalIpFax = 10,
    IllegalProtocol = 11,
    IllegalDevice = 12,
    IllegalUseDevice = 13,
    IllegalGroupName = 14,
    IllegalGroupFurigana = 15,
    MissingRequiredItem = 16,
    TooManyDestinations = 17,
    TooManyGroups = 18,
    AlreadyInBook = 19,       // adding to a book: the book holds this destination already
    GroupAlreadyInBook = 20,  // adding to a book: the book holds a group of this name already
    // Notices of what a reader changed or left out of a record it kept.
    FaxExtensionDropped = 21,  // the fax number's extension cannot be dialled and was left out
    LongLineDropped = 22,      // a line over the reader's length limit was left out
};

struct ImportError {
    std::int32_t index = 0;  // the source record concerned
    std::int32_t code = 0;   // an ImportErrorCode

    bool operator==(const ImportError&) const = default;
};

using ImportErrors = std::vector<ImportError>;

// Catalogue key shown for an error code; empty for a code without one.
std::wstring importErrorMessageKey(std::int32_t code);

// The import limits, also the number the texts of codes 17 and 18 carry.
inline constexpr int kMaxImportedDestinations = 2000;
inline constexpr int kMaxImportedGroups = 2000;
