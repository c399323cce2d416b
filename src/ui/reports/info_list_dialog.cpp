/*
 * Sets up the shared read-only list dialog from a layout template: title, caption and OK text come
 * from the catalogue, and the tree named infoList gets two columns, item and value. Subclasses add
 * rows with addRow and then call setReady; exec refuses to show a dialog that never became ready.
 */
#include "ui/reports/info_list_dialog.h"

#include "lang/lang.h"
#include "ui/help/help_service.h"
#include "ui/help/help_topics.h"
#include "ui/services/layout_loader.h"
#include "ui/services/qt_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace ui {

InfoListDialog::InfoListDialog(int templateId, const Lang* lang, const wchar_t* titleKey, const wchar_t* captionKey,
                               QWidget* parent)
    : QDialog(parent), lang_(lang) {
    // If the template cannot be installed nothing else is set up and list_ stays null, so setReady
    // can never make the dialog ready.
    if (!installLayout(this, templateId)) return;
    addHelpKey(this, lang, helpTopicForTemplate(templateId));
    setWindowTitle(toQString(text(titleKey)));
    if (auto* caption = findChild<QLabel*>(QStringLiteral("captionLabel"))) caption->setText(toQString(text(captionKey)));
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("okButton"))) {
        ok->setText(toQString(text(L"ok")));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    list_ = findChild<QTreeWidget*>(QStringLiteral("infoList"));
    // Without infoList the dialog keeps its title and buttons but can never become ready.
    if (!list_) return;
    list_->setColumnCount(2);
    list_->setHeaderLabels({toQString(text(L"info_item")), toQString(text(L"info_settings"))});
    list_->setColumnWidth(0, 100);
    list_->setColumnWidth(1, 360);
    // A flat list: no expand decoration, whole rows selected.
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
}

int InfoListDialog::exec() {
    if (!ready_) {
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

std::wstring InfoListDialog::text(const wchar_t* key) const { return lang_ ? lang_->text(key) : std::wstring(); }

void InfoListDialog::addRow(const std::wstring& item, const std::wstring& value) {
    auto* row = new QTreeWidgetItem(list_, {toQString(item), toQString(value)});
    // The item is created with the list as parent, which appends it and makes the list its owner;
    // its position is stored in UserRole, counted after the append, so the first row gets 0. list_
    // must not be null here.
    row->setData(0, Qt::UserRole, list_->topLevelItemCount() - 1);
}

}  // namespace ui
