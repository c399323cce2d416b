#pragma once
// The live limit of an edit field: characters the code page cannot carry are dropped, and a text
// longer than the field's byte limit loses characters from the end of what was just typed or
// pasted, so the old head and tail of the text survive a paste into the middle.
#include <cstddef>
#include <string>

namespace ui {

struct LimitedText {
    std::wstring text;
    std::size_t caret = 0;  // UTF-16 units; only meaningful when changed
    bool changed = false;
};

// previous: the field's text before the change; current: after it; caret: the selection start
// after the change, in UTF-16 units. Linear in the length of the texts.
LimitedText limitText(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                      std::size_t limitBytes, const std::string& codePage);

// Bytes the character takes in the code page, 0 when the code page cannot carry it exactly
// (no conversion to a look-alike, and U+0007, which the filter uses as its marker, never).
std::size_t ansiCharBytes(wchar_t ch, const std::string& codePage);

}  // namespace ui
