/*
 * Sets a button's caption and, when a shortcut is given, that fixed shortcut, shown as its tool
 * tip in the platform's notation.
 */
#include "ui/services/captions.h"

#include <QAbstractButton>
#include <QKeySequence>

#include "ui/services/qt_text.h"

namespace ui {

void setCaption(QAbstractButton* button, const std::wstring& text, const char* shortcut) {
    if (!button) return;
    button->setText(toQString(text));
    if (shortcut) {
        button->setShortcut(QKeySequence(QLatin1String(shortcut)));
        button->setToolTip(button->shortcut().toString(QKeySequence::NativeText));
    }
}

}  // namespace ui
