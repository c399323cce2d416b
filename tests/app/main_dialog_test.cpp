/*
 * Tests building and closing CAddressBookEditorDlg. Built with no language, no target and no
 * owner, the dialog has no layout: exec returns -1 and the title stays empty. The second test
 * registers the english resource set, loads the catalogue, and creates and saves a book in a
 * temporary folder. The dialog is then opened on that book with a QWindow as owner. Its title and
 * Ok text come from the catalogue, it reports the flags and target it was given, and its window is
 * transient for the owner. A queued click on Ok or Cancel ends exec with Accepted or Rejected.
 */
#include "ui/main_window/main_dialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QResource>
#include <QTimer>
#include <QTemporaryDir>
#include <QWindow>

#include "addressbook/create_book.h"
#include "app/resource_set.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "qt_app.h"

namespace {

const std::wstring binFolder = QString::fromUtf8(ZAB_BIN_DIR).toStdWString();

TEST(MainDialog, WithoutItsLayoutItCannotBeShown) {
    ensureQtApplication();
    CAddressBookEditorDlg dialog(true, nullptr, false, L"", nullptr);
    EXPECT_FALSE(dialog.hasLayout());
    EXPECT_EQ(dialog.exec(), -1);
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
}

TEST(MainDialog, BuiltFromTheRegisteredSetAndClosedByItsButtons) {
    ensureQtApplication();
    ASSERT_TRUE(app::registerResourceSet(binFolder, L"english"));
    Lang lang(app::wordingFolder(binFolder));
    ASSERT_TRUE(lang.hasCatalogue());

    // The driver always names a book that exists.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring book = folder.filePath(QStringLiteral("b.zab")).toStdWString();
    {
        auto created = addressbook::createBook(true, true, book);
        ASSERT_EQ(created->setName(L"Book"), 0);
        ASSERT_EQ(created->save(), 0);
    }

    QWindow owner;  // stands for the fax driver's window
    // The same flags, the language, the book and the owner are passed here, and are checked back
    // through the dialog's getters below.
    CAddressBookEditorDlg dialog(true, &lang, true, book, &owner);
    ASSERT_TRUE(dialog.hasLayout());
    EXPECT_EQ(dialog.windowTitle().toStdWString(), lang.text(L"dialog_addressbook"));
    EXPECT_FALSE(dialog.windowTitle().isEmpty());
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(dialog.westernLayout());
    EXPECT_TRUE(dialog.driverLaunched());
    EXPECT_EQ(dialog.target(), book);
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), &owner);

    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdWString(), lang.text(L"ok"));
    for (auto [button, result] : {std::pair{QDialogButtonBox::Ok, int(QDialog::Accepted)},
                                  std::pair{QDialogButtonBox::Cancel, int(QDialog::Rejected)}}) {
        // A zero-delay timer queues the click to run inside exec's event loop, so exec returns the
        // result that button produces.
        QTimer::singleShot(0, buttons->button(button), &QPushButton::click);
        EXPECT_EQ(dialog.exec(), result);
    }
    // Unregisters the set registered at the start, so later tests do not find it still loaded.
    QResource::unregisterResource(
        QString::fromStdWString(app::resourceSetPath(binFolder, L"english")));
}

}  // namespace
