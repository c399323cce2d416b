#pragma once
// Button captions from the catalogue.
#include <string>

class QAbstractButton;

namespace ui {

// Sets the caption of button (null: nothing). The catalogue's captions carry no mnemonics, so a
// command gets the fixed shortcut given here, shown as its tool tip; shortcut may be null.
void setCaption(QAbstractButton* button, const std::wstring& text, const char* shortcut);

}  // namespace ui
