#pragma once
// The text browser of the help window: it reads pages, style sheets and pictures from the help
// engine.
#include <QTextBrowser>

class QHelpEngineCore;

namespace ui {

class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    HelpBrowser(QHelpEngineCore* engine, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngineCore* engine_;
};

}  // namespace ui
