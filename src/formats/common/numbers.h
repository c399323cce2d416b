#pragma once
// Numbers in the cells of the older lists: group numbers, lists of them and version parts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The decimal number a cell holds (white space around it allowed; sign, fraction and exponent
// too), rounded to the nearest integer with halves away from zero. Text that is not wholly a
// number, such as "1x", reads as 0. A number beyond the 32-bit range gives nullopt: it can name
// nothing.
std::optional<std::int32_t> readNumber(std::wstring_view text);

// The text cut at every separator; empty pieces are kept.
std::vector<std::wstring_view> splitAt(std::wstring_view text, wchar_t separator);

// The numbers of a list such as "1,4,7". An empty piece names no number and is left out, and so
// is a number beyond the 32-bit range; other pieces read as readNumber does.
std::vector<std::int32_t> readNumberList(std::wstring_view text, wchar_t separator);
// The same into numbers, which is emptied first: readers call it for every line.
void readNumberList(std::wstring_view text, wchar_t separator, std::vector<std::int32_t>& numbers);
