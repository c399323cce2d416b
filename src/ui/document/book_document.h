#pragma once
// The one owner of the book open in the editor and of its file: opening, the record of what the
// file held (entries left out, the stamp of the version read or written), the unsaved state, every
// save with its questions, Save As, Reload, and the undo stack of every change. The window and
// its dialogs change the book only through change() and rename(), and write it only through
// save() and saveAs().
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/document/book_on_disk.h"
#include "ui/main_window/book_preload.h"

class Lang;
class QUndoStack;
class QWidget;

namespace addressbook {
class Book;
}

namespace ui {

class LockWaitNotice;

class MessageService;
class RenameCommand;
class SnapshotCommand;

enum class SaveOutcome {
    Saved,
    Declined,  // the user answered a question with No
    Failed,    // the file could not be written (the user was told)
};

class BookDocument : public QObject {
    Q_OBJECT
public:
    // lang may be null (no texts, no messages); owner owns the message boxes.
    BookDocument(const Lang* lang, std::shared_ptr<MessageService> messages, QWidget* owner, bool nonJapanese,
                 bool internationalLines);
    ~BookDocument() override;

    const std::shared_ptr<addressbook::Book>& book() const { return book_; }
    // The file the book is saved to; empty before the first open.
    const std::wstring& path() const { return path_; }
    const BookOnDisk& disk() const { return disk_; }
    QUndoStack* undoStack() const { return stack_; }
    // Changes since the book was opened or last saved, as the undo stack counts them.
    bool isModified() const;

    // Opens path: with load, reads it (with create, a missing file is made with the default
    // name); without load, the book starts empty (with create, it is written at once). A book
    // read ahead for path stands for the load. Shows why it failed; on success the new book
    // replaces the open one and its changes, on failure the open one stays as it is.
    bool open(const std::wstring& path, bool load, bool create, std::optional<LoadedBook> read = std::nullopt);
    // A new book for path, filled by fill and written at once over whatever is there; it replaces
    // the open book only once it is written. False (message 17) when it could not be written.
    bool createFilled(const std::wstring& path, const std::function<void(addressbook::Book&)>& fill);

    // Writes the book over its file after every check: entries the load left out (asked once),
    // a file another program changed since (asked), and a failure (message 18).
    SaveOutcome save();
    // Writes the book to another file, which becomes the book's file. The same file as the
    // book's own is a plain save.
    SaveOutcome saveAs(const std::wstring& path);
    // Reads the book's file again; with unsaved changes asks first (No keeps them). False when
    // declined or the file could not be read (the open book then stays as it is).
    bool reload();

    // Runs edit on the book as one step that undo takes back; edit answers whether it changed
    // the book. An edit that throws is a step too (it may have changed part of the book), and the
    // exception is passed on.
    bool change(const QString& text, const std::function<bool()>& edit);
    // Sets the book's name; consecutive renames are one undo step. The model's verdict.
    int rename(const std::wstring& name);
    void undo();
    void redo();

    // The name of a new book: the catalogue's, or one every code page holds.
    static void nameNewBook(addressbook::Book& book, const std::wstring& defaultName);

signals:
    // Every destination, group and address of the book is about to go (undo, redo, open,
    // reload): drop every pointer into it.
    void aboutToReplace();
    // Undo or redo put back an earlier content: the same book, with new objects.
    void contentRestored();
    // The name changed through undo or redo.
    void nameRestored();
    // The unsaved state changed.
    void modifiedChanged();

private:
    friend class SnapshotCommand;
    friend class RenameCommand;

    // The book as file bytes, packed.
    QByteArray capture() const;
    void restore(const QByteArray& packed);
    void applyName(const std::wstring& name);
    void adopt(std::shared_ptr<addressbook::Book> book, BookOnDisk disk, const std::wstring& path);
    int message(int kind, const std::wstring& argument = {}) const;
    std::wstring text(const wchar_t* key) const;

    const Lang* lang_;
    std::shared_ptr<MessageService> messages_;
    QWidget* owner_;
    bool nonJapanese_;
    bool internationalLines_;
    std::shared_ptr<addressbook::Book> book_;
    std::wstring path_;
    BookOnDisk disk_;
    QUndoStack* stack_;
    LockWaitNotice* lockWait_;  // shows waits for another program's lock on the book
};

}  // namespace ui
