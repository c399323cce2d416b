#pragma once
// The destination list as a table model: row 0 is the new-entry row, rows 1 to N the book's
// destinations in display order. Texts are asked for on demand; nothing is copied.
#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "ui/main_window/destination_sort.h"

class Lang;

namespace addressbook {
class Person;
}

namespace ui {

class DestinationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DestinationListModel(const Lang* lang, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces the rows (already in display order).
    void setRows(std::vector<addressbook::Person*> rows);
    const std::vector<addressbook::Person*>& rows() const { return rows_; }
    // The destination of a list row; null for the new-entry row and rows out of range.
    addressbook::Person* destinationAt(int row) const;
    // Number of destinations shown, without the new-entry row.
    int destinationCount() const { return static_cast<int>(rows_.size()); }

private:
    QString newEntryText_;
    std::vector<QString> headers_;
    std::vector<addressbook::Person*> rows_;
};

}  // namespace ui
