#pragma once
// Which page of the help belongs to which dialog. The dialog in front pushes its context on the
// main dialog's help-context stack, so the top of that stack names the page to show.
#include <string>
#include <vector>

namespace ui {

enum HelpContext : int {
    HelpMainDialog = 0,
    HelpGroupEditing = 1,
    HelpNewGroup = 2,
    HelpChangeGroup = 3,
};

// The page path inside the help; any unknown context gives the main dialog's page.
std::wstring helpTopic(int context);

// The page for the top of the stack; the main dialog's page when the stack is empty.
std::wstring helpTopicForStack(const std::vector<int>& contexts);

// The page of a dialog that keeps no context on the stack, by its layout template: the
// information dialogs (132, 133), the import reports (134, 135); any other gives the main page.
std::wstring helpTopicForTemplate(int templateId);

}  // namespace ui
