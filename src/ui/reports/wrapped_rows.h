#pragma once
// Rows of a list that show long texts whole: wrapped within their column, each row as tall as
// its text needs, and the text as a tool tip.
class QTreeWidget;

namespace ui {

// Call once the rows are in; later rows get the height they need but no tool tip.
void wrapRows(QTreeWidget* list);

}  // namespace ui
