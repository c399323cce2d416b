/*
 * Adds keyboard mnemonics to label and button texts. applyMnemonics reads the "mnemonic" property
 * of every QLabel and QAbstractButton under root and rewrites its text through withMnemonic.
 */
#include "ui/services/mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace ui {
namespace {

constexpr const char* kProperty = "mnemonic";

QChar letterOf(const QObject* object) {
    const QString letter = object->property(kProperty).toString();
    // Only a property of exactly one character counts; anything else gives a null QChar, which
    // leaves the widget as it is.
    return letter.size() == 1 ? letter.front() : QChar();
}

}  // namespace

QString withMnemonic(const QString& text, QChar letter) {
    QString shown = text;
    // Doubling the ampersands first keeps them literal.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (shown.isEmpty() || letter.isNull()) return shown;
    const qsizetype at = shown.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0) return shown.insert(at, QLatin1Char('&'));
    const QString marked = QStringLiteral("(&") + letter.toUpper() + QLatin1Char(')');
    const qsizetype end = shown.size() - 1;
    // Without the letter, "(&X)" goes before a final ASCII or full-width colon, else at the end:
    // "Fax:" with n gives "Fax(&N):".
    if (shown[end] == QLatin1Char(':') || shown[end] == QChar(0xFF1A)) return shown.insert(end, marked);
    return shown + marked;
}

void applyMnemonics(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (const QChar letter = letterOf(label); !letter.isNull()) label->setText(withMnemonic(label->text(), letter));
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (const QChar letter = letterOf(button); !letter.isNull()) button->setText(withMnemonic(button->text(), letter));
    }
}

}  // namespace ui
