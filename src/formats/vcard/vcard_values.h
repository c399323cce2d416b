#pragma once
// Decoding of vCard values: transfer encoding, character set, escapes and structure.
#include <string>
#include <string_view>
#include <vector>

#include "formats/vcard/vcard_lines.h"

namespace vcard {

// Decodes quoted-printable "=XX" sequences; an '=' that starts no such sequence stays as it is.
std::string decodeQuotedPrintable(std::string_view bytes);

// The text of a value: quoted-printable undone when the line says so, then decoded from its
// CHARSET when given and known, else as UTF-8 when valid, else from fallbackCodePage, else as
// Latin-1 (which always succeeds). A byte-order mark at the start is dropped.
std::wstring decodeValue(const VCardLine& line, const std::string& fallbackCodePage);
// The same decoding for bytes that are not a whole value (a parameter's value).
std::wstring decodeBytes(std::string bytes, std::string_view charset, const std::string& fallbackCodePage);

enum class VCardVersion { v21, v30, v40 };

// Undoes backslash escapes: "\\", "\,", "\;" and, except in 2.1, "\n" or "\N" as a line break.
// Any other backslash is kept as it is.
std::wstring unescapeText(std::wstring_view text, VCardVersion version);

// Splits at every separator not preceded by a backslash, then unescapes each part.
std::vector<std::wstring> splitValue(std::wstring_view text, std::wstring_view separators, VCardVersion version);

// Escapes text for a 4.0 value: backslash, comma, semicolon and line breaks.
std::wstring escapeText(std::wstring_view text);

}  // namespace vcard
