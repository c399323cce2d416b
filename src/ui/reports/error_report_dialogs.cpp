/*
 * Builds the two dialogs shown after an import: CImportErrorDlg is a short notice whose details
 * button opens CErrorReportDlg over the same records. The report turns each record's code into a
 * catalogue text, fills in the reached limit for the two limit codes, and lists the text beside
 * the record's index. A dialog of either kind that could not be built returns Rejected from exec
 * without showing.
 */
#include "ui/reports/error_report_dialogs.h"

#include "lang/lang.h"
#include "ui/help/help_service.h"
#include "ui/help/help_topics.h"
#include "ui/reports/wrapped_rows.h"
#include "ui/services/layout_loader.h"
#include "ui/services/qt_text.h"
#include "ui/services/text_format.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Without a catalogue every text is empty, so the report gets no rows and the notice shows blank
// captions.
std::wstring lookUp(const Lang* lang, const std::wstring& key) { return lang ? lang->text(key) : std::wstring(); }

// The two limit messages carry the limit that was reached; every other text is shown as it is.
std::wstring filledIn(const std::wstring& message, std::int32_t code) {
    if (code == static_cast<std::int32_t>(ImportErrorCode::TooManyDestinations)) {
        return ui::formatWithNumber(message, kMaxImportedDestinations);
    }
    if (code == static_cast<std::int32_t>(ImportErrorCode::TooManyGroups)) {
        return ui::formatWithNumber(message, kMaxImportedGroups);
    }
    return message;
}

}  // namespace

CErrorReportDlg::CErrorReportDlg(ImportErrors errors, const Lang* lang, QWidget* parent)
    : InfoListDialog(135, lang, L"dialog_error_report", L"error_report", parent), errors_(std::move(errors)) {
    // Without the list the dialog stays not ready, so exec returns Rejected.
    if (!list()) return;
    try {
        for (const ImportError& error : errors_) {
            const std::wstring key = importErrorMessageKey(error.code);
            // Codes with no catalogue key, or whose text comes back empty, are left out rather
            // than shown as blank rows.
            if (key.empty()) continue;
            const std::wstring message = filledIn(lookUp(lang, key), error.code);
            if (message.empty()) continue;
            // The record's index goes in the first column, the reason in the second.
            addRow(std::to_wstring(error.index), message);
        }
        // A reason cut at the column's edge says nothing.
        ui::wrapRows(list());
        setReady(true);
    } catch (...) {
        // Any exception while adding rows leaves the dialog not ready, so it is never shown
        // half-filled.
        setReady(false);
    }
}

CImportErrorDlg::CImportErrorDlg(ImportErrors errors, const Lang* lang, QWidget* parent)
    : QDialog(parent), errors_(std::move(errors)), lang_(lang) {
    // Without the layout ready_ stays false and exec rejects at once.
    if (!ui::installLayout(this, 134)) return;
    ui::addHelpKey(this, lang_, ui::helpTopicForTemplate(134));
    setWindowTitle(ui::toQString(lookUp(lang_, L"dialog_improt_error")));
    // Each control is looked up by name and is optional: a layout without it simply goes without
    // that text or connection.
    if (auto* message = findChild<QLabel*>(QStringLiteral("messageLabel"))) {
        message->setText(ui::toQString(lookUp(lang_, L"import_error")));
    }
    if (auto* details = findChild<QPushButton*>(QStringLiteral("detailsButton"))) {
        details->setText(ui::toQString(lookUp(lang_, L"btn_import_error_details")));
        connect(details, &QPushButton::clicked, this, &CImportErrorDlg::showDetails);
    }
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("okButton"))) {
        ok->setText(ui::toQString(lookUp(lang_, L"ok")));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    ready_ = true;
}

int CImportErrorDlg::exec() {
    if (!ready_) {
        // The result is set too, so result() agrees with what exec returned.
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CImportErrorDlg::showDetails() {
    // Modal over the notice; the notice stays open once the details close.
    CErrorReportDlg details(errors_, lang_, this);
    details.exec();
}
