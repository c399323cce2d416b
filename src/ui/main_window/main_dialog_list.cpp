// The destination list: rebuilding and sorting, selection, column clicks, double-click; and
// the group editor, which works on the same book.
#include "ui/main_window/main_dialog.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "addressbook/book.h"
#include "addressbook/person.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/groups/edit_group_dialog.h"
#include "ui/groups/group_dialog_context.h"
#include "ui/reports/info_dialogs.h"
#include "ui/services/qt_text.h"

void CAddressBookEditorDlg::rebuildList() {
    const int column = sort_.column();
    const bool ascending = sort_.ascending(column);
    std::vector<addressbook::Person*> rows;
    // The book just read ahead comes with its destinations sorted.
    std::optional<ui::LoadedBook> presorted = std::move(presorted_);
    presorted_.reset();
    if (presorted && presorted->book == book() && presorted->sortColumn == column && presorted->ascending == ascending &&
        presorted->sortedRows.size() == book()->persons().count()) {
        rows = std::move(presorted->sortedRows);
    } else if (book()) {
        const auto persons = book()->persons();
        rows.reserve(persons.count());
        for (addressbook::Person* person : persons) rows.push_back(person);
        ui::sortDestinations(rows, column, ascending);
    }
    selected_ = nullptr;
    sortedRows_ = std::move(rows);
    indexDestinations();
    model_->setRows(filteredRows());
    controls_.destinationList->horizontalHeader()->setSortIndicator(column,
                                                                    ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    showFilterCount();
    updateTitle();
    selectRow(0);
}

void CAddressBookEditorDlg::selectRow(int row) {
    QTableView* list = controls_.destinationList;
    const QModelIndex index = model_->index(row, 0);
    list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}

void CAddressBookEditorDlg::onRowChanged(int row) {
    if (row < 0 || !followSelection_) return;
    if (row == 0) {
        newEntry_ = true;
        selected_ = nullptr;
        fields_ = form_.cleared();
    } else {
        addressbook::Person* person = model_->destinationAt(row);
        if (!person) return;
        newEntry_ = false;
        selected_ = person;
        fields_ = form_.shown(*person);
    }
    showFields();
}

void CAddressBookEditorDlg::showFields() {
    controls_.writeFields(fields_);
    updateEnables();
}

void CAddressBookEditorDlg::onColumnClicked(int column) {
    sort_.click(column);
    rebuildList();
}

void CAddressBookEditorDlg::onDoubleClicked() {
    if (newEntry_ || !selected_) {
        message(14);
        return;
    }
    CPersonInfoDlg info(westernLayout_, selected_, wording_, this);
    info.exec();
}

void CAddressBookEditorDlg::editGroups() {
    if (!book()) return;
    ui::GroupDialogContext context;
    context.helpContexts = &helpContexts_;
    context.messages = services_.messages;
    context.codePage = services_.codePage;
    // The stack's top already names the group dialog in front.
    context.showHelp = [this](const std::wstring&) { showHelp(); };
    // Each change the group dialogs make is one undo step of the book.
    context.change = [this](const std::function<bool()>& edit) {
        return document_->change(ui::toQString(text(L"undo_group_change")), edit);
    };
    EditGroupDialog dialog(westernLayout_, book(), wording_, context, this);
    dialog.exec();
    updateTitle();
    // The group editor pushed its help context when it was made. Groups refer to addresses, not
    // destinations, so the list stays as it is.
    if (!helpContexts_.empty()) helpContexts_.pop_back();
}
