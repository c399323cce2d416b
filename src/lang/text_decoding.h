#pragma once
// The two decoding steps every catalogue text goes through: UTF-8 bytes to UTF-16 units, then
// the backslash escapes a translator may write into a text.
#include <optional>
#include <string>
#include <string_view>

namespace lang {

// Strict UTF-8 to UTF-16: one- to four-byte sequences, continuation bytes 10xxxxxx, overlong
// forms and values above U+10FFFF refused, four-byte sequences become surrogate pairs. A
// three-byte surrogate value is kept as its single unit. nullopt when any sequence is refused or
// incomplete.
std::optional<std::u16string> utf8ToUtf16(std::string_view bytes);

// Resolves C-style escapes, left to right: \" \' \? \\, \a \b \f \n \r \t \v, \x with 1 to 3
// hexadecimal digits, \ with 1 to 3 octal digits (each one UTF-16 unit); \x without a digit
// yields nothing, a backslash before any other character yields that character, a trailing
// backslash yields nothing.
std::u16string resolveEscapes(std::u16string_view text);

}  // namespace lang
