// The find field over the destination list and the count of what it shows.
#include "ui/main_window/main_dialog.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "addressbook/person.h"
#include "ui/main_window/destination_filter.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/services/filter_box.h"
#include "ui/services/qt_text.h"

void CAddressBookEditorDlg::setUpFinding() {
    filter_ = new ui::FilterBox(controls_.filterEdit, this, ui::toQString(text(L"find_destination_placeholder")));
    connect(filter_, &ui::FilterBox::changed, this, [this] { guarded([this] { onFilterChanged(); }); });
}

void CAddressBookEditorDlg::indexDestinations() {
    // Folded at the first keystroke rather than with every rebuild: most openings never search.
    searchIndex_.clear();
    indexed_ = false;
}

std::vector<addressbook::Person*> CAddressBookEditorDlg::filteredRows() {
    if (!filter_ || filter_->text().isEmpty()) return sortedRows_;
    if (!indexed_) {
        std::vector<std::vector<std::wstring>> fields;
        fields.reserve(sortedRows_.size());
        for (const addressbook::Person* person : sortedRows_) fields.push_back(ui::destinationSearchFields(*person));
        searchIndex_.assign(fields);
        indexed_ = true;
    }
    std::vector<addressbook::Person*> rows;
    for (std::size_t i : searchIndex_.matching(filter_->text())) rows.push_back(sortedRows_[i]);
    return rows;
}

void CAddressBookEditorDlg::onFilterChanged() {
    // The selected destination stays selected while it matches, and the new-entry row keeps
    // what was typed into the fields; one that no longer shows gives way to the new-entry row.
    addressbook::Person* kept = newEntry_ ? nullptr : selected_;
    model_->setRows(filteredRows());
    const auto& rows = model_->rows();
    const auto at = kept ? std::find(rows.begin(), rows.end(), kept) : rows.end();
    followSelection_ = false;
    selectRow(at == rows.end() ? 0 : static_cast<int>(at - rows.begin()) + 1);
    followSelection_ = true;
    if (kept && at == rows.end()) onRowChanged(0);
    showFilterCount();
}

void CAddressBookEditorDlg::showFilterCount() {
    if (!controls_.filterCount) return;
    controls_.filterCount->setText(
        ui::findCountText(text(L"find_count"), model_->destinationCount(), static_cast<int>(sortedRows_.size())));
}
