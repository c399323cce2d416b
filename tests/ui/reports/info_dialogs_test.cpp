/*
 * Builds a person and a group in an empty book and checks the two info dialogs that list them as
 * label and value rows in a QTreeWidget. The row count depends on the layout: the Japanese one
 * adds two rows for the person and one for the group. Absent values show as empty cells, and a
 * null object makes exec end at once with Rejected.
 */
#include "ui/reports/info_dialogs.h"

#include "support/model_support.h"
#include "support/ui_test_support.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Collects the text of column c from every top-level row, in order.
QStringList column(QTreeWidget* list, int c) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
    return out;
}

TEST(InfoDialogs, RowCountsFollowTheLayout) {
    for (bool japanese : {false, true}) {
        uitest::ResourceSet set(japanese);
        auto lang = uitest::shippedLang(japanese);
        auto book = uitest::emptyBook(japanese);
        auto* person = uitest::addEntry(*book, {.name = L"Taro", .company = L"ACME"});
        auto* group = uitest::addGroup(*book, L"Sales", japanese ? L"\u3048\u3044\u304E\u3087\u3046" : L"");
        ASSERT_TRUE(person && group);

        CPersonInfoDlg personInfo(!japanese, person, lang.get());
        ASSERT_TRUE(personInfo.isReady());
        EXPECT_EQ(personInfo.list()->topLevelItemCount(), japanese ? 9 : 7);
        CGroupInfoDlg groupInfo(!japanese, group, lang.get());
        ASSERT_TRUE(groupInfo.isReady());
        EXPECT_EQ(groupInfo.list()->topLevelItemCount(), japanese ? 2 : 1);
        EXPECT_EQ(column(groupInfo.list(), 1).first(), QStringLiteral("Sales"));
    }
}

TEST(InfoDialogs, PersonRowsShowLabelsAndValuesEmptyWhenAbsent) {
    uitest::ResourceSet set(false);
    auto lang = uitest::shippedLang(false);
    auto book = uitest::emptyBook(false);
    auto* person = uitest::addEntry(*book, {.name = L"Taro", .company = L"ACME", .department = L"Sales"});
    CPersonInfoDlg dialog(true, person, lang.get());
    QTreeWidget* list = dialog.list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(column(list, 0).at(4).toStdWString(), lang->text(L"person_info_mail"));
    // Only name, company and department are set here; 0123 still shows in the fourth row, and the
    // mail row and the rows after it stay empty.
    EXPECT_EQ(column(list, 1), (QStringList{"Taro", "ACME", "Sales", "0123", "", "", ""}));
    EXPECT_EQ(dialog.windowTitle().toStdWString(), lang->text(L"dialog_person_info"));
}

TEST(InfoDialogs, WithoutAnObjectTheyEndAtOnceWithCancel) {
    uitest::ResourceSet set(false);
    auto lang = uitest::shippedLang(false);
    CPersonInfoDlg personInfo(true, nullptr, lang.get());
    CGroupInfoDlg groupInfo(true, nullptr, lang.get());
    EXPECT_EQ(personInfo.exec(), QDialog::Rejected);
    EXPECT_EQ(groupInfo.exec(), QDialog::Rejected);
}

}  // namespace
