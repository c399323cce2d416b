#include "ui/help/help_service.h"

#include "ui/help/help_topics.h"
#include "ui/services/qt_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVariant>

namespace ui {

ViewerHelpService::ViewerHelpService(QStringList searchPaths) : searchPaths_(std::move(searchPaths)) {}

bool ViewerHelpService::showTopic(const QString& helpFile, const QString& topic) {
    for (const QString& viewer : {QStringLiteral("xchm"), QStringLiteral("kchmviewer")}) {
        const QString program = searchPaths_.isEmpty() ? QStandardPaths::findExecutable(viewer)
                                                       : QStandardPaths::findExecutable(viewer, searchPaths_);
        if (program.isEmpty()) continue;
        return QProcess::startDetached(program, viewerArguments(viewer, helpFile, topic));
    }
    return false;
}

QStringList viewerArguments(const QString& viewer, const QString& helpFile, const QString& topic) {
    const QString absolute = QFileInfo(helpFile).absoluteFilePath();
    if (viewer == QLatin1String("kchmviewer")) return {QStringLiteral("-showPage"), topic, absolute};
    // xchm takes the page inside the file as a fragment of the file's location.
    return {QStringLiteral("file:") + absolute + QStringLiteral("#xchm:") + topic};
}

QString applicationHelpFile() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application ? application->property("helpFilePath").toString() : QString();
}

bool showHelp(HelpService& service, const QString& helpFile, const std::vector<int>& contexts) {
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) return false;
    return service.showTopic(helpFile, toQString(helpTopicForStack(contexts)));
}

}  // namespace ui
