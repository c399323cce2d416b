#pragma once
// What the main window tells the user about the open book's file beyond its content: entries
// the load had to leave out (a save removes them from the file for good) and a file another
// program changed since it was read.
#include <string>

#include "ui/document/book_on_disk.h"
#include "ui/services/message_service.h"

class Lang;
class QWidget;

namespace ui {

class BookNotices {
public:
    BookNotices(const Lang* lang, MessageService& service, QWidget* owner)
        : lang_(lang), service_(service), owner_(owner) {}

    // At open: how many destinations and groups could not be read.
    void entriesLeftOut(const BookOnDisk& disk) const;
    // At open: that an interrupted save was undone, so the file holds what it held before it.
    void saveRolledBack(const BookOnDisk& disk) const;
    // Before the first save that would remove them; true to save. Asks only once per book.
    bool removalAccepted(BookOnDisk& disk) const;
    // Before saving over a file another program changed; true to replace it.
    bool replaceChangedFile() const;
    // Before reading the file again over unsaved changes; true to discard them.
    bool discardForReload() const;

private:
    // The pressed button; 0 when the catalogue has no text for the message.
    int show(const std::wstring& text, MessageStyle style) const;

    const Lang* lang_;
    MessageService& service_;
    QWidget* owner_;
};

}  // namespace ui
