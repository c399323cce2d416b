#pragma once
// Opening the compiled help file at a page, behind a small interface so that tests can script it.
#include <QString>
#include <QStringList>
#include <vector>

namespace ui {

class HelpService {
public:
    virtual ~HelpService() = default;
    // Shows page topic of the existing help file; false when nothing could show it.
    virtual bool showTopic(const QString& helpFile, const QString& topic) = 0;
};

// Starts the first installed help viewer found (xchm, then kchmviewer) as a process of its own,
// which the user closes like any window. Without a viewer nothing happens.
class ViewerHelpService : public HelpService {
public:
    // searchPaths: folders to look for the viewers in; empty means the PATH.
    explicit ViewerHelpService(QStringList searchPaths = {});
    bool showTopic(const QString& helpFile, const QString& topic) override;

private:
    QStringList searchPaths_;
};

// The arguments that make viewer (its program name) open helpFile at topic.
QStringList viewerArguments(const QString& viewer, const QString& helpFile, const QString& topic);

// The help file path the application set at start-up (its "helpFilePath" property); empty when
// there is no application or no path.
QString applicationHelpFile();

// The help command: when helpFile is set and names an existing file, asks service for the page of
// the top of the help-context stack; otherwise does nothing. True when the service was asked.
bool showHelp(HelpService& service, const QString& helpFile, const std::vector<int>& contexts);

}  // namespace ui
