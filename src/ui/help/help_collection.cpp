#include "ui/help/help_collection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies source over target unless target already holds the same bytes; true when target then
// matches.
bool refresh(const QString& source, const QString& target, bool& changed) {
    const QByteArray wanted = contentOf(source);
    if (wanted.isEmpty()) return false;
    if (contentOf(target) == wanted) return true;
    QFile::remove(target);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(wanted) != wanted.size()) return false;
    changed = true;
    return true;
}

}  // namespace

QString writableCollection(const QString& collection) {
    const QFileInfo info(collection);
    if (!info.isFile()) return {};
    if (QFileInfo(info.absolutePath()).isWritable()) return info.absoluteFilePath();
    return cachedCollection(collection,
                            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help"));
}

QString cachedCollection(const QString& collection, const QString& cache) {
    const QFileInfo info(collection);
    if (!info.isFile() || !QDir().mkpath(cache)) return {};
    // The collection names its compressed help relative to itself, so both travel together.
    const QString base = info.completeBaseName();
    bool changed = false;
    for (const QString& suffix : {QStringLiteral(".qhc"), QStringLiteral(".qch")}) {
        if (!refresh(info.absolutePath() + QLatin1Char('/') + base + suffix, cache + QLatin1Char('/') + base + suffix,
                     changed))
            return {};
    }
    // A search index built from other pages would find the wrong ones.
    if (changed) QDir(cache + QStringLiteral("/.") + base).removeRecursively();
    return cache + QLatin1Char('/') + base + QStringLiteral(".qhc");
}

QUrl topicUrl(const QString& helpNamespace, const QString& topic) {
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(helpNamespace);
    url.setPath(QStringLiteral("/doc") + (topic.startsWith(QLatin1Char('/')) ? topic : QLatin1Char('/') + topic));
    return url;
}

}  // namespace ui
