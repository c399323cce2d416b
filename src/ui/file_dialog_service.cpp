#include "ui/file_dialog_service.h"

#include "ui/qt_text.h"

#include <QFileDialog>
#include <QStringList>

namespace ui {

std::wstring strippedExtension(const std::wstring& extension) {
    const std::size_t first = extension.find_first_not_of(L'.');
    return first == std::wstring::npos ? std::wstring() : extension.substr(first);
}

bool QtFileDialogService::choose(QWidget* owner, FileChoice& choice) {
    const QString extension = toQString(strippedExtension(choice.extension));
    QStringList filters;
    for (const std::wstring& description : choice.descriptions) {
        // The description may itself end in "(*.zab)"; Qt reads the last parentheses as the
        // pattern, so the pattern is always appended.
        filters << QStringLiteral("%1 (*.%2)").arg(toQString(description), extension);
    }
    QFileDialog dialog(owner);
    dialog.setNameFilters(filters);
    if (choice.filterIndex >= 1 && choice.filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters.at(choice.filterIndex - 1));
    }
    dialog.setDefaultSuffix(extension);
    if (!choice.initialFolder.empty()) dialog.setDirectory(toQString(choice.initialFolder));
    if (!choice.path.empty()) dialog.selectFile(toQString(choice.path) + QLatin1Char('.') + extension);
    if (choice.mode == FileChoice::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        // Open accepts a new name as well: the caller then creates the book.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    choice.path = toWString(dialog.selectedFiles().constFirst());
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    choice.filterIndex = index >= 0 ? index + 1 : 1;
    return true;
}

}  // namespace ui
