#pragma once
// The Help buttons show a question mark: the style's own help icon reads as "stop" in several
// styles.
class QAbstractButton;

namespace ui {

// Sets the question-mark icon on button (null: nothing).
void setHelpIcon(QAbstractButton* button);

}  // namespace ui
