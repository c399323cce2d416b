/*
 * Applies the shared byte limit to a group name edit, then recomputes the caret so that only the
 * cut part moves it.
 */
#include "ui/groups/group_name_limiter.h"

#include "platform/utf16.h"

#include <algorithm>

namespace ui {

LimitedText limitGroupName(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                           std::size_t limitBytes, const std::string& codePage) {
    LimitedText result = limitText(previous, current, caret, limitBytes, codePage);
    const std::size_t keptUnits = platform::utf16Length(result.text);
    const std::size_t removedUnits = platform::utf16Length(current) - keptUnits;
    const std::size_t trimmedUnits = removedUnits - result.filteredUnits;
    // For example, with current at 10 units, caret 8, 6 units kept and 1 filtered, 4 units were
    // removed and 3 of them were trimmed, so the caret goes to 5. A caret at or before the trimmed
    // count goes to 0.
    result.caret = std::min(caret > trimmedUnits ? caret - trimmedUnits : 0, keptUnits);
    return result;
}

}  // namespace ui
