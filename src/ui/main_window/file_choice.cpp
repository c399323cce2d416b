#include "ui/main_window/file_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "lang/lang.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace {

std::wstring text(const Lang* lang, const wchar_t* key) { return lang ? lang->text(key) : std::wstring(); }

}  // namespace

FileChoice fileChoice(FileChoice::Mode mode, std::vector<std::wstring> descriptions, const std::wstring& extension) {
    FileChoice choice;
    choice.mode = mode;
    choice.descriptions = std::move(descriptions);
    choice.extension = strippedExtension(extension);
    return choice;
}

bool importListHasVekEntry(const Lang* lang) {
    return text(lang, L"file_mask_vek") != text(lang, L"file_mask_tamsin");
}

std::vector<std::wstring> exportDescriptions(const Lang* lang) {
    return {text(lang, L"file_mask_legacy"), text(lang, L"file_mask_vcard")};
}

int exportFormatKind(int filterIndex) { return filterIndex == 2 ? 3 : 0; }

std::vector<std::wstring> importDescriptions(const Lang* lang) {
    std::vector<std::wstring> descriptions{text(lang, L"file_mask_legacy"), text(lang, L"file_mask_tamsin")};
    if (importListHasVekEntry(lang)) descriptions.push_back(text(lang, L"file_mask_vek"));
    descriptions.push_back(text(lang, L"file_mask_wrenlet"));
    descriptions.push_back(text(lang, L"file_mask_vcard"));
    descriptions.push_back(text(lang, L"file_mask_mailcsv"));
    return descriptions;
}

int importFormatKind(int filterIndex, bool vekEntryPresent) {
    switch (filterIndex) {
        case 1: return 0;
        case 2: return 1;
        case 3: return vekEntryPresent ? 1 : 2;
        case 4: return vekEntryPresent ? 2 : 3;
        case 5: return vekEntryPresent ? 3 : 4;
        case 6: return vekEntryPresent ? 4 : 0;
        default: return 0;
    }
}

QStringList nameFilters(const std::vector<std::wstring>& descriptions, const std::wstring& extension) {
    // Qt reads the patterns from the last parentheses of a filter.
    static const QRegularExpression hasPattern(QStringLiteral("\\([^()]*\\)\\s*$"));
    const QString pattern = QStringLiteral("*.") + toQString(strippedExtension(extension));
    QStringList filters;
    for (const std::wstring& description : descriptions) {
        const QString shown = toQString(description);
        if (hasPattern.match(shown).hasMatch()) {
            filters << shown;
        } else {
            filters << (shown.isEmpty() ? pattern : QStringLiteral("%1 (%2)").arg(shown, pattern));
        }
    }
    return filters;
}

ChosenFile checkChosenFile(FileChoice::Mode mode, const QString& path, bool mustExist) {
    const QFileInfo file(path);
    if (!file.absoluteDir().exists()) return ChosenFile::FolderMissing;
    if (!file.exists()) {
        if (mode == FileChoice::Mode::Save) return ChosenFile::Accept;
        return mustExist ? ChosenFile::Missing : ChosenFile::AskCreate;
    }
    if (!file.isFile()) return ChosenFile::NotAFile;
    if (mode == FileChoice::Mode::Open) return ChosenFile::Accept;
    if (!file.isWritable()) return ChosenFile::ReadOnly;
    return ChosenFile::AskOverwrite;
}

}  // namespace ui
