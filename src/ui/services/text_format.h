#pragma once
// The formats of the catalogue ("%s" with a path or a name, "%d" with a limit, two "%d" with two
// counts).
// Catalogue texts come from files the user can edit, so a format is never trusted: conversions
// that do not match the argument, or come after it was used, produce nothing, and the result
// grows as needed instead of being cut at a fixed buffer.
#include <string>

namespace ui {

std::wstring formatWithText(const std::wstring& format, const std::wstring& argument);
std::wstring formatWithNumber(const std::wstring& format, long long number);
std::wstring formatWithNumbers(const std::wstring& format, long long first, long long second);

}  // namespace ui
