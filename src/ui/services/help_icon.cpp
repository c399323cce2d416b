/*
 * Gives a button the theme's "help-contents" icon, or the style's question-mark message icon when
 * the theme lacks it.
 */
#include "ui/services/help_icon.h"

#include <QAbstractButton>
#include <QIcon>
#include <QStyle>

namespace ui {

void setHelpIcon(QAbstractButton* button) {
    if (!button) return;
    const QIcon fallback = button->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    button->setIcon(QIcon::fromTheme(QStringLiteral("help-contents"), fallback));
}

}  // namespace ui
