#pragma once
// The member list and the candidate list of the group dialog as table models over addresses.
// Texts and images are asked for on demand; an empty list shows one placeholder row.
#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <array>
#include <vector>

namespace addressbook {
class Address;
}

namespace ui {

class GroupAddressModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind {
        Members,     // icon, name, company, department, address
        Candidates,  // name, company, department, address
    };

    // placeholder: the text of the single row an empty list shows (in its name column).
    GroupAddressModel(Kind kind, std::vector<QString> headers, QString placeholder, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces the rows (already in display order).
    void setRows(std::vector<addressbook::Address*> rows);
    const std::vector<addressbook::Address*>& rows() const { return rows_; }
    // Drops every row before the entries behind them go away.
    void clear() { setRows({}); }
    // The address of a row; null for the placeholder and rows out of range.
    addressbook::Address* addressAt(int row) const;

    // Images of the members' destination types, by image index; empty icons show none.
    void setTypeIcons(std::array<QIcon, 3> icons);
    void setHeader(int section, const QString& text);

    // The column that shows the address text.
    int addressColumn() const { return columnCount() - 1; }
    // The column of the first text (name).
    int firstTextColumn() const { return kind_ == Kind::Members ? 1 : 0; }

private:
    Kind kind_;
    std::vector<QString> headers_;
    QString placeholder_;
    std::vector<addressbook::Address*> rows_;
    std::array<QIcon, 3> icons_;
};

}  // namespace ui
