#pragma once
// After an import with rejected records: a short notice (CImportErrorDlg) that offers the
// details, the list of rejected records (CErrorReportDlg).
#include "formats/import_result.h"
#include "ui/reports/info_list_dialog.h"

#include <QDialog>

class Lang;

class CErrorReportDlg : public ui::InfoListDialog {
    Q_OBJECT
public:
    CErrorReportDlg(ImportErrors errors, const Lang* lang, QWidget* parent = nullptr);

private:
    ImportErrors errors_;
};

class CImportErrorDlg : public QDialog {
    Q_OBJECT
public:
    CImportErrorDlg(ImportErrors errors, const Lang* lang, QWidget* parent = nullptr);

    int exec() override;
    bool isReady() const { return ready_; }

    // Runs the details list modally with the same records.
    void showDetails();

private:
    ImportErrors errors_;
    const Lang* lang_;
    bool ready_ = false;
};
