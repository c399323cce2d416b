// The column mapping dialog, offscreen: what it shows, its presets, and what the user's choices do.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/ui_test_support.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "ui/import_mapping/import_mapping_dialog.h"

namespace {

// There are nine columns and seven data rows. Records 3 to 7 only pad the file past the rows the
// table shows. The last header matches no field, so it starts as Ignore.
const char* kGoogle =
    "Name,Given Name,Family Name,Yomi Name,Group Membership,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Kundennummer\n"
    "Ann Lee,Ann,Lee,,* myContacts ::: Friends,ann@example.com,Work Fax,0301234,17\n"
    "Bo,Bo,,,,,,,18\n3,,,,,,,,\n4,,,,,,,,\n5,,,,,,,,\n6,,,,,,,,\n7,,,,,,,,\n";

// Each combo item carries its MailField as integer data, and the current item's data is cast back
// so it can be compared with an expected preset.
MailField fieldShown(const ui::ImportMappingDialog& dialog, int column) {
    return static_cast<MailField>(dialog.fieldChoice(column)->currentData().toInt());
}

// Row 0 of the table holds the field choices, so data record n sits at table row n. item(1,0) is
// Ann Lee and item(5,0) is the fifth record, "5"; the sixth and seventh records are not shown.
TEST(ImportMappingDialog, ShowsTheFirstRowsAndPresetsEachColumnFromItsHeader) {
    const auto lang = uitest::shippedLang(false);
    MailCsvParser parser(lang.get());
    parser.setLanguage(L"english");
    ASSERT_EQ(parser.parseBytes(kGoogle), 0);
    ui::ImportMappingDialog dialog(parser, lang.get(), false);

    EXPECT_EQ(dialog.windowTitle().toStdWString(), lang->text(L"mailcsv_dialog_title"));
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->columnCount(), 9);
    EXPECT_EQ(table->rowCount(), 1 + ui::ImportMappingDialog::kShownRows);  // choices, then 5 of 7 rows
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Group Membership"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(table->item(5, 0)->text(), QStringLiteral("5"));

    const MailField presets[] = {MailField::Name,  MailField::FirstName, MailField::LastName,
                                 MailField::Ignore,  // a reading: not offered outside Japanese mode
                                 MailField::Groups, MailField::Mail, MailField::PhoneType, MailField::PhoneValue,
                                 MailField::Ignore};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(fieldShown(dialog, c), presets[c]) << c;
    EXPECT_EQ(dialog.fieldChoice(0)->currentText().toStdWString(), lang->text(L"mailcsv_field_name"));
    // findData returning -1 means NameReading is not among the items at all in this mode, not
    // merely unselected.
    EXPECT_EQ(dialog.fieldChoice(0)->findData(static_cast<int>(MailField::NameReading)), -1);
    // The phone columns keep their number, so that a type still finds its value.
    EXPECT_EQ(dialog.columns()[7], (MailColumn{MailField::PhoneValue, 1}));
}

// The same file, parsed and shown in Japanese mode: Yomi Name, which is Ignore in English mode,
// now starts as NameReading.
TEST(ImportMappingDialog, JapaneseModeOffersTheReadings) {
    const auto lang = uitest::shippedLang(true);
    MailCsvParser parser(lang.get());
    parser.setLanguage(L"japanese");
    ASSERT_EQ(parser.parseBytes(kGoogle), 0);
    ui::ImportMappingDialog dialog(parser, lang.get(), true);
    EXPECT_EQ(fieldShown(dialog, 3), MailField::NameReading);
    EXPECT_EQ(dialog.fieldChoice(3)->currentText().toStdWString(), lang->text(L"mailcsv_field_name_reading"));
}

// Runs chooseMailColumns with the dialog answered by act once it is shown.
bool runDialog(MailCsvParser& parser, const Lang* lang, const std::function<void(ui::ImportMappingDialog&)>& act) {
    // A zero-delay timer fires inside the modal loop that chooseMailColumns starts, so the active
    // modal widget is then the mapping dialog. An ASSERT failure inside the lambda returns from
    // the lambda only.
    QTimer::singleShot(0, [&act] {
        auto* dialog = qobject_cast<ui::ImportMappingDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    // The result is true after OK and false after Cancel, as the test below checks.
    return ui::chooseMailColumns(nullptr, lang, parser);
}

// Before any mapping, the Work Fax phone puts 0301234 in field 6. The cancelled run changes a
// choice and then presses Cancel, so field 0 stays Ann Lee. The confirmed run ignores the Name
// column, maps the unknown column 8 to Department, whose text lands in field 4, and ignores the
// phone type.
TEST(ImportMappingDialog, ConfirmedChoicesRebuildTheRecordsAndCancelKeepsThem) {
    const auto lang = uitest::shippedLang(false);
    MailCsvParser parser(lang.get());
    parser.setLanguage(L"english");
    ASSERT_EQ(parser.parseBytes(kGoogle), 0);
    ASSERT_EQ(parser.persons().at(0)->field(6), L"0301234");

    const bool cancelled = runDialog(parser, lang.get(), [](ui::ImportMappingDialog& dialog) {
        dialog.fieldChoice(0)->setCurrentIndex(0);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(parser.persons().at(0)->field(0), L"Ann Lee");

    const bool confirmed = runDialog(parser, lang.get(), [](ui::ImportMappingDialog& dialog) {
        QComboBox* name = dialog.fieldChoice(0);
        name->setCurrentIndex(name->findData(static_cast<int>(MailField::Ignore)));
        QComboBox* number = dialog.fieldChoice(8);
        number->setCurrentIndex(number->findData(static_cast<int>(MailField::Department)));
        QComboBox* phoneType = dialog.fieldChoice(6);
        phoneType->setCurrentIndex(phoneType->findData(static_cast<int>(MailField::Ignore)));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(parser.persons().at(0)->field(0), L"Ann Lee");  // now from first and last name
    EXPECT_EQ(parser.persons().at(0)->field(4), L"17");
    EXPECT_EQ(parser.persons().at(0)->field(6), L"");  // the phone is no longer known as a fax
    EXPECT_EQ(parser.persons().at(1)->field(0), L"Bo");
}

// Writes the dialog's picture where ZAB_SCREENSHOT names, for the documentation.
TEST(ImportMappingDialog, Screenshot) {
    // The test is skipped unless the variable names an output file, so ordinary runs write
    // nothing.
    const char* target = std::getenv("ZAB_SCREENSHOT");
    if (!target) GTEST_SKIP() << "ZAB_SCREENSHOT not set";
    const auto lang = uitest::shippedLang(true);
    MailCsvParser parser(lang.get());
    parser.setLanguage(L"japanese");
    // The headers are Japanese with CRLF line ends, parsed in Japanese mode to match the dialog
    // below.
    ASSERT_EQ(parser.parseBytes("姓,名,姓 (フリガナ),名 (フリガナ),会社名,勤務先 FAX,電子メール アドレス,分類,メモ\r\n"
                                "山田,太郎,ﾔﾏﾀﾞ,ﾀﾛｳ,山田商事,03-1234-5678,taro@example.jp,得意先,\r\n"
                                "佐藤,花子,サトウ,ハナコ,佐藤工業,06-9876-5432,,得意先;重要,月末に連絡\r\n"),
              0);
    ui::ImportMappingDialog dialog(parser, lang.get(), true);
    dialog.resize(900, 300);
    dialog.show();
    // processEvents lets the shown dialog lay out and paint before grab copies it.
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().save(QString::fromUtf8(target)));
}

}  // namespace
