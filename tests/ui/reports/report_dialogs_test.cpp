/*
 * Checks the import error dialogs. CErrorReportDlg turns each record index and code pair into a
 * row holding the index and the text found through importErrorMessageKey, leaves out codes without
 * a text, and wraps long texts. CImportErrorDlg is the short notice whose details button opens
 * that report modally on the same records. Without a layout both end with Rejected, and without a
 * catalogue the report stays empty.
 */
#include "ui/reports/error_report_dialogs.h"

#include "support/ui_test_support.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QString cell(QTreeWidget* list, int row, int column) { return list->topLevelItem(row)->text(column); }

TEST(ErrorReport, ShowsOneRowPerRecordWithAKnownTextNumberedByRecordIndex) {
    uitest::ResourceSet set(false);
    ASSERT_TRUE(set.registered());
    auto lang = uitest::shippedLang(false);
    // Code 99 has no known text, so four records give three rows, kept in record order.
    const ImportErrors errors = {{4, 3}, {7, 99}, {12, 17}, {13, 18}};
    CErrorReportDlg dialog(errors, lang.get());
    ASSERT_TRUE(dialog.isReady());
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(cell(list, 0, 0), QStringLiteral("4"));
    EXPECT_EQ(cell(list, 0, 1).toStdWString(), lang->text(importErrorMessageKey(3)));
    EXPECT_EQ(cell(list, 1, 0), QStringLiteral("12"));
    // Formatted texts must come out filled: the one for 17 shows 2000, and the one for 18 has no
    // %d left.
    EXPECT_TRUE(cell(list, 1, 1).contains(QStringLiteral("2000")));
    EXPECT_FALSE(cell(list, 2, 1).contains(QStringLiteral("%d")));
    EXPECT_EQ(list->headerItem()->text(0).toStdWString(), lang->text(L"info_item"));
    EXPECT_EQ(list->columnWidth(1), 360);
    EXPECT_EQ(dialog.windowTitle().toStdWString(), lang->text(L"dialog_error_report"));

    // In a narrow window each reason still shows whole, wrapped over lines, and as a tool tip.
    EXPECT_EQ(list->topLevelItem(1)->toolTip(1), cell(list, 1, 1));
    // At minimum size the reason column cannot fit the text on one line, so the row must be at
    // least two font lines tall.
    dialog.resize(dialog.minimumSize());
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(list->visualItemRect(list->topLevelItem(1)).height(), 2 * list->fontMetrics().height());
}

TEST(ErrorReport, NoCatalogueGivesNoRows) {
    uitest::ResourceSet set(true);
    const ImportErrors errors = {{1, 3}, {2, 17}};
    // Without a catalogue the dialog is still ready but shows no rows.
    CErrorReportDlg dialog(errors, nullptr);
    ASSERT_TRUE(dialog.isReady());
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 0);
}

TEST(ImportError, DetailsButtonRunsTheReportWithTheSameRecords) {
    uitest::ResourceSet set(true);
    auto lang = uitest::shippedLang(true);
    CImportErrorDlg dialog({{1, 0}, {2, 6}}, lang.get());
    ASSERT_TRUE(dialog.isReady());
    EXPECT_EQ(dialog.windowTitle().toStdWString(), lang->text(L"dialog_improt_error"));
    auto* details = dialog.findChild<QPushButton*>(QStringLiteral("detailsButton"));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->text().toStdWString(), lang->text(L"btn_import_error_details"));

    int rowsSeen = -1;
    // The zero-delay timer runs inside the report's modal loop, counts its rows and accepts it so
    // that the click returns.
    QTimer::singleShot(0, [&] {
        auto* report = qobject_cast<CErrorReportDlg*>(QApplication::activeModalWidget());
        if (report) {
            rowsSeen = report->list()->topLevelItemCount();
            report->accept();
        }
    });
    details->click();
    EXPECT_EQ(rowsSeen, 2);
}

TEST(ReportDialogs, WithoutLayoutsTheyEndAtOnceWithCancel) {
    auto lang = uitest::shippedLang(false);
    CImportErrorDlg notice({{1, 0}}, lang.get());
    CErrorReportDlg report({{1, 0}}, lang.get());
    EXPECT_EQ(notice.exec(), QDialog::Rejected);
    EXPECT_EQ(report.exec(), QDialog::Rejected);
}

}  // namespace
