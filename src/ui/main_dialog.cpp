/*
 * Builds the editor dialog from a form loaded at run time from the resources, titles it from the
 * catalogue, and wires the form's button box to accept and reject. The constructor loads the
 * layout once and records whether that worked, and exec refuses to run without it.
 */
#include "ui/main_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWindow>

#include "lang/lang.h"

namespace {

const QString layoutPath = QStringLiteral(":/dialogs/102.ui");
const QString iconPath = QStringLiteral(":/icons/6000.png");

}  // namespace

CAddressBookEditorDlg::CAddressBookEditorDlg(bool westernLayout, Lang* wording,
                                             bool driverLaunched, const std::wstring& target,
                                             QWindow* parent)
    : westernLayout_(westernLayout),
      wording_(wording),
      driverLaunched_(driverLaunched),
      target_(target) {
    setWindowTitle(wording_ ? QString::fromStdWString(wording_->text(L"dialog_addressbook"))
                            : QString());
    // The icon is optional; without the resource the window keeps its default icon.
    if (QFile::exists(iconPath)) setWindowIcon(QIcon(iconPath));
    hasLayout_ = loadLayout();
    if (parent) {
        // The driver's window is foreign to this process: it can only own ours as a transient
        // parent.
        winId();
        // The winId() call creates the native window, so windowHandle() has a window to attach the
        // transient parent to.
        if (QWindow* own = windowHandle()) own->setTransientParent(parent);
    }
}

void CAddressBookEditorDlg::setButtonText(QPushButton* button, const std::wstring& key) {
    if (button && wording_) button->setText(QString::fromStdWString(wording_->text(key)));
}

bool CAddressBookEditorDlg::loadLayout() {
    QFile file(layoutPath);
    // On failure no layout is installed, hasLayout_ stays false and exec returns -1.
    if (!file.open(QIODevice::ReadOnly)) return false;
    QUiLoader loader;
    QWidget* form = loader.load(&file, this);
    if (!form) return false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    // The dialog opens at the form's designed size.
    resize(form->size());
    // The button box is found by its object name. A form without one still counts as loaded, but
    // nothing in it closes the dialog.
    if (auto* buttons = form->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        setButtonText(buttons->button(QDialogButtonBox::Ok), L"ok");
        setButtonText(buttons->button(QDialogButtonBox::Cancel), L"cancel");
    }
    return true;
}

int CAddressBookEditorDlg::exec() {
    // -1 cannot be confused with QDialog::Accepted or Rejected.
    if (!hasLayout_) return -1;
    return QDialog::exec();
}
