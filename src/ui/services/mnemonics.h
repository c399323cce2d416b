#pragma once
// Mnemonics for the catalogue's label texts, which carry none. A layout names each label's letter
// in its "mnemonic" property; the label's buddy then takes the focus on Alt and that letter.
#include <QChar>
#include <QString>

class QWidget;

namespace ui {

// text with "&" before the first occurrence of letter (either case), or, when the text lacks it
// (a Japanese caption), with "(&X)" before a closing colon. Ampersands of the text stay text.
QString withMnemonic(const QString& text, QChar letter);

// Rewrites the text of every label and button under root whose layout gives a mnemonic.
void applyMnemonics(QWidget* root);

}  // namespace ui
