#pragma once
// Where a page lies inside the help collection.
#include <QString>
#include <QUrl>

namespace ui {

// The address of topic (a page path such as "/Orvadres/IDH_ADDRBOOK_DLG.htm") inside the help
// registered under helpNamespace.
QUrl topicUrl(const QString& helpNamespace, const QString& topic);

}  // namespace ui
