#pragma once
// Another program writing a book while a window holds it open: the built zabtool, run as a second
// process with the settings the window tests use.
#include <QProcess>
#include <QString>
#include <string>

namespace uitest {

// The real command-line tool, as a second process, adds a destination to the book.
inline int addWithZabtool(const std::wstring& path, const QString& name) {
    QProcess zabtool;
    zabtool.start(QStringLiteral(ZAB_BIN_DIR "/zabtool"),
                  {QStringLiteral("--language"), QStringLiteral("english"), QStringLiteral("--lines"),
                   QStringLiteral("international"), QStringLiteral("add"), QString::fromStdWString(path),
                   QStringLiteral("0=") + name, QStringLiteral("100=0999")});
    if (!zabtool.waitForFinished(60000) || zabtool.exitStatus() != QProcess::NormalExit) return -1;
    return zabtool.exitCode();
}

}  // namespace uitest
