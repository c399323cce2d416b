#pragma once
// CAddressBookEditorDlg.
// The editor's main window: the open book, its destinations in a sortable list with a new-entry
// row on top, and the block of fields that adds, updates and deletes one destination.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/document/book_document.h"
#include "ui/main_window/book_preload.h"
#include "ui/main_window/destination_form.h"
#include "ui/main_window/destination_sort.h"
#include "ui/services/editor_services.h"
#include "ui/main_window/main_controls.h"
#include "ui/main_window/recent_files.h"
#include "ui/services/search_text.h"

class Lang;
class ParserDriver;
class QWindow;

namespace addressbook {
class Book;
class Person;
}  // namespace addressbook

namespace ui {
class DestinationListModel;
class FilterBox;
}  // namespace ui

class CAddressBookEditorDlg : public QDialog {
    Q_OBJECT

public:
    // wording may be null (every text is then empty, and no message is shown); parent is the fax
    // driver's window or null. services: the real ones unless a test scripts them.
    CAddressBookEditorDlg(bool westernLayout, Lang* wording, bool driverLaunched, const std::wstring& target,
                          QWindow* parent, ui::EditorServices services = {});
    // Stores the recent files unless started by the driver.
    ~CAddressBookEditorDlg() override;

    // Without its layout the dialog cannot be shown: -1 at once. When no book can be opened it
    // ends with Rejected before it is shown.
    int exec() override;
    // Fills the controls and opens the book; false when the dialog must end with Cancel. Runs
    // once; later calls answer the first result. exec calls it; tests call it to drive the
    // dialog without a modal loop.
    bool initialise();

    bool hasLayout() const { return hasLayout_; }
    bool westernLayout() const { return westernLayout_; }
    bool driverLaunched() const { return driverLaunched_; }
    const std::wstring& target() const { return target_; }
    bool internationalLines() const { return internationalLines_; }
    // Null once the window is being torn down.
    const std::shared_ptr<addressbook::Book>& book() const;
    // The open book, its file, its unsaved changes and their undo steps.
    ui::BookDocument& document() const { return *document_; }
    const ui::RecentFiles& recentFiles() const { return recent_; }
    const ui::SortState& sortState() const { return sort_; }
    const ui::DestinationForm& form() const { return form_; }
    const ui::MainControls& controls() const { return controls_; }
    ui::DestinationListModel* listModel() const { return model_; }
    const addressbook::Person* selectedDestination() const { return selected_; }
    bool newEntrySelected() const { return newEntry_; }
    int nameError() const { return nameError_; }
    const std::vector<int>& helpContexts() const { return helpContexts_; }

    // Shows a message of the main window; the button pressed, 0 when nothing was shown.
    int message(int kind, const std::wstring& argument = {});

    // Opens a book file: with load, reads it (with create, a missing file is made with the
    // default name); without load, the book starts empty (with create, it is written at once).
    // On success the book replaces the open one; on failure the open one stays.
    bool openBook(const std::wstring& path, bool load, bool create);
    void rememberFile(const std::wstring& path);
    void fillFileCombo();
    void rebuildList();
    void resetSort();
    void updateEnables();

    // The button handlers, callable without a click.
    void addDestination();
    void updateDestination();
    void deleteDestination();

    // Ctrl+S: saves the book and keeps the window open.
    void saveBook();
    // Saves the book to a file the user chooses, which becomes the open book's file.
    void saveBookAs();
    // Reads the open book's file again, asking first when that discards changes.
    void reloadBook();
    // Ctrl+Z and Ctrl+Shift+Z: take back the last change of the book, or make it again.
    void undo();
    void redo();
    // Names the open book and its file, with a marker while it has unsaved changes.
    void updateTitle();
    // Every destination in display order, whatever the find field holds.
    const std::vector<addressbook::Person*>& allRows() const { return sortedRows_; }

protected:
    // Return in a field does not close the window; on a button it presses that button.
    void keyPressEvent(QKeyEvent* event) override;
    // The button box makes OK the default button when it is shown; this window has none.
    void showEvent(QShowEvent* event) override;

    // Runs the group editor on the open book.
    virtual void editGroups();
    // Sees the file combo's list close.
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Cancel, Escape and the window's close box all come here.
    void reject() override;
    // The file commands, callable without a click.
    virtual void browseForBook();
    virtual void importBook();
    virtual void exportBook();
    virtual void showHelp();
    virtual void showAbout();
    virtual void okClicked();
    virtual void cancelClicked();
    // Asks whether to save a changed book and saves it; true means go on.
    bool saveIfModified();
    // The file combo: a choice made while its list is closed, and the closing of its list.
    // entryChosen: the user picked an entry (the combo's current one) rather than dismissing the list.
    void fileComboSelectionChanged();
    void fileComboClosedUp(bool entryChosen);
    // The help-context stack the group dialogs push their page on.
    std::vector<int>& helpContextStack() { return helpContexts_; }

private:
    bool loadLayout();
    void setUpTexts();
    void setUpLimiters();
    void setUpList();
    void connectControls();
    void connectFileCombo();
    void showOpenBook();
    enum class Imported { Nothing, IntoOpenBook, AsNewBook };
    Imported importFromFile();
    // Adds the parsed records to the open book as one undo step, without saving it.
    void importIntoOpenBook(ParserDriver& driver);
    void connectDocument();
    void setUpUndoButtons();
    // Undo or redo put back another content of the book: show it.
    void showRestoredContent();
    bool chooseAndOpenBook();
    // The book chooseAndOpenBook tries first without asking; empty when it makes a new one.
    std::wstring firstBookToOpen() const;
    std::wstring defaultBookPath() const;
    bool nonJapanese() const;
    std::wstring text(const wchar_t* key) const;

    void setUpFinding();
    void setUpKeyboard();
    void indexDestinations();
    void onFilterChanged();
    std::vector<addressbook::Person*> filteredRows();
    void showFilterCount();

    void onRowChanged(int row);
    void onColumnClicked(int column);
    void onDoubleClicked();
    void onUseDeviceClicked();
    void onBookNameChanged(const QString& name);
    void selectRow(int row);
    void showFields();

    // Runs a handler; an exception leaves the dialog as it was.
    static void guarded(const std::function<void()>& handler);

    bool westernLayout_;
    Lang* wording_;
    bool driverLaunched_;
    std::wstring target_;
    ui::EditorServices services_;
    bool hasLayout_ = false;
    std::optional<bool> started_;  // the result of initialise, once it has run
    bool internationalLines_ = true;

    ui::MainControls controls_;
    ui::DestinationForm form_;
    ui::DestinationListModel* model_ = nullptr;
    ui::BookDocument* document_ = nullptr;
    ui::SortState sort_;
    ui::RecentFiles recent_;
    addressbook::Person* selected_ = nullptr;
    bool newEntry_ = true;
    ui::DestinationFields fields_;
    int nameError_ = 0;
    std::vector<int> helpContexts_;
    // Qt hides the combo's list before it applies the pick, so the close-up waits for the event
    // loop; a selection change meanwhile is the pick itself and only marks an entry as chosen.
    bool closeUpPending_ = false;
    bool entryChosen_ = false;

    // Every destination in display order and their folded texts; the list shows those the find
    // field lets through.
    std::vector<addressbook::Person*> sortedRows_;
    ui::SearchIndex searchIndex_;
    bool indexed_ = false;  // searchIndex_ holds sortedRows_
    ui::FilterBox* filter_ = nullptr;
    // Off while the find field reselects the row it kept, so the fields keep what was typed.
    bool followSelection_ = true;
    // The first book, read while the controls are built; openBook takes it, and the next
    // rebuildList its sorted destinations.
    std::shared_ptr<ui::BookPreload> preload_;
    std::optional<ui::LoadedBook> presorted_;
};
