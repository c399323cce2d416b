/*
 * Keeps a group-name line edit within LimitBytes bytes of a code page: each change goes through
 * limitGroupName, and a shortened result is written back with the caret moved to match.
 */
#include "ui/group_name_limiter.h"

#include "platform/codepage.h"
#include "platform/utf16.h"
#include "ui/qt_text.h"

#include <QLineEdit>
#include <algorithm>

namespace ui {

// limitText shortens the text, and the caret then moves back by the units cut for length, not
// counting units dropped because they take no bytes in the code page. Example: 10 units in, 2 of
// them zero-byte, 6 kept gives 4 removed and 2 trimmed, so caret 7 becomes 5, capped at 6.
LimitedText limitGroupName(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                           std::size_t limitBytes, const std::string& codePage) {
    LimitedText result = limitText(previous, current, caret, limitBytes, codePage);
    std::size_t filteredUnits = 0;
    for (wchar_t ch : current) {
        // Characters above 0xFFFF count as two UTF-16 units.
        if (ansiCharBytes(ch, codePage) == 0) filteredUnits += static_cast<char32_t>(ch) > 0xFFFF ? 2 : 1;
    }
    const std::size_t keptUnits = platform::utf16Length(result.text);
    const std::size_t removedUnits = platform::utf16Length(current) - keptUnits;
    const std::size_t trimmedUnits = removedUnits > filteredUnits ? removedUnits - filteredUnits : 0;
    result.caret = std::min(caret > trimmedUnits ? caret - trimmedUnits : 0, keptUnits);
    return result;
}

GroupNameLimiter::GroupNameLimiter(QLineEdit* edit, std::string codePage)
    : QObject(edit),
      edit_(edit),
      codePage_(codePage.empty() ? platform::ansiCodePage() : std::move(codePage)),
      previous_(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, &GroupNameLimiter::onTextChanged);
}

void GroupNameLimiter::onTextChanged(const QString& text) {
    if (busy_) return;  // our own write-back below
    QString settled = text;
    try {
        const LimitedText limited = limitGroupName(toWString(previous_), toWString(text),
                                                   static_cast<std::size_t>(edit_->cursorPosition()), LimitBytes,
                                                   codePage_);
        if (limited.changed) {
            settled = toQString(limited.text);
            // setText raises textChanged again; busy_ makes that nested call return at once.
            busy_ = true;
            edit_->setText(settled);
            edit_->setCursorPosition(static_cast<int>(limited.caret));
            busy_ = false;
        }
    } catch (...) {
        busy_ = false;  // keep whatever the field holds; a change handler never throws
    }
    previous_ = settled;
}

}  // namespace ui
