#pragma once
// The help collection a language opens, and a place where its search index can be written.
#include <QString>
#include <QUrl>

namespace ui {

// The collection file the help engine may open: the given one when its folder is writable (the
// engine keeps its search index beside it), otherwise a copy with its compressed help in the
// user's cache folder, refreshed when the originals change. Empty when collection is not a file
// or the copy fails.
QString writableCollection(const QString& collection);

// The copy of collection and its compressed help in cacheFolder, written when missing or
// different from the originals (an older search index is then dropped). Empty when it fails.
QString cachedCollection(const QString& collection, const QString& cacheFolder);

// The address of topic (a page path such as "/Orvadres/IDH_ADDRBOOK_DLG.htm") inside the help
// registered under helpNamespace.
QUrl topicUrl(const QString& helpNamespace, const QString& topic);

}  // namespace ui
