/*
 * Runs one file dialog for a FileChoice and writes the confirmed path and filter back into it.
 * choose builds the filters, keeps the default suffix in step with the selected filter, then
 * loops: each accepted name goes through confirmChosenFile, which turns checkChosenFile's verdict
 * into a refusal or a yes/no question. A refused or declined name reopens the dialog. Only a name
 * that stands updates choice.
 */
#include "ui/services/file_dialog_service.h"

#include "ui/main_window/file_choice.h"
#include "ui/services/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

namespace ui {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("ui::QtFileDialogService", text); }

// Asks about or refuses a confirmed name; true when the choice stands.
bool confirmChosenFile(QWidget* parent, const FileChoice& choice, const QString& path) {
    const QString title = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString& why) {
        QMessageBox::warning(parent, title, title + QLatin1Char('\n') + why);
        return false;
    };
    auto ask = [&](const QString& question) {
        return QMessageBox::question(parent, title, title + QLatin1Char('\n') + question) == QMessageBox::Yes;
    };
    // Each verdict ends in true, in a warning that returns false, or in a Yes/No question whose
    // answer decides.
    switch (checkChosenFile(choice.mode, path, choice.mustExist)) {
        case ChosenFile::Accept: return true;
        case ChosenFile::FolderMissing: return refuse(tr("The folder does not exist."));
        case ChosenFile::NotAFile: return refuse(tr("This name is not a file."));
        case ChosenFile::ReadOnly: return refuse(tr("The file is read-only. Choose another name."));
        case ChosenFile::AskCreate: return ask(tr("The file does not exist. Create it?"));
        case ChosenFile::Missing: return refuse(tr("The file does not exist."));
        case ChosenFile::AskOverwrite: return ask(tr("The file already exists. Replace it?"));
    }
    return false;
}

}  // namespace

// Every leading dot is skipped, so "..vcf" gives "vcf"; an empty extension, or one made only of
// dots, gives an empty string.
std::wstring strippedExtension(const std::wstring& extension) {
    const std::size_t first = extension.find_first_not_of(L'.');
    return first == std::wstring::npos ? std::wstring() : extension.substr(first);
}

bool QtFileDialogService::choose(QWidget* owner, FileChoice& choice) {
    const QString extension = toQString(strippedExtension(choice.extension));
    const QStringList filters = nameFilters(choice.descriptions, choice.extension);
    QFileDialog dialog(owner);
    dialog.setNameFilters(filters);
    if (choice.filterIndex >= 1 && choice.filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters.at(choice.filterIndex - 1));
    }
    // A name typed without extension takes the chosen filter's own one ("*.vcf" beside "*.csv").
    auto followFilter = [&dialog, extension](const QString& filter) {
        // Matches only a filter ending in a single "(*.ext)" of letters and digits, so "Cards
        // (*.vcf)" yields "vcf"; a filter with several patterns falls back to the choice's
        // extension.
        static const QRegularExpression single(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)\\)\\s*$"));
        const QRegularExpressionMatch match = single.match(filter);
        dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : extension);
    };
    // The dialog is both sender and context, so the connection ends with it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (!choice.initialFolder.empty()) dialog.setDirectory(toQString(choice.initialFolder));
    followFilter(dialog.selectedNameFilter());
    // A preset path "book" with extension "csv" shows as "book.csv".
    if (!choice.path.empty()) dialog.selectFile(toQString(choice.path) + QLatin1Char('.') + extension);
    // Open also takes a new name (the caller then creates it after asking) unless the file must
    // exist; save asks before it replaces a file. The questions and refusals come from
    // confirmChosenFile, after the dialog closed.
    dialog.setAcceptMode(choice.mode == FileChoice::Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets names that do not exist through, and DontConfirmOverwrite drops Qt's own
    // replace question, so confirmChosenFile makes every check.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    while (true) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        const QString path = dialog.selectedFiles().constFirst();
        // A refused or declined name opens the same dialog object again.
        if (!confirmChosenFile(owner, choice, path)) continue;
        choice.path = toWString(path);
        // indexOf gives -1 for a filter not in the list; filterIndex then falls back to 1.
        const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        choice.filterIndex = index >= 0 ? index + 1 : 1;
        return true;
    }
}

}  // namespace ui
