#pragma once
// The mapping of a mail client's CSV columns to the book's fields: the first rows of the file, and
// per column a list of fields preset from its header. The user may change any of them before the
// rows are imported.
#include <QDialog>
#include <vector>

#include "formats/mailcsv/mailcsv_columns.h"

class Lang;
class MailCsvParser;
class QComboBox;
class QTableWidget;

namespace ui {

class ImportMappingDialog : public QDialog {
    Q_OBJECT
public:
    // How many data rows are shown under the headers.
    static constexpr int kShownRows = 5;

    // parser must have read a file; lang may be null (texts are then empty). Reading fields are
    // offered only in Japanese mode.
    ImportMappingDialog(const MailCsvParser& parser, const Lang* lang, bool japaneseMode, QWidget* parent = nullptr);

    // The field chosen for each column, in column order.
    std::vector<MailColumn> columns() const;
    QTableWidget* table() const { return table_; }
    QComboBox* fieldChoice(int column) const { return choices_.at(static_cast<std::size_t>(column)); }

private:
    QTableWidget* table_ = nullptr;
    std::vector<QComboBox*> choices_;
    std::vector<int> slots_;  // the number a header carried ("Phone 2 - Type"), kept for pairing
};

// Shows the dialog over owner and, when the user confirms, rebuilds the parser's records with the
// chosen fields. False when the user cancels.
bool chooseMailColumns(QWidget* owner, const Lang* lang, MailCsvParser& parser);

}  // namespace ui
