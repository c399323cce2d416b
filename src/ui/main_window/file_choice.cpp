/*
 * Builds the filter lists the import and export commands offer, maps the filter the user picked
 * back to a format, and checks a confirmed file name before it is accepted. The file dialog hands
 * back only a 1-based filter index, so importDescriptions and importFormatKind must list the
 * formats in the same order. importListHasVekEntry tells both of them whether the optional
 * tagged-list entry is present. nameFilters turns the same descriptions into the patterns Qt
 * shows.
 */
#include "ui/main_window/file_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "lang/lang.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace {

// A null catalogue yields empty texts, so every description is empty and nameFilters shows the
// bare pattern for it.
std::wstring text(const Lang* lang, const wchar_t* key) { return lang ? lang->text(key) : std::wstring(); }

}  // namespace

FileChoice fileChoice(FileChoice::Mode mode, std::vector<std::wstring> descriptions, const std::wstring& extension) {
    FileChoice choice;
    choice.mode = mode;
    choice.descriptions = std::move(descriptions);
    choice.extension = strippedExtension(extension);
    return choice;
}

// The two entries are compared as they would be shown. With a null catalogue both are empty, so
// the entry is left out.
bool importListHasVekEntry(const Lang* lang) {
    return text(lang, L"file_mask_vek") != text(lang, L"file_mask_tamsin");
}

std::vector<std::wstring> exportDescriptions(const Lang* lang) {
    return {text(lang, L"file_mask_legacy"), text(lang, L"file_mask_vcard")};
}

// Index 2 is vCard. Index 1, and any other value, gives the legacy format.
FormatKind exportFormatKind(int filterIndex) { return filterIndex == 2 ? FormatKind::VCard : FormatKind::Legacy; }

std::vector<std::wstring> importDescriptions(const Lang* lang) {
    std::vector<std::wstring> descriptions{text(lang, L"file_mask_legacy"), text(lang, L"file_mask_tamsin")};
    if (importListHasVekEntry(lang)) descriptions.push_back(text(lang, L"file_mask_vek"));
    descriptions.push_back(text(lang, L"file_mask_wrenlet"));
    descriptions.push_back(text(lang, L"file_mask_vcard"));
    descriptions.push_back(text(lang, L"file_mask_mailcsv"));
    return descriptions;
}

FormatKind importFormatKind(int filterIndex, bool vekEntryPresent) {
    // The filters in the order importDescriptions lists them; the tagged list's own entry, when
    // there is one, reads with the sectioned list's parser.
    std::vector<FormatKind> kinds{FormatKind::Legacy, FormatKind::Tamsin};
    if (vekEntryPresent) kinds.push_back(FormatKind::Tamsin);
    kinds.insert(kinds.end(), {FormatKind::Wrenlet, FormatKind::VCard, FormatKind::MailCsv});
    // An index outside the list falls back to legacy. With the tagged entry, kinds has six items:
    // index 3 gives Tamsin and 4 gives Wrenlet. Without it there are five, so index 3 gives
    // Wrenlet and 6 falls back to legacy.
    if (filterIndex < 1 || filterIndex > static_cast<int>(kinds.size())) return FormatKind::Legacy;
    return kinds[static_cast<std::size_t>(filterIndex - 1)];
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
            // An empty description becomes the pattern alone. Any other gets the pattern in
            // parentheses, so description D with pattern *.x becomes "D (*.x)".
            filters << (shown.isEmpty() ? pattern : QStringLiteral("%1 (%2)").arg(shown, pattern));
        }
    }
    return filters;
}

// The checks run in a fixed order: folder, then existence, then kind, then writability. A save to
// a name that does not exist yet is accepted at once. A folder or other non-file is refused in
// either mode.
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
