/*
 * Table model over a vector of Person pointers that it does not own. Row 0 is the new-entry row,
 * and list row r shows rows_[r-1], fetching each text from the person whenever the view asks.
 */
#include "ui/main_window/destination_list_model.h"

#include "addressbook/person.h"
#include "lang/lang.h"
#include "ui/services/qt_text.h"

namespace ui {

DestinationListModel::DestinationListModel(const Lang* lang, QObject* parent) : QAbstractTableModel(parent) {
    // The new-entry text and the headers are read from the catalogue once, at construction.
    if (lang) newEntryText_ = toQString(lang->text(L"new_item"));
    for (const ListColumn& column : destinationColumns()) {
        headers_.push_back(lang ? toQString(lang->text(column.labelKey)) : QString());
    }
}

int DestinationListModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
}

int DestinationListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(destinationColumns().size());
}

QVariant DestinationListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    if (column < 0 || column >= columnCount()) return {};
    // The new-entry row shows its text in column 0 only.
    if (row == 0) return column == 0 ? QVariant(newEntryText_) : QVariant();
    addressbook::Person* person = destinationAt(row);
    // Null entries, which sortDestinations keeps at the end, show as empty rows.
    if (!person) return {};
    return toQString(person->get(destinationColumns()[static_cast<std::size_t>(column)].key));
}

QVariant DestinationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= static_cast<int>(headers_.size())) return {};
    return headers_[static_cast<std::size_t>(section)];
}

void DestinationListModel::setRows(std::vector<addressbook::Person*> rows) {
    // A full reset tells the views that every row may have changed.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

addressbook::Person* DestinationListModel::destinationAt(int row) const {
    // Row 1 maps to rows_[0]. Row 0 and rows past the last destination give null.
    if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row - 1)];
}

}  // namespace ui
