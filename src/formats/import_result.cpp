/*
 * Maps parse results and import error codes to the catalogue keys of their messages.
 */
#include "formats/import_result.h"

#include <array>

std::wstring parseResultMessageKey(int result) {
    switch (result) {
    case ParseOk: return {};
    case ParseIllegalFormat: return L"warning_import_illegal_file";
    case ParseEmptyFile: return L"warning_import_filesize";
    // ParseCannotOpen and any unknown result share the cannot-open message.
    default: return L"warning_import_cannot_open";
    }
}

std::wstring importErrorMessageKey(std::int32_t code) {
    // Entry n is the key of ImportErrorCode n, so the order must follow the enum: code 19 gives
    // the duplicate key and 22 the long-line key.
    static const std::array<const wchar_t*, 23> keys = {
        L"warning_import_illegal_name",
        L"warning_import_illegal_name_furigana",
        L"warning_import_illegal_company",
        L"warning_import_illegal_company_furigana",
        L"warning_import_illegal_department_name",
        L"warning_import_illegal_keisho",
        L"warning_import_iillegal_fax",
        L"warning_import_iillegal_line",
        L"warning_import_illegal_mail",
        L"warning_import_illegal_smtp",
        L"warning_import_illegal_ipfax",
        L"warning_import_illegal_protocol",
        L"warning_import_illegal_device",
        L"warning_import_illegal_use_device",
        L"warning_import_illegal_groupname",
        L"warning_import_illegal_groupname_furigana",
        L"warning_import_no_must_item",
        L"warning_import_max_phone",
        L"warning_import_max_group",
        L"warning_import_duplicate",
        L"warning_import_duplicate_group",
        L"warning_import_fax_extension",
        L"warning_import_long_line",
    };
    // A negative code or one from 23 up has no message and gives the empty text.
    if (code < 0 || code >= static_cast<std::int32_t>(keys.size())) return {};
    return keys[code];
}
