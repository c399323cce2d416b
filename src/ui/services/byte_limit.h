#pragma once
// The live limit of an edit field, applied to what was just typed, pasted or dropped: characters
// of it the code page cannot carry are dropped, and when the text exceeds the field's byte limit
// it loses characters from the end of that part, so the old head and tail of the text survive a
// paste into the middle. The rest of the text is never touched.
#include <cstddef>
#include <string>

namespace ui {

struct LimitedText {
    std::wstring text;
    std::size_t caret = 0;  // UTF-16 units; only meaningful when changed
    bool changed = false;
    std::size_t filteredUnits = 0;  // UTF-16 units dropped because the code page cannot carry them
};

// previous: the field's text before the change; current: after it; caret: the selection start
// after the change, in UTF-16 units. Linear in the length of the texts.
LimitedText limitText(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                      std::size_t limitBytes, const std::string& codePage);

// Bytes the character takes in the code page, 0 when the code page cannot carry it exactly
// (no conversion to a look-alike, and U+0007, which the filter uses as its marker, never).
std::size_t ansiCharBytes(wchar_t ch, const std::string& codePage);

}  // namespace ui
