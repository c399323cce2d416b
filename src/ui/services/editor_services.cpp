/*
 * Fills each empty service of a copy with its Qt default, leaving the caller's set as it is; the
 * default dialogs and help read their texts from lang.
 */
#include "ui/services/editor_services.h"

#include "ui/import_mapping/import_mapping_dialog.h"
#include "ui/reports/error_report_dialogs.h"
#include "ui/services/marker_file.h"
#include "ui/services/qt_text.h"

#include <QStandardPaths>

#include "platform/codepage.h"

namespace ui {

EditorServices EditorServices::completed(const Lang* lang) const {
    EditorServices s = *this;
    if (!s.messages) s.messages = std::make_shared<QtMessageService>();
    if (!s.files) s.files = std::make_shared<QtFileDialogService>();
    if (!s.recentFiles) s.recentFiles = std::make_shared<QtRecentFilesStore>();
    if (!s.help) s.help = std::make_shared<HelpWindowService>(lang);
    // helpFile is optional: only an absent value takes the default, a present but empty one is
    // kept.
    if (!s.helpFile) s.helpFile = applicationHelpFile();
    if (s.markerFile.empty()) s.markerFile = markerFilePath();
    if (s.documentsFolder.empty()) {
        s.documentsFolder = toWString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    if (s.codePage.empty()) s.codePage = platform::ansiCodePage();
    // Empty callables become do-nothing ones, so the window calls them without checking.
    if (!s.fontsReady) s.fontsReady = [] {};
    if (!s.showAbout) s.showAbout = [](QWidget*) {};
    if (!s.showImportErrors) {
        // lang is captured as a pointer, so the catalogue must outlive every use of the returned
        // set.
        s.showImportErrors = [lang](QWidget* owner, const ImportErrors& errors) {
            CImportErrorDlg(errors, lang, owner).exec();
        };
    }
    if (!s.mapColumns) {
        s.mapColumns = [lang](QWidget* owner, MailCsvParser& parser) { return chooseMailColumns(owner, lang, parser); };
    }
    return s;
}

}  // namespace ui
