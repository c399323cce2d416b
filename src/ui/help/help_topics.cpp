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
    return helpTopic(contexts.empty() ? HelpMainDialog : contexts.back());
}

}  // namespace ui
