#include "ui/services/field_limiter.h"

#include "platform/codepage.h"
#include "ui/services/byte_limit.h"
#include "ui/services/qt_text.h"

#include <QLineEdit>

namespace ui {

FieldLimiter::FieldLimiter(QLineEdit* edit, std::size_t limitBytes, std::string codePage, LimitRule rule)
    : QObject(edit),
      edit_(edit),
      limitBytes_(limitBytes),
      codePage_(codePage.empty() ? platform::ansiCodePage() : std::move(codePage)),
      rule_(rule),
      previous_(edit->text()) {
    // Only the user's typing, pasting and dropping is limited (Qt reports those as edits, and
    // before the change itself); text the program puts in is shown as it is.
    connect(edit, &QLineEdit::textEdited, this, &FieldLimiter::onTextEdited);
    connect(edit, &QLineEdit::textChanged, this, &FieldLimiter::onTextChanged);
}

void FieldLimiter::onTextChanged() {
    // The field's own text, not the signal's: after a correction Qt still reports the edit's text.
    if (!busy_) previous_ = edit_->text();
}

void FieldLimiter::onTextEdited(const QString& text) {
    if (busy_) return;  // our own correction below
    QString settled = text;
    try {
        const LimitedText limited = rule_(toWString(previous_), toWString(text),
                                              static_cast<std::size_t>(edit_->cursorPosition()), limitBytes_, codePage_);
        if (limited.changed) {
            settled = toQString(limited.text);
            busy_ = true;
            edit_->setText(settled);
            edit_->setCursorPosition(static_cast<int>(limited.caret));
            busy_ = false;
        }
    } catch (...) {
        busy_ = false;  // keep whatever the field holds; a change handler never throws
    }
    previous_ = settled;
    emit textSettled(settled);
}

}  // namespace ui
