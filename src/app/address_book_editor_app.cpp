#include "app/address_book_editor_app.h"

#include <QApplication>
#include <QDir>
#include <QWindow>
#include <iostream>

#include "app/about_dlg.h"
#include "app/code_page_check.h"
#include "app/early_start.h"
#include "app/font_warm_up.h"
#include "app/command_line.h"
#include "app/resource_set.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "platform/codepage.h"
#include "ui/help/help_window_calls.h"
#include "ui/main_window/main_dialog.h"
#include "ui/services/message_service.h"

namespace {

QString toQString(const std::wstring& text) {
    return QString::fromStdWString(text);
}

std::vector<std::wstring> commandLineParameters() {
    QStringList arguments = QCoreApplication::arguments();
    std::vector<std::wstring> parameters;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        parameters.push_back(arguments[i].toStdWString());
    }
    return parameters;
}

}  // namespace

bool CAddressBookEditorApp::InitInstance() {
    try {
        const std::wstring executable = QCoreApplication::applicationFilePath().toStdWString();
        const std::wstring name =
            app::instanceName(app::executableBaseName(executable), app::currentUserName());
        const std::wstring folder = app::editorFolder();
        if (!instanceMutex_.acquire(name)) {
            // Not silent when no copy runs and the lock itself is unusable.
            if (!instanceMutex_.problem().empty()) std::cerr << "AddressBookEditor: " << instanceMutex_.problem() << '\n';
            runSecondCopy(name);
            return false;
        }
        runFirstCopy(folder, name);
    } catch (...) {
        // The editor ends without a message.
    }
    return false;
}

int CAddressBookEditorApp::ExitInstance() {
    instanceMutex_.release();
    return 0;
}

void CAddressBookEditorApp::runSecondCopy(const std::wstring& name) {
    // The greeting is the instance name, so the running copy answers whatever its title and
    // catalogue; nothing of this copy's command line is passed on, and nothing is shown.
    app::notifyRunningCopy(app::instanceSocketName(name), toQString(name));
}

void CAddressBookEditorApp::runFirstCopy(const std::wstring& folder, const std::wstring& name) {
    std::unique_ptr<Lang> ownLang;
    if (!early_ || !early_->lang) ownLang = std::make_unique<Lang>(app::wordingFolder(folder));
    Lang& lang = ownLang ? *ownLang : *early_->lang;
    const std::wstring language = lang.language();
    ui::QtMessageService messages;
    if (!app::acceptCodePageSetting(platform::unusableAnsiCodePageSetting(), lang, messages)) return;

    // The bundle stays registered for the life of the process.
    const bool registered = app::registerResourceSet(folder, language);
    const bool westernLayout = app::westernLayout(language, registered);

    // The help service reads the collection's path from the application object.
    qApp->setProperty("helpFilePath", toQString(app::helpFilePath(folder, language)));

    CMyCommandLineInfo commandLine;
    parseCommandLine(commandLine, commandLineParameters());
    const bool driverLaunched = app::driverLaunched(commandLine);

    // Settings then live in the per-user store under ORVANE / PC FAX.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVANE"));
    QCoreApplication::setApplicationName(QStringLiteral("PC FAX"));

    std::unique_ptr<QWindow> parent;
    if (const std::uint64_t id = app::parentWindowId(commandLine.hwnd); id != 0) {
        parent.reset(QWindow::fromWinId(static_cast<WId>(id)));
    }

    // The About box belongs to this folder; the dialog reaches it through its services.
    ui::EditorServices services;
    services.showAbout = [&lang](QWidget* owner) { app::showAboutBox(owner, &lang); };
    if (fonts_) services.fontsReady = [this] { fonts_->wait(); };
    if (early_) services.preload = early_->book;
    const std::wstring book = app::bookToOpen(commandLine, QDir::currentPath().toStdWString());
    CAddressBookEditorDlg dialog(westernLayout, &lang, driverLaunched, book, parent.get(), services);
    app::InstanceServer server(toQString(name),
                               [&dialog] {
                                   dialog.showNormal();
                                   dialog.raise();
                                   dialog.activateWindow();
                               });
    // Without the socket the editor still runs; a later copy then just ends.
    server.listen(app::instanceSocketName(name));
    dialog.exec();
    // The help window ends with the editor, before the application object goes.
    if (const ui::HelpWindowCalls* help = ui::helpWindow(false)) help->discard();
}
