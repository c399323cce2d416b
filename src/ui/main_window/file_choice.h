#pragma once
// The pieces of a file choice that need no dialog: the filter lists of the commands, the format an
// import filter stands for, and the checks an open or save choice makes before it is accepted.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "formats/format_kind.h"
#include "ui/services/file_dialog_service.h"

class Lang;

namespace ui {

// A choice with one filter per description, all of them "*." + extension.
FileChoice fileChoice(FileChoice::Mode mode, std::vector<std::wstring> descriptions, const std::wstring& extension);

// The filters of the import source: legacy, the sectioned list, the tagged list only when its
// text differs from the sectioned one's, the header-mapped list, vCard, and a mail client's CSV.
std::vector<std::wstring> importDescriptions(const Lang* lang);
// Whether the import filter list holds the tagged list's own entry.
bool importListHasVekEntry(const Lang* lang);
// The format of the chosen import filter (1-based).
FormatKind importFormatKind(int filterIndex, bool vekEntryPresent);

// The filters of the export target, legacy CSV and vCard, and the format of the chosen one.
std::vector<std::wstring> exportDescriptions(const Lang* lang);
FormatKind exportFormatKind(int filterIndex);

// Qt name filters: a description that already ends in a "(...)" pattern is taken as it is,
// any other gets " (*.extension)" appended.
QStringList nameFilters(const std::vector<std::wstring>& descriptions, const std::wstring& extension);

enum class ChosenFile {
    Accept,
    FolderMissing,  // the folder of the name does not exist
    AskCreate,      // open: no such file yet, the user is asked whether to create it
    Missing,        // open, the file must exist: no such file
    AskOverwrite,   // save: the file exists, the user is asked whether to replace it
    ReadOnly,       // save: the file exists and cannot be written
    NotAFile,       // the name is a folder or something else that is not a plain file
};

// What a confirmed name leads to before the choice is accepted.
ChosenFile checkChosenFile(FileChoice::Mode mode, const QString& path, bool mustExist = false);

}  // namespace ui
