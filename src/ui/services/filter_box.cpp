/*
 * Wires a find field to its window: it forwards every text change as changed, takes the focus on
 * the window's Find shortcut, and empties on Escape through an event filter; a null field stops
 * the constructor early.
 */
#include "ui/services/filter_box.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include "ui/services/qt_text.h"

namespace ui {

FilterBox::FilterBox(QLineEdit* edit, QWidget* window, const QString& placeholder) : QObject(window), edit_(edit) {
    if (!edit_) return;
    edit_->setPlaceholderText(placeholder);
    edit_->setClearButtonEnabled(true);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &FilterBox::changed);
    auto* find = new QShortcut(QKeySequence::Find, window);
    find->setContext(Qt::WindowShortcut);
    // Selecting all lets the next keystroke replace the old filter.
    connect(find, &QShortcut::activated, this, [this] {
        edit_->setFocus(Qt::ShortcutFocusReason);
        edit_->selectAll();
    });
}

QString FilterBox::text() const { return edit_ ? edit_->text() : QString(); }

bool FilterBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !edit_->text().isEmpty()) {
        edit_->clear();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Every "{shown}" and "{total}" is replaced, so "{shown} of {total}" with 3 and 10 gives "3 of
// 10".
QString findCountText(const std::wstring& pattern, int shown, int total) {
    QString text = toQString(pattern);
    text.replace(QLatin1String("{shown}"), QString::number(shown));
    text.replace(QLatin1String("{total}"), QString::number(total));
    return text;
}

}  // namespace ui
