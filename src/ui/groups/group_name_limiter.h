#pragma once
// The live byte limit of the group name fields, used as a FieldLimiter's rule. Like the
// destination fields, characters the code page cannot carry are dropped and the part just typed or
// pasted is cut to the byte limit; the caret differs: it goes to the caret position after the
// change minus the units the cut removed, while characters dropped by the code-page filter do not
// move it.
#include <cstddef>
#include <string>

#include "ui/services/byte_limit.h"

namespace ui {

// previous and current: the text before and after the change; caret: the caret after the change,
// in UTF-16 units. changed tells whether anything was dropped.
LimitedText limitGroupName(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                           std::size_t limitBytes, const std::string& codePage);

// The group name fields' limit in bytes.
constexpr std::size_t GroupNameLimitBytes = 64;

}  // namespace ui
