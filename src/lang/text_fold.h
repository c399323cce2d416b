#pragma once
// Folding texts so that spellings people cannot tell apart on screen compare equal: full- and
// half-width forms, hiragana against katakana, letter case. The find field and the duplicate
// finder share it.
#include <string>
#include <string_view>

namespace lang {

// Full-width ASCII made half-width, the ideographic space a plain space, and katakana (full- or
// half-width, vu and the small ka and ke included) made hiragana.
std::wstring foldWidthAndKana(std::wstring_view text);

// Letters case-folded by Unicode's simple mapping, without regard to the process locale.
std::wstring foldCase(std::wstring_view text);

// The key under which two names count as the same: width, kana and case folded, every space
// (ideographic and no-break ones too) removed. Empty when the name holds nothing else.
std::wstring foldName(std::wstring_view text);

}  // namespace lang
