/*
 * Reads and writes the recent-books list in QSettings under one fixed group, as a count "num" and
 * entries "file1" onward.
 */
#include "ui/services/settings_store.h"

#include "ui/services/qt_text.h"

#include <QSettings>

#include <algorithm>

namespace ui {
namespace {

// Far beyond any list the editor writes; a damaged count must not make us read forever.
constexpr int kMaxStoredFiles = 10000;

void openGroup(QSettings& settings) { settings.beginGroup(QStringLiteral("AddressBook2")); }

}  // namespace

std::vector<std::wstring> QtRecentFilesStore::load() {
    QSettings settings(QStringLiteral("ORVANE"), QStringLiteral("PC FAX"));
    openGroup(settings);
    bool ok = false;
    int count = settings.value(QStringLiteral("num"), 0).toInt(&ok);
    // A missing, non-numeric or negative count reads as no files, and the cap bounds both the
    // reserve and the loop.
    if (!ok || count < 0) count = 0;
    count = std::min(count, kMaxStoredFiles);
    std::vector<std::wstring> files;
    files.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        // Keys are 1-based, so element 0 of the result comes from "file1".
        files.push_back(toWString(settings.value(QStringLiteral("file%1").arg(i)).toString()));
    }
    return files;
}

void QtRecentFilesStore::store(const std::vector<std::wstring>& files) {
    QSettings settings(QStringLiteral("ORVANE"), QStringLiteral("PC FAX"));
    openGroup(settings);
    // Since load reads only as many entries as num gives, older entries past a shorter list are
    // never read back.
    settings.setValue(QStringLiteral("num"), static_cast<int>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        settings.setValue(QStringLiteral("file%1").arg(i + 1), toQString(files[i]));
    }
}

}  // namespace ui
