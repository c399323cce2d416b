/*
 * Maps help contexts and dialog template numbers to page paths; any unmatched value gives the main
 * dialog's page.
 */
#include "ui/help/help_topics.h"

namespace ui {

std::wstring helpTopic(int context) {
    switch (context) {
    case HelpGroupEditing: return L"/Orvadres/IDH_GROUPEDIT_DLG.htm";
    case HelpNewGroup: return L"/Orvadres/IDH_NEWGROUP_DLG.htm";
    case HelpChangeGroup: return L"/Orvadres/IDH_CHANGEGROUP_DLG.htm";
    default: return L"/Orvadres/IDH_ADDRBOOK_DLG.htm";
    }
}

std::wstring helpTopicForStack(const std::vector<int>& contexts) {
    // For example, the stack {0, 2} gives the new-group page.
    return helpTopic(contexts.empty() ? HelpMainDialog : contexts.back());
}

std::wstring helpTopicForTemplate(int templateId) {
    switch (templateId) {
    case 132:
    case 133: return L"/Orvadres/IDH_INFO_DLG.htm";
    case 134:
    case 135: return L"/Orvadres/IDH_IMPORTERROR_DLG.htm";
    default: return helpTopic(HelpMainDialog);
    }
}

}  // namespace ui
