/*
 * Shows the warnings and questions around loading and saving the book. Each one is built from a
 * catalogue text and sent through the message service, with the owner widget as parent. When no
 * text is found, no box appears and show answers 0. removalAccepted and replaceChangedFile treat
 * that 0 as Yes, while discardForReload refuses without asking.
 */
#include "ui/document/book_notices.h"

#include "lang/lang.h"
#include "ui/services/qt_text.h"
#include "ui/services/text_format.h"

namespace ui {
namespace {

std::wstring lookUp(const Lang* lang, const wchar_t* key) { return lang ? lang->text(key) : std::wstring(); }

long long count(std::size_t n) { return static_cast<long long>(n); }

}  // namespace

int BookNotices::show(const std::wstring& text, MessageStyle style) const {
    if (text.empty()) return 0;
    return service_.show(owner_, toQString(lookUp(lang_, L"dialog_warning")), toQString(text), style);
}

void BookNotices::entriesLeftOut(const BookOnDisk& disk) const {
    if (!disk.leavesEntriesOut()) return;
    // The catalogue text takes two numbers, the destinations left out and then the groups left
    // out.
    show(formatWithNumbers(lookUp(lang_, L"warning_unreadable_entries"), count(disk.personsLeftOut),
                           count(disk.groupsLeftOut)),
         MessageStyle::Warning);
}

void BookNotices::saveRolledBack(const BookOnDisk& disk) const {
    if (disk.saveRolledBack) show(lookUp(lang_, L"warning_save_rolled_back"), MessageStyle::Warning);
}

// The answer is stored in disk, so after a Yes the question is not asked again for that record;
// after a No it comes back on the next save.
bool BookNotices::removalAccepted(BookOnDisk& disk) const {
    if (!disk.leavesEntriesOut() || disk.removalAccepted) return true;
    const int answer = show(formatWithNumbers(lookUp(lang_, L"warning_save_drops_unreadable"),
                                              count(disk.personsLeftOut), count(disk.groupsLeftOut)),
                            MessageStyle::YesNo);
    // Without a catalogue nothing can be asked; the save then goes on as it always did.
    disk.removalAccepted = answer == IdYes || answer == 0;
    return disk.removalAccepted;
}

bool BookNotices::replaceChangedFile() const {
    const int answer = show(lookUp(lang_, L"warning_file_changed_elsewhere"), MessageStyle::YesNo);
    return answer == IdYes || answer == 0;
}

bool BookNotices::discardForReload() const {
    // Nothing is thrown away without an answer, with or without a catalogue.
    std::wstring question = lookUp(lang_, L"warning_reload_discards");
    // An empty question means No here, unlike the other questions, so unsaved changes are kept.
    if (question.empty()) return false;
    return show(question, MessageStyle::YesNo) == IdYes;
}

}  // namespace ui
