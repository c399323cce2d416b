#pragma once
// The small JSON vocabulary `zabtool dump` needs. Texts are written as UTF-8; a lone surrogate,
// which UTF-8 cannot carry, is written as a \uXXXX escape so that it is not lost.
#include <string>

namespace cli {

// text as a quoted JSON string.
std::string jsonString(const std::wstring& text);
std::string jsonString(const std::string& asciiText);

}  // namespace cli
