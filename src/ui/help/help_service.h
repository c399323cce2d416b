#pragma once
// Opening the help at a page, behind a small interface so that tests can script it, and the
// message shown when there is no help to open.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class Lang;
class QWidget;

namespace ui {

class MessageService;

class HelpService {
public:
    virtual ~HelpService() = default;
    // Shows page topic of the help collection helpFile; false when it could not be opened.
    virtual bool showTopic(const QString& helpFile, const QString& topic) = 0;
};

// The editor's help window, with its texts from lang.
class HelpWindowService : public HelpService {
public:
    explicit HelpWindowService(const Lang* lang = nullptr);
    bool showTopic(const QString& helpFile, const QString& topic) override;

private:
    const Lang* lang_;
};

// The help collection the application chose at start-up (its "helpFilePath" property); empty
// when there is no application or no path.
QString applicationHelpFile();

// The help command: shows the page of the top of the help-context stack when helpFile names an
// existing file. False when it does not or the service could not show it.
bool showHelp(HelpService& service, const QString& helpFile, const std::vector<int>& contexts);
bool showHelpTopic(HelpService& service, const QString& helpFile, const std::wstring& topic);

// Tells the user that the help at helpFile could not be opened.
void showHelpMissing(MessageService& messages, QWidget* owner, const Lang* lang, const QString& helpFile);

// F1 anywhere in dialog opens the application's help at topic, or tells that it is missing.
// For the dialogs that have no help button of their own.
void addHelpKey(QWidget* dialog, const Lang* lang, const std::wstring& topic);

}  // namespace ui
