#pragma once
// Dialog layouts come from the registered resource set, as ":/dialogs/<template>.ui".
#include <QString>

class QWidget;

namespace ui {

// The layout as a new widget under parent, or nullptr when the set has no such layout. Knows the
// editor's own widget classes (Bitmap).
QWidget* loadLayout(int templateId, QWidget* parent);

// Loads the layout into dialog, filling it with no margins; false without a layout.
bool installLayout(QWidget* dialog, int templateId);

QString iconPath(int iconId);

}  // namespace ui
