/*
 * Shows a CSV file's headers and its first data rows in a table, with one field combo box above
 * each column, and hands the user's choices back to the parser. Table row 0 holds the combo boxes
 * and rows 1 to shown hold the data. choices_ and slots_ are filled together in column order, so
 * columns() can rebuild one MailColumn per column by index. The parser is only remapped by
 * chooseMailColumns, and only after the user accepts.
 */
#include "ui/import_mapping/import_mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "formats/mailcsv/mailcsv_reader.h"
#include "lang/lang.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace {

// Without a catalogue every text is empty, and the widgets then keep whatever default text they
// have.
QString textOf(const Lang* lang, const wchar_t* key) { return lang ? toQString(lang->text(key)) : QString(); }

bool isReading(MailField field) {
    return field == MailField::NameReading || field == MailField::FirstNameReading ||
           field == MailField::LastNameReading || field == MailField::CompanyReading;
}

}  // namespace

ImportMappingDialog::ImportMappingDialog(const MailCsvParser& parser, const Lang* lang, bool japaneseMode,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(textOf(lang, L"mailcsv_dialog_title"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(textOf(lang, L"mailcsv_dialog_hint"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    const std::vector<std::wstring>& headers = parser.headers();
    const int columnCount = static_cast<int>(headers.size());
    // The preview is capped at kShownRows: a file with 12 data rows shows 5, one with 2 shows 2.
    // The table gets one extra row for the combo boxes.
    const int shown = static_cast<int>(std::min<std::size_t>(parser.dataRowCount(), kShownRows));
    table_ = new QTableWidget(shown + 1, columnCount, this);
    table_->setObjectName(QStringLiteral("mappingTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->setVisible(false);

    for (int c = 0; c < columnCount; ++c) {
        // Columns beyond the parser's list of guesses start from a default MailColumn.
        const MailColumn preset = c < static_cast<int>(parser.columns().size()) ? parser.columns()[c] : MailColumn{};
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem(toQString(headers[c])));
        auto* choice = new QComboBox(table_);
        for (MailField field : kChoosableFields) {
            // Skipping reading fields outside Japanese mode shifts the combo indexes away from
            // kChoosableFields. That is why each field is stored as item data and looked up by
            // data rather than by index.
            if (isReading(field) && !japaneseMode) continue;
            choice->addItem(textOf(lang, mailFieldKey(field)), static_cast<int>(field));
        }
        const int presetIndex = choice->findData(static_cast<int>(preset.field));
        // A preset that is not offered, such as a reading field outside Japanese mode, falls back
        // to the first item.
        choice->setCurrentIndex(presetIndex < 0 ? 0 : presetIndex);
        table_->setCellWidget(0, c, choice);
        choices_.push_back(choice);
        slots_.push_back(preset.slot);
        for (int r = 0; r < shown; ++r) {
            const std::vector<std::wstring>& cells = parser.dataRow(static_cast<std::size_t>(r));
            // A row shorter than the header gets empty cells instead of an out-of-range read.
            const std::wstring cell = c < static_cast<int>(cells.size()) ? cells[c] : std::wstring();
            table_->setItem(r + 1, c, new QTableWidgetItem(toQString(cell)));
        }
    }
    table_->resizeColumnsToContents();
    // A field list is as wide as its longest field, so that no choice is cut off.
    for (int c = 0; c < columnCount; ++c)
        table_->setColumnWidth(c, std::max(table_->columnWidth(c), choices_[static_cast<std::size_t>(c)]->sizeHint().width()));
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // An empty catalogue text keeps Qt's standard button text rather than blanking the button.
    if (const QString ok = textOf(lang, L"ok"); !ok.isEmpty()) buttons->button(QDialogButtonBox::Ok)->setText(ok);
    if (const QString cancel = textOf(lang, L"cancel"); !cancel.isEmpty())
        buttons->button(QDialogButtonBox::Cancel)->setText(cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 320);
}

std::vector<MailColumn> ImportMappingDialog::columns() const {
    std::vector<MailColumn> chosen;
    chosen.reserve(choices_.size());
    for (std::size_t c = 0; c < choices_.size(); ++c) {
        // Only the field comes from the user's choice; the slot is carried over unchanged from the
        // column's preset.
        chosen.push_back({static_cast<MailField>(choices_[c]->currentData().toInt()), slots_[c]});
    }
    return chosen;
}

bool chooseMailColumns(QWidget* owner, const Lang* lang, MailCsvParser& parser) {
    // Japanese mode follows the parser's detected language. On cancel the parser is left exactly
    // as it was read.
    ImportMappingDialog dialog(parser, lang, parser.language() == L"japanese", owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    parser.remap(dialog.columns());
    return true;
}

}  // namespace ui
