/*
 * Serves addresses to the group dialog's tables through Qt's table-model interface. setRows swaps
 * the whole row vector inside a model reset, and rowCount, data and headerData read it on demand.
 * Members carry an extra icon column at 0, so their text columns start one later, and the last
 * column is the address in both kinds. An empty row vector still yields one row whose first text
 * cell holds the placeholder, and addressAt reports that row as null.
 */
#include "ui/groups/group_address_model.h"

#include "addressbook/address.h"
#include "ui/groups/group_address_types.h"
#include "ui/services/qt_text.h"

#include <cstdint>

namespace ui {
namespace {

// Owner properties shown by the text columns before the address column.
constexpr std::uint16_t kTextKeys[] = {0, 2, 4};

}  // namespace

GroupAddressModel::GroupAddressModel(Kind kind, std::vector<QString> headers, QString placeholder, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), headers_(std::move(headers)), placeholder_(std::move(placeholder)) {
    // Pads or cuts the headers to the column count (5 or 4), so headerData and setHeader can index
    // any valid section; missing headers become empty strings.
    headers_.resize(static_cast<std::size_t>(columnCount()));
}

int GroupAddressModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // An empty list still reports one row, so the placeholder has somewhere to show.
    return rows_.empty() ? 1 : static_cast<int>(rows_.size());
}

int GroupAddressModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return kind_ == Kind::Members ? 5 : 4;
}

QVariant GroupAddressModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount()) return {};
    const int column = index.column();
    if (rows_.empty()) {
        if (index.row() == 0 && role == Qt::DisplayRole && column == firstTextColumn()) return placeholder_;
        return {};
    }
    const addressbook::Address* address = addressAt(index.row());
    if (!address) return {};
    if (role == Qt::DecorationRole) {
        if (kind_ != Kind::Members || column != 0) return {};
        // imageIndexOf only returns 0, 1 or 2, so the index stays inside the three icons.
        const QIcon& icon = icons_[static_cast<std::size_t>(imageIndexOf(address->destinationType()))];
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    if (role != Qt::DisplayRole) return {};
    // textIndex counts from the name column: Candidates column 0 gives 0 (property 0), and Members
    // column 3 gives 2 (property 4). The address column is caught before kTextKeys is read, so
    // textIndex never reaches 3.
    const int textIndex = column - firstTextColumn();
    if (textIndex < 0) return {};
    if (column == addressColumn()) return toQString(address->value());
    return toQString(address->property(kTextKeys[textIndex]));
}

QVariant GroupAddressModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= static_cast<int>(headers_.size())) return {};
    return headers_[static_cast<std::size_t>(section)];
}

void GroupAddressModel::setRows(std::vector<addressbook::Address*> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

addressbook::Address* GroupAddressModel::addressAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

void GroupAddressModel::setTypeIcons(std::array<QIcon, 3> icons) {
    icons_ = std::move(icons);
    // Only column 0 carries images, so only that column is repainted; with the placeholder there
    // is nothing to decorate.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void GroupAddressModel::setHeader(int section, const QString& text) {
    if (section < 0 || section >= static_cast<int>(headers_.size())) return;
    headers_[static_cast<std::size_t>(section)] = text;
    emit headerDataChanged(Qt::Horizontal, section, section);
}

}  // namespace ui
