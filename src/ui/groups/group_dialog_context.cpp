/*
 * Shows a group dialog's message box through the opener's message service, or through a
 * QtMessageService made for this one call when none was given.
 */
#include "ui/groups/group_dialog_context.h"

#include "ui/services/qt_text.h"

namespace ui {

int GroupDialogContext::message(QWidget* owner, const std::wstring& title, const std::wstring& text,
                                MessageStyle style) const {
    if (messages) return messages->show(owner, toQString(title), toQString(text), style);
    QtMessageService fallback;
    return fallback.show(owner, toQString(title), toQString(text), style);
}

}  // namespace ui
