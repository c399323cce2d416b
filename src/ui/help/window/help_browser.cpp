#include "ui/help/window/help_browser.h"

#include <QHelpEngineCore>

namespace ui {

HelpBrowser::HelpBrowser(QHelpEngineCore* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
    // Every page lives inside the help; nothing is fetched from elsewhere.
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) return engine_->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

}  // namespace ui
