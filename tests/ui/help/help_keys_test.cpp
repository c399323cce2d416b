// F1 and the Help buttons in every dialog open the help window at that dialog's page, and tell
// the user when there is no help to open.
#include "app/about_dlg.h"
#include "ui/groups/edit_group_dialog.h"
#include "ui/groups/new_group.h"
#include "ui/help/help_topics.h"
#include "ui/help/window/help_window.h"
#include "ui/reports/error_report_dialogs.h"
#include "ui/reports/info_dialogs.h"

#include "support/main_dialog_test_support.h"
#include "support/group_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

using uitest::EditorFixture;

// Path of the built English help collection under the build directory. SetUp hands it to the
// application as the helpFilePath property.
const QString kEnglish = QStringLiteral(ZAB_BIN_DIR "/help/english.qhc");

// Page paths as plain strings, which failure messages print readably.
std::string shownPage() {
    // An empty result means no window, or a hidden one. That is why pressF1 hides the window first
    // and waits for this to become non-empty.
    const ui::HelpWindow* window = ui::HelpWindow::instance();
    return window && window->isVisible() ? window->currentPage().path().toStdString() : std::string();
}

// The help window reports paths under "/doc". For example, L"/Orvadres/IDH_NEWGROUP_DLG.htm"
// becomes "/doc/Orvadres/IDH_NEWGROUP_DLG.htm".
std::string page(const std::wstring& topic) { return "/doc" + QString::fromStdWString(topic).toStdString(); }

// F1 as the user presses it in the dialog, which must be the active window. Answers the page the
// help window then shows; a button's shortcut clicks it a moment later.
std::string pressF1(QWidget* dialog) {
    // Hiding first keeps a page left over from an earlier press from satisfying the wait below.
    if (ui::HelpWindow* window = ui::HelpWindow::instance()) window->hide();
    QApplication::setActiveWindow(dialog);
    QTest::keyClick(dialog, Qt::Key_F1);
    // The wait is up to two seconds and its result is dropped. A timeout shows up as an empty page
    // in the caller's comparison.
    static_cast<void>(QTest::qWaitFor([] { return !shownPage().empty(); }, 2000));
    return shownPage();
}

class HelpKeys : public ::testing::Test {
protected:
    void SetUp() override { qApp->setProperty("helpFilePath", kEnglish); }
    // Discarding the window means each test starts without one, and clearing the property stops
    // the path leaking into later tests.
    void TearDown() override {
        ui::HelpWindow::discard();
        qApp->setProperty("helpFilePath", QVariant());
    }
};

TEST_F(HelpKeys, MainWindowAndGroupDialogsOpenTheirPages) {
    EditorFixture f(false);
    auto d = f.openOn({{.name = L"Taro"}});
    ASSERT_TRUE(d);
    // The group gives the group list a row, which the rename step below selects.
    ASSERT_TRUE(uitest::addGroup(*d->book(), L"Sales", L""));
    EXPECT_EQ(pressF1(d.get()), page(ui::helpTopic(ui::HelpMainDialog)));
    ASSERT_TRUE(ui::HelpWindow::instance());
    ui::HelpWindow::instance()->hide();
    d->controls().buttonBox->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(shownPage(), page(ui::helpTopic(ui::HelpMainDialog)));

    std::string editPage, editButtonPage, newPage, newButtonPage, changePage;
    // Watchers are set up before the click that opens their dialog, since each dialog runs its own
    // modal loop inside that click. Pages are stored in strings and checked after the loops end,
    // and each callback rejects its dialog to unwind its loop.
    grouptest::WhenModal<EditGroupDialog> editor([&](EditGroupDialog* e) {
        editPage = pressF1(e);
        ui::HelpWindow::instance()->hide();
        e->controls().helpButton->click();
        editButtonPage = shownPage();
        {
            grouptest::WhenModal<NewGroup> fresh([&](NewGroup* n) {
                newPage = pressF1(n);
                ui::HelpWindow::instance()->hide();
                n->helpButton()->click();
                newButtonPage = shownPage();
                n->reject();
            });
            e->controls().newGroupButton->click();
        }
        // Selects the Sales group so that the change button opens the dialog for a rename.
        e->controls().groupList->setCurrentRow(0);
        {
            grouptest::WhenModal<NewGroup> rename([&](NewGroup* n) {
                changePage = pressF1(n);
                n->reject();
            });
            e->controls().changeGroupButton->click();
        }
        e->reject();
    });
    d->controls().editGroupsButton->click();
    // If the editor never opened, the strings would still be empty and every comparison below
    // would fail, so this check comes first.
    ASSERT_TRUE(editor.opened());
    EXPECT_EQ(editPage, page(ui::helpTopic(ui::HelpGroupEditing)));
    EXPECT_EQ(editButtonPage, editPage);
    EXPECT_EQ(newPage, page(ui::helpTopic(ui::HelpNewGroup)));
    EXPECT_EQ(newButtonPage, newPage);
    EXPECT_EQ(changePage, page(ui::helpTopic(ui::HelpChangeGroup)));
    // Back in the main window its own page is shown again.
    EXPECT_EQ(pressF1(d.get()), page(ui::helpTopic(ui::HelpMainDialog)));
}

TEST_F(HelpKeys, InformationReportAndAboutDialogsOpenTheirPages) {
    // The resource set is kept alive for the dialogs built below.
    uitest::ResourceSet set(false);
    const auto lang = uitest::shippedLang(false);
    auto book = uitest::emptyBook(false);
    const addressbook::Person* person = uitest::addEntry(*book, {.name = L"Taro"});
    const addressbook::Group* group = uitest::addGroup(*book, L"Sales", L"");
    ASSERT_TRUE(person && group);
    const ImportErrors errors{{1, 3}};

    CPersonInfoDlg personInfo(true, person, lang.get());
    CGroupInfoDlg groupInfo(true, group, lang.get());
    CImportErrorDlg importErrors(errors, lang.get());
    CErrorReportDlg report(errors, lang.get());
    CAboutDlg about(lang.get());
    // Each dialog is paired with the template id whose page it is expected to show. Ids 132 to 136
    // map to pages as checked in help_topics_test.
    const struct {
        QDialog* dialog;
        int templateId;
    } cases[] = {{&personInfo, 132}, {&groupInfo, 133}, {&importErrors, 134}, {&report, 135}, {&about, 136}};
    for (const auto& c : cases) {
        c.dialog->show();
        // The template id is streamed so a failure names the dialog.
        EXPECT_EQ(pressF1(c.dialog), page(ui::helpTopicForTemplate(c.templateId))) << c.templateId;
        c.dialog->hide();
    }
}

TEST_F(HelpKeys, WithoutTheHelpFilesTheUserIsTold) {
    EditorFixture f(false);
    // This path lies in the fixture's folder where no collection was written, so the help cannot
    // open.
    const QString missing = QString::fromStdWString(f.path(QStringLiteral("help/english.qhc")));
    ui::EditorServices services = f.services();
    services.helpFile = missing;
    // f.lang() yields a const pointer while the editor's constructor takes a non-const one.
    CAddressBookEditorDlg d(true, const_cast<Lang*>(f.lang()), false,
                            f.writeBook(QStringLiteral("book.zab"), {}), nullptr, services);
    ASSERT_TRUE(d.initialise());
    d.show();
    QApplication::setActiveWindow(&d);
    QTest::keyClick(&d, Qt::Key_F1);
    // The message can come after keyClick returns, so the test waits up to two seconds for it.
    static_cast<void>(QTest::qWaitFor([&] { return !f.messages->shown.empty(); }, 2000));
    EXPECT_FALSE(ui::HelpWindow::instance());
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(f.messages->shown[0].title, QStringLiteral("Error"));
    // The catalogue's text, a blank line, then the path that was tried.
    EXPECT_EQ(f.messages->shown[0].text, QString::fromStdWString(f.text(L"help_missing")) + "\n\n" + missing);

    // A dialog without a help button shows the message in a box of its own.
    qApp->setProperty("helpFilePath", missing);
    uitest::ResourceSet set(false);
    CAboutDlg about(f.lang());
    about.show();
    QString boxText;
    // The box is modal and opens inside the key press below, so its text is read and the box
    // accepted from within its own loop.
    grouptest::WhenModal<QMessageBox> box([&](QMessageBox* b) {
        boxText = b->text();
        b->accept();
    });
    QApplication::setActiveWindow(&about);
    QTest::keyClick(&about, Qt::Key_F1);
    ASSERT_TRUE(box.opened());
    EXPECT_TRUE(boxText.startsWith(QString::fromStdWString(f.text(L"help_missing")))) << boxText.toStdString();
    EXPECT_TRUE(boxText.endsWith(missing));
}

}  // namespace
