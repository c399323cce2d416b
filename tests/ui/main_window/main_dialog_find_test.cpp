// The find field of the main window, its keyboard paths and the title that names the book.
#include "support/main_dialog_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "addressbook/book.h"
#include "addressbook/person.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/reports/info_dialogs.h"

namespace {

using uitest::EditorFixture;
using uitest::Entry;
using uitest::Names;
using uitest::shownNames;

// Types text key by key, as an input method hands over characters that have no key of their own.
void type(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

const std::vector<Entry> kPeople = {
    {.name = L"Sato", .namePhonetic = L"\u3055\u3068\u3046", .company = L"ACME", .fax = L"03-1111"},
    {.name = L"Abe", .namePhonetic = L"\u3042\u3079", .company = L"Kyoto Works", .fax = L"06-2222"},
    {.name = L"Ito", .namePhonetic = L"\u3044\u3068\u3046", .department = L"Sales", .fax = L"0123", .mail = L"ito@acme.example"},
};

// Keyboard shortcuts need the window active.
void activate(CAddressBookEditorDlg& d) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

const std::vector<Entry> kWestern = {
    {.name = L"Sato", .company = L"ACME", .fax = L"03-1111"},
    {.name = L"Abe", .company = L"Kyoto Works", .fax = L"06-2222"},
    {.name = L"Ito", .department = L"Sales", .fax = L"0123", .mail = L"ito@acme.example"},
};

TEST(MainDialogFind, TypingNarrowsTheListUnderTheNewEntryRowAndEscapeClearsIt) {
    EditorFixture f(true);
    auto d = f.openOn(kPeople);
    ASSERT_TRUE(d);
    const auto& c = d->controls();
    ASSERT_NE(c.filterEdit, nullptr);
    ASSERT_NE(c.filterCount, nullptr);
    EXPECT_EQ(c.filterEdit->placeholderText().toStdWString(), f.text(L"find_destination_placeholder"));
    EXPECT_EQ(c.filterCount->text(), QString::fromUtf8("3 件中 3 件"));
    activate(*d);

    // Ctrl+F from anywhere in the window puts the caret in the field.
    c.nameEdit->setFocus();
    QTest::keyClick(d.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.filterEdit);

    // Company and mail address both count; the full-width text finds the half-width one.
    type(c.filterEdit, QString::fromUtf8("ａｃｍｅ"));
    EXPECT_EQ(shownNames(*d), (Names{L"Ito", L"Sato"}));
    EXPECT_EQ(d->listModel()->index(0, 0).data().toString().toStdWString(), f.text(L"new_item"));
    EXPECT_EQ(c.filterCount->text(), QString::fromUtf8("3 件中 2 件"));

    // Katakana typed finds the reading stored in hiragana; the fax number is searched too.
    c.filterEdit->setText(QString::fromUtf8("サトウ"));
    EXPECT_EQ(shownNames(*d), (Names{L"Sato"}));
    c.filterEdit->setText(QStringLiteral("06-2"));
    EXPECT_EQ(shownNames(*d), (Names{L"Abe"}));
    c.filterEdit->setText(QStringLiteral("nobody"));
    EXPECT_TRUE(shownNames(*d).empty());
    EXPECT_TRUE(d->newEntrySelected());

    QTest::keyClick(c.filterEdit, Qt::Key_Escape);
    EXPECT_TRUE(c.filterEdit->text().isEmpty());
    EXPECT_EQ(shownNames(*d).size(), 3u);
    EXPECT_TRUE(d->isVisible());  // the first Escape only empties the field
}

TEST(MainDialogFind, SelectionAndTypedFieldsSurviveFiltering) {
    EditorFixture f(false);
    auto d = f.openOn(kWestern);
    ASSERT_TRUE(d);
    const auto& c = d->controls();
    // Fields typed for a new destination stay while the list is filtered.
    c.nameEdit->setText(QStringLiteral("Draft"));
    c.filterEdit->setText(QStringLiteral("o"));
    EXPECT_TRUE(d->newEntrySelected());
    EXPECT_EQ(c.nameEdit->text(), QStringLiteral("Draft"));

    // A selected destination that still matches stays selected with its fields.
    c.filterEdit->clear();
    c.destinationList->selectRow(2);  // Ito (sorted by reading: Abe, Ito, Sato)
    ASSERT_EQ(d->selectedDestination()->get(0), L"Ito");
    c.filterEdit->setText(QStringLiteral("sales"));
    ASSERT_EQ(d->selectedDestination(), d->listModel()->destinationAt(1));
    EXPECT_EQ(c.nameEdit->text(), QStringLiteral("Ito"));
    // One that no longer shows gives way to the new-entry row.
    c.filterEdit->setText(QStringLiteral("kyoto"));
    EXPECT_TRUE(d->newEntrySelected());
    EXPECT_TRUE(c.nameEdit->text().isEmpty());
}

TEST(MainDialogFind, AddUpdateAndDeleteWorkOnTheFilteredList) {
    EditorFixture f(false);
    auto d = f.openOn(kWestern);
    ASSERT_TRUE(d);
    const auto& c = d->controls();
    c.filterEdit->setText(QStringLiteral("acme"));
    ASSERT_EQ(shownNames(*d), (Names{L"Ito", L"Sato"}));

    // Added while filtered: shown when it matches, counted in the total either way.
    c.nameEdit->setText(QStringLiteral("Ueda"));
    c.companyEdit->setText(QStringLiteral("Acme Labs"));
    c.faxEdit->setText(QStringLiteral("0999"));
    d->addDestination();
    EXPECT_EQ(shownNames(*d), (Names{L"Ito", L"Sato", L"Ueda"}));
    EXPECT_EQ(c.filterCount->text(), QStringLiteral("3 of 4"));
    c.nameEdit->setText(QStringLiteral("Kato"));
    c.companyEdit->setText(QStringLiteral("Other"));
    c.faxEdit->setText(QStringLiteral("0998"));
    d->addDestination();
    EXPECT_EQ(c.filterCount->text(), QStringLiteral("3 of 5"));
    EXPECT_EQ(d->book()->persons().count(), 5u);

    // Sorting reorders the filtered rows; update and delete act on the row selected in them.
    c.destinationList->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(shownNames(*d), (Names{L"Ueda", L"Sato", L"Ito"}));
    c.destinationList->selectRow(2);
    ASSERT_EQ(d->selectedDestination()->get(0), L"Sato");
    c.departmentEdit->setText(QStringLiteral("Export"));
    d->updateDestination();
    f.messages->answers = {ui::IdYes};
    c.destinationList->selectRow(3);
    ASSERT_EQ(d->selectedDestination()->get(0), L"Ito");
    d->deleteDestination();
    EXPECT_EQ(shownNames(*d), (Names{L"Ueda", L"Sato"}));
    EXPECT_EQ(c.filterCount->text(), QStringLiteral("2 of 4"));
    c.filterEdit->setText(QStringLiteral("export"));
    EXPECT_EQ(shownNames(*d), (Names{L"Sato"}));
}

TEST(MainDialogKeys, TabLeavesTheListDeleteAsksAndEnterShowsTheDetails) {
    EditorFixture f(false);
    auto d = f.openOn(kWestern);
    ASSERT_TRUE(d);
    const auto& c = d->controls();
    activate(*d);
    c.destinationList->setFocus();
    c.destinationList->selectRow(1);
    QTest::keyClick(c.destinationList, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), c.destinationList);

    // Delete asks as the button does; No keeps the destination.
    c.destinationList->setFocus();
    QTest::keyClick(c.destinationList, Qt::Key_Delete);
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(f.messages->shown[0].style, ui::MessageStyle::YesNo);
    EXPECT_EQ(d->book()->persons().count(), 3u);

    QString shownName;
    QTimer::singleShot(0, [&] {
        if (auto* info = qobject_cast<CPersonInfoDlg*>(QApplication::activeModalWidget())) {
            shownName = info->list()->topLevelItem(0)->text(1);
            info->accept();
        }
    });
    QTest::keyClick(c.destinationList, Qt::Key_Return);
    EXPECT_EQ(shownName, QStringLiteral("Abe"));
    EXPECT_TRUE(d->isVisible());  // Enter in the list never closes the window
}

TEST(MainDialogKeys, LabelsLeadToTheirFieldsByMnemonic) {
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "japanese" : "western");
        EditorFixture f(japanese);
        auto d = f.openOn(kWestern);
        ASSERT_TRUE(d);
        activate(*d);
        const auto& c = d->controls();
        for (QLabel* label : {c.fileLabel, c.bookNameLabel, c.nameLabel, c.companyLabel, c.departmentLabel, c.faxLabel,
                              c.lineTypeLabel, c.mailLabel, c.ipFaxLabel, c.protocolLabel, c.deviceLabel}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_NE(label->buddy(), nullptr);
            EXPECT_TRUE(label->text().contains(QLatin1Char('&')));
        }
        QTest::keyClick(d.get(), Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.faxEdit);
    }
}

TEST(MainDialogTitle, NamesTheBookAndMarksUnsavedChangesUntilCtrlS) {
    EditorFixture f(false);
    auto d = f.openOn(kWestern);
    ASSERT_TRUE(d);
    const auto& c = d->controls();
    activate(*d);
    auto shownTitle = [&] { return d->windowHandle()->title(); };
    const QString program = QString::fromStdWString(f.text(L"dialog_addressbook"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Book - book.zab - ") + program);
    EXPECT_FALSE(d->isWindowModified());

    uitest::typeOver(c.bookNameEdit, QStringLiteral("Clients [*]"));
    EXPECT_EQ(shownTitle(), QStringLiteral("*Clients [*] - book.zab - ") + program);
    EXPECT_TRUE(d->isWindowModified());

    QTest::keyClick(d.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isWindowModified());
    EXPECT_TRUE(f.messages->shown.empty());
    auto reread = addressbook::createBook(true, true, f.path(QStringLiteral("book.zab")));
    ASSERT_EQ(reread->load(), 0);
    EXPECT_EQ(reread->name(), L"Clients [*]");

    // A new destination marks it again; a name the book refuses blocks the save with its message.
    c.nameEdit->setText(QStringLiteral("New"));
    c.faxEdit->setText(QStringLiteral("0777"));
    d->addDestination();
    EXPECT_TRUE(d->isWindowModified());
    uitest::typeOver(c.bookNameEdit, {});
    QTest::keyClick(d.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(f.messages->shown[0].text.toStdWString(), f.text(L"warning_no_addressbookname"));
    EXPECT_TRUE(d->isWindowModified());
}

TEST(MainDialogStartUp, LoadingTheLayoutLeavesThePluginFoldersAsTheyWere) {
    // The layout loader is made without plugin folders; image and style plugins still need them.
    const QStringList before = QCoreApplication::libraryPaths();
    EditorFixture f(false);
    auto d = f.openOn(kWestern);
    ASSERT_TRUE(d);
    EXPECT_EQ(QCoreApplication::libraryPaths(), before);
}

}  // namespace
