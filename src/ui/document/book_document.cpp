#include "ui/document/book_document.h"

#include <QFileInfo>
#include <QUndoCommand>
#include <QUndoStack>
#include <sstream>
#include <string_view>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/file/book_bytes.h"
#include "addressbook/file/book_file.h"
#include "addressbook/file/book_writer.h"
#include "addressbook/impl/book.h"
#include "lang/lang.h"
#include "ui/document/book_notices.h"
#include "ui/document/lock_wait_notice.h"
#include "ui/main_window/book_preload.h"
#include "ui/services/message_kinds.h"
#include "ui/services/message_service.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace file = addressbook::file;

namespace {

addressbook::impl::Book* own(const std::shared_ptr<addressbook::Book>& book) {
    return dynamic_cast<addressbook::impl::Book*>(book.get());
}

// Two names of one file: by the file itself when both exist, else by their absolute paths.
bool sameFile(const std::wstring& a, const std::wstring& b) {
    const QFileInfo first(toQString(a));
    const QFileInfo second(toQString(b));
    if (first.exists() && second.exists()) return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

}  // namespace

// A change of the book's content, undone and redone by swapping whole contents. The book holds
// one content and the command the other, packed, so that ids, memberships and orders come back
// exactly as they were whatever the change was.
class SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(BookDocument& document, const QString& text, QByteArray before)
        : QUndoCommand(text), document_(document), held_(std::move(before)) {}

    void redo() override {
        if (first_) {  // the change itself was made before the command was pushed
            first_ = false;
            return;
        }
        swap();
    }
    void undo() override { swap(); }

private:
    void swap() {
        QByteArray current = document_.capture();
        document_.restore(held_);
        held_ = std::move(current);
    }

    BookDocument& document_;
    QByteArray held_;
    bool first_ = true;
};

// A new name for the book; the keystrokes of one edit of the name field are one step.
class RenameCommand : public QUndoCommand {
public:
    RenameCommand(BookDocument& document, std::wstring before, std::wstring after, const QString& text)
        : QUndoCommand(text), document_(document), before_(std::move(before)), after_(std::move(after)) {}

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        after_ = static_cast<const RenameCommand*>(other)->after_;
        setObsolete(after_ == before_);
        return true;
    }
    void redo() override {
        if (first_) {
            first_ = false;
            return;
        }
        document_.applyName(after_);
    }
    void undo() override { document_.applyName(before_); }

private:
    BookDocument& document_;
    std::wstring before_;
    std::wstring after_;
    bool first_ = true;
};

BookDocument::BookDocument(const Lang* lang, std::shared_ptr<MessageService> messages, QWidget* owner,
                           bool nonJapanese, bool internationalLines)
    : lang_(lang),
      messages_(std::move(messages)),
      owner_(owner),
      nonJapanese_(nonJapanese),
      internationalLines_(internationalLines),
      stack_(new QUndoStack(this)),
      lockWait_(new LockWaitNotice(lang, owner)) {
    lockWait_->setParent(this);
    if (!messages_) messages_ = std::make_shared<QtMessageService>();
    connect(stack_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // The model's own flag follows, for those who ask the book.
        if (addressbook::impl::Book* book = own(book_)) {
            if (clean) {
                book->markUnmodified();
            } else {
                book->setModified();
            }
        }
        emit modifiedChanged();
    });
}

BookDocument::~BookDocument() {
    // Whoever listens may be half gone by now: the stack's last signals go nowhere.
    stack_->blockSignals(true);
    stack_->clear();
}

bool BookDocument::isModified() const { return !stack_->isClean(); }

std::wstring BookDocument::text(const wchar_t* key) const { return lang_ ? lang_->text(key) : std::wstring(); }

int BookDocument::message(int kind, const std::wstring& argument) const {
    try {
        return MessageRoutine(lang_, *messages_, owner_).show(kind, argument);
    } catch (...) {
        return 0;
    }
}

void BookDocument::nameNewBook(addressbook::Book& book, const std::wstring& defaultName) {
    // A Japanese catalogue's name under a Western code page would leave the book without one.
    if (book.setName(defaultName) != 0 || book.name().empty()) book.setName(L"Address Book");
}

void BookDocument::adopt(std::shared_ptr<addressbook::Book> book, BookOnDisk disk, const std::wstring& path) {
    emit aboutToReplace();
    // The steps of the old book mean nothing for the new one.
    stack_->clear();
    book_ = std::move(book);
    disk_ = disk;
    path_ = path;
    emit modifiedChanged();
    const BookNotices notices(lang_, *messages_, owner_);
    notices.saveRolledBack(disk_);
    disk_.saveRolledBack = false;
    notices.entriesLeftOut(disk_);
}

bool BookDocument::open(const std::wstring& path, bool load, bool create, std::optional<LoadedBook> read) {
    try {
        if (!load) read.reset();
        std::shared_ptr<addressbook::Book> book =
            read ? read->book : addressbook::createBook(nonJapanese_, internationalLines_, path);
        if (!book) {
            message(15, path);
            return false;
        }
        BookOnDisk disk = read ? read->disk : BookOnDisk{};
        if (load) {
            const int loaded = read ? read->loaded : loadBook(*book, disk);
            if (loaded == file::NotFound && create) {
                nameNewBook(*book, text(L"default_address_name"));
                if (saveBookTo(*book, path, disk, false) != file::Ok) {
                    message(17);
                    return false;
                }
            } else if (loaded == file::CannotAccess || loaded == file::NotFound) {
                message(15, path);
                return false;
            } else if (loaded != file::Ok) {
                message(16);
                return false;
            }
        } else {
            nameNewBook(*book, text(L"default_address_name"));
            if (create && saveBookTo(*book, path, disk, false) != file::Ok) {
                message(18);
                return false;
            }
        }
        adopt(std::move(book), disk, path);
        return true;
    } catch (...) {
        return false;
    }
}

bool BookDocument::createFilled(const std::wstring& path, const std::function<void(addressbook::Book&)>& fill) {
    std::shared_ptr<addressbook::Book> book = addressbook::createBook(nonJapanese_, internationalLines_, path);
    if (!book) {
        message(17);
        return false;
    }
    nameNewBook(*book, text(L"default_address_name"));
    fill(*book);
    BookOnDisk disk;
    if (saveBookTo(*book, path, disk, false) != file::Ok) {
        message(17);
        return false;
    }
    adopt(std::move(book), disk, path);
    return true;
}

SaveOutcome BookDocument::save() {
    if (!book_) return SaveOutcome::Failed;
    const BookNotices notices(lang_, *messages_, owner_);
    if (!notices.removalAccepted(disk_)) return SaveOutcome::Declined;
    // Another program (the fax driver, zabtool, another user's editor) may have written the file
    // since it was read; replacing that version is the user's choice.
    int saved = saveBookTo(*book_, path_, disk_, true);
    if (saved == file::ChangedElsewhere) {
        if (!notices.replaceChangedFile()) return SaveOutcome::Declined;
        saved = saveBookTo(*book_, path_, disk_, false);
    }
    // A book that could not be written stays open with its changes.
    if (saved != file::Ok) {
        message(18);
        return SaveOutcome::Failed;
    }
    stack_->setClean();
    return SaveOutcome::Saved;
}

SaveOutcome BookDocument::saveAs(const std::wstring& path) {
    if (!book_ || path.empty()) return SaveOutcome::Failed;
    if (sameFile(path, path_)) return save();
    // The file dialog asked before replacing a file there; the book's own file, with what its
    // load left out, stays as it is.
    BookOnDisk disk = disk_;
    disk.stamp = {};  // another file: nothing of the loaded one to check
    if (saveBookTo(*book_, path, disk, false) != file::Ok) {
        message(18);
        return SaveOutcome::Failed;
    }
    disk_ = disk;
    path_ = path;
    stack_->setClean();
    emit modifiedChanged();
    return SaveOutcome::Saved;
}

bool BookDocument::reload() {
    if (!book_) return false;
    if (isModified() && !BookNotices(lang_, *messages_, owner_).discardForReload()) return false;
    // The changes go only once the file has been read.
    return open(path_, true, false);
}

bool BookDocument::change(const QString& text, const std::function<bool()>& edit) {
    if (!own(book_)) return edit();
    QByteArray before = capture();
    bool changed = false;
    try {
        changed = edit();
    } catch (...) {
        // Whatever the edit did before it failed is kept as a step: it shows as unsaved and undo
        // takes it back, while the objects the caller holds stay valid.
        stack_->push(new SnapshotCommand(*this, text, std::move(before)));
        throw;
    }
    if (!changed) return false;
    stack_->push(new SnapshotCommand(*this, text, std::move(before)));
    return true;
}

int BookDocument::rename(const std::wstring& name) {
    if (!book_) return 0;
    const std::wstring before = book_->name();
    const int verdict = book_->setName(name);
    if (verdict != 0 || book_->name() == before) return verdict;
    stack_->push(new RenameCommand(*this, before, book_->name(), toQString(text(L"undo_book_name"))));
    return verdict;
}

void BookDocument::undo() { stack_->undo(); }

void BookDocument::redo() { stack_->redo(); }

QByteArray BookDocument::capture() const {
    std::ostringstream out;
    file::writeBook(out, *own(book_));
    const std::string bytes = std::move(out).str();
    // Level 1: the texts of a book pack well even at the quickest level.
    return qCompress(reinterpret_cast<const uchar*>(bytes.data()), static_cast<qsizetype>(bytes.size()), 1);
}

void BookDocument::restore(const QByteArray& packed) {
    addressbook::impl::Book* book = own(book_);
    const QByteArray bytes = qUncompress(packed);
    emit aboutToReplace();
    // The name has undo steps of its own; a content step leaves it as it is.
    const std::wstring name = book->name();
    file::LoadReport report;
    file::loadBytes(*book, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), report);
    if (book->name() != name) book->setName(name);
    emit contentRestored();
}

void BookDocument::applyName(const std::wstring& name) {
    book_->setName(name);
    emit nameRestored();
}

}  // namespace ui
