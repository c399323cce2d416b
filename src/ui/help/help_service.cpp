/*
 * Connects the help command to the help window. HelpWindowService fetches the window's calls and
 * hands them the catalogue texts, and the free functions find the application's collection, map
 * the context stack to a page and warn when nothing can be shown. addHelpKey ties these together,
 * building a new service on each F1 press.
 */
#include "ui/help/help_service.h"

#include "lang/lang.h"
#include "ui/help/help_topics.h"
#include "ui/help/help_window_calls.h"
#include "ui/services/message_service.h"
#include "ui/services/qt_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace ui {

HelpWindowService::HelpWindowService(const Lang* lang) : lang_(lang) {}

bool HelpWindowService::showTopic(const QString& helpFile, const QString& topic) {
    const HelpWindowCalls* window = helpWindow();
    // Null when no program provided the window and the module could not be loaded.
    if (!window) return false;
    // Without a catalogue every caption is empty.
    const auto text = [this](const wchar_t* key) { return lang_ ? toQString(lang_->text(key)) : QString(); };
    const HelpTexts texts{text(L"help_window"), text(L"help_back"),  text(L"help_forward"),
                          text(L"help_contents"), text(L"help_index"), text(L"help_search")};
    return window->showTopic(texts, helpFile, topic);
}

QString applicationHelpFile() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application ? application->property("helpFilePath").toString() : QString();
}

bool showHelpTopic(HelpService& service, const QString& helpFile, const std::wstring& topic) {
    // Checked first, so an empty or missing path fails before showTopic can load the help module.
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) return false;
    return service.showTopic(helpFile, toQString(topic));
}

bool showHelp(HelpService& service, const QString& helpFile, const std::vector<int>& contexts) {
    return showHelpTopic(service, helpFile, helpTopicForStack(contexts));
}

void showHelpMissing(MessageService& messages, QWidget* owner, const Lang* lang, const QString& helpFile) {
    const auto text = [lang](const wchar_t* key) { return lang ? toQString(lang->text(key)) : QString(); };
    // The file the editor looked for tells an administrator what to install.
    QString message = text(L"help_missing");
    // An empty path adds nothing, so the message ends with the catalogue text.
    if (!helpFile.isEmpty()) message += QStringLiteral("\n\n") + helpFile;
    messages.show(owner, text(L"dialog_error"), message, MessageStyle::Warning);
}

void addHelpKey(QWidget* dialog, const Lang* lang, const std::wstring& topic) {
    auto* key = new QShortcut(QKeySequence::HelpContents, dialog);
    // lang is kept as a raw pointer, so it must stay valid while the dialog lives.
    QObject::connect(key, &QShortcut::activated, dialog, [dialog, lang, topic] {
        HelpWindowService help(lang);
        // Read at each press, so the current property value is used.
        const QString file = applicationHelpFile();
        if (showHelpTopic(help, file, topic)) return;
        QtMessageService messages;
        showHelpMissing(messages, dialog, lang, file);
    });
}

}  // namespace ui
