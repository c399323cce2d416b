// Keyboard paths of the main window, saving without closing, and the title that names the book.
#include "ui/main_window/main_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include "addressbook/book.h"
#include "ui/services/help_icon.h"
#include "ui/services/mnemonics.h"
#include "ui/services/qt_text.h"

void CAddressBookEditorDlg::setUpKeyboard() {
    QTableView* list = controls_.destinationList;
    // Tab moves on to the next control instead of from cell to cell.
    list->setTabKeyNavigation(false);
    auto onList = [this, list](const QKeySequence& keys, const std::function<void()>& command) {
        auto* shortcut = new QShortcut(keys, list, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [command] { guarded(command); });
    };
    onList(QKeySequence(Qt::Key_Delete), [this] { deleteDestination(); });
    // Enter shows the row's details, as a double-click does.
    onList(QKeySequence(Qt::Key_Return), [this] { onDoubleClicked(); });
    onList(QKeySequence(Qt::Key_Enter), [this] { onDoubleClicked(); });
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] { saveBook(); });
    ui::applyMnemonics(this);
    ui::setHelpIcon(controls_.buttonBox->button(QDialogButtonBox::Help));
}

void CAddressBookEditorDlg::saveBook() {
    guarded([this] {
        if (!book()) return;
        nameError_ = document_->rename(ui::toWString(controls_.bookNameEdit->text()));
        if (nameError_ != 0) {
            message(1);
        } else {
            // With every question OK asks: the save may remove what the load left out, or
            // replace what another program wrote meanwhile.
            document_->save();
        }
        updateTitle();
    });
}

void CAddressBookEditorDlg::updateTitle() {
    const QString program = ui::toQString(text(L"dialog_addressbook"));
    if (!book()) {
        setWindowTitle(program);
        return;
    }
    // "[*]" is where the window shows its modified marker; one typed in a name is doubled to
    // stay text.
    QString name = ui::toQString(book()->name());
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    QString file = QFileInfo(ui::toQString(document_->path())).fileName();
    file.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    QStringList parts{QStringLiteral("[*]") + name};
    if (!file.isEmpty()) parts << file;
    if (!program.isEmpty()) parts << program;
    setWindowTitle(parts.join(QStringLiteral(" - ")));
    setWindowModified(document_->isModified() || nameError_ != 0);
}
