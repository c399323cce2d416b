/*
 * Runs the address book editor window. The constructor wires the file service, creates the book
 * document, loads the recent-file list, may start reading the first book ahead of time, and
 * installs the layout. exec then calls initialise once, which sets up texts, lists, limits and
 * signal connections, opens a book and fills the form before the window is shown. Control signals
 * reach their handlers through guarded, which swallows any exception. The destructor empties the
 * list model before deleting the document. Unless the driver launched the window, it then stores
 * the recent-file list.
 */
#include "ui/main_window/main_dialog.h"

#include "ui/services/captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWindow>

#include "addressbook/book.h"
#include "lang/lang.h"
#include "ui/main_window/book_folder_choice.h"
#include "ui/main_window/choice_lists.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/services/field_limiter.h"
#include "ui/services/layout_loader.h"
#include "ui/services/marker_file.h"
#include "ui/services/message_kinds.h"
#include "ui/services/qt_text.h"

namespace {

constexpr int kTemplateId = 102;
constexpr int kIconId = 6000;

// Builds the three choice lists form_ is made with. The honorifics depend on the layout and the
// line types on the marker-file setting.
ui::DestinationChoices choicesFor(const Lang* lang, bool westernLayout, bool internationalLines) {
    return {ui::honorificChoices(lang, westernLayout), ui::lineTypeChoices(lang, internationalLines),
            ui::protocolChoices(lang)};
}

void enable(QWidget* widget, bool enabled) {
    if (widget) widget->setEnabled(enabled);
}

// Clearing first keeps a refill from doubling the entries. Items are added in choice order, so a
// combo index equals the index of its choice.
void fillCombo(QComboBox* combo, const ui::ChoiceList& choices) {
    if (!combo) return;
    combo->clear();
    for (const ui::Choice& choice : choices) combo->addItem(ui::toQString(choice.label));
}

}  // namespace

// form_ is built from internationalLines_, which is read from services_.markerFile. These members
// must stay declared in that order so each value is set before it is read.
CAddressBookEditorDlg::CAddressBookEditorDlg(bool westernLayout, Lang* wording, bool driverLaunched,
                                             const std::wstring& target, QWindow* parent, ui::EditorServices services)
    : westernLayout_(westernLayout),
      wording_(wording),
      driverLaunched_(driverLaunched),
      target_(target),
      services_(services.completed(wording)),
      internationalLines_(ui::internationalLinesFromMarker(services_.markerFile)),
      form_(wording, choicesFor(wording, westernLayout, internationalLines_)) {
    // The lambda reads recent_ each time it is called, so the wrapper always gets the current
    // first recent entry, including entries added after construction.
    services_.files = std::make_shared<ui::StartInBookFolder>(services_.files, [this] { return recent_.first(); });
    document_ = new ui::BookDocument(wording_, services_.messages, this, nonJapanese(), internationalLines_);
    document_->setParent(this);
    setWindowTitle(ui::toQString(text(L"dialog_addressbook")));
    if (QFile::exists(ui::iconPath(kIconId))) setWindowIcon(QIcon(ui::iconPath(kIconId)));
    setSizeGripEnabled(true);
    // A driver-launched window never reads the recent list, and its destructor never writes it. A
    // list that fails to load leaves recent_ as it was.
    if (!driverLaunched_) {
        try {
            recent_ = ui::RecentFiles(services_.recentFiles->load());
        } catch (...) {
        }
    }
    preload_ = services_.preload;
    // Reading ahead starts only when no preload was passed in and there is a book to open. The
    // preload is given the current sort column and that column's direction.
    if (const std::wstring first = firstBookToOpen(); !preload_ && !first.empty()) {
        preload_ = std::make_shared<ui::BookPreload>();
        preload_->start(nonJapanese(), internationalLines_, first, sort_.column(), sort_.ascending(sort_.column()));
    }
    services_.fontsReady();
    // Without a layout, exec returns -1 and none of the later setup runs.
    hasLayout_ = loadLayout();
    if (parent) {
        // The driver's window belongs to another process: it can only own ours as a transient
        // parent.
        winId();
        // winId forces a native window; without one, windowHandle would be null.
        if (QWindow* own = windowHandle()) own->setTransientParent(parent);
    }
}

CAddressBookEditorDlg::~CAddressBookEditorDlg() {
    // The list model refers to the book's destinations; let it go first, then the book.
    if (model_) model_->setRows({});
    presorted_.reset();
    delete document_;
    document_ = nullptr;
    if (driverLaunched_) return;
    try {
        services_.recentFiles->store(recent_.files());
    } catch (...) {
    }
}

const std::shared_ptr<addressbook::Book>& CAddressBookEditorDlg::book() const {
    // A static empty pointer lets this return a reference even when no document exists.
    static const std::shared_ptr<addressbook::Book> none;
    return document_ ? document_->book() : none;
}

bool CAddressBookEditorDlg::loadLayout() {
    if (!ui::installLayout(this, kTemplateId)) return false;
    // The model is created only after every required control is bound, so destinationList is
    // non-null here.
    if (!controls_.bind(this, westernLayout_)) return false;
    model_ = new ui::DestinationListModel(wording_, this);
    controls_.destinationList->setModel(model_);
    return true;
}

int CAddressBookEditorDlg::exec() {
    // -1 marks a window with no layout. A failed initialise rejects without ever showing the
    // window.
    if (!hasLayout_) return -1;
    if (!initialise()) {
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

std::wstring CAddressBookEditorDlg::text(const wchar_t* key) const {
    return wording_ ? wording_->text(key) : std::wstring();
}

bool CAddressBookEditorDlg::nonJapanese() const {
    // A missing catalogue counts as non-Japanese.
    return !wording_ || wording_->language() != L"japanese";
}

int CAddressBookEditorDlg::message(int kind, const std::wstring& argument) {
    try {
        return ui::MessageRoutine(wording_, *services_.messages, this).show(kind, argument);
    } catch (...) {
        // A message that cannot be shown answers 0.
        return 0;
    }
}

bool CAddressBookEditorDlg::initialise() {
    if (!hasLayout_) return false;
    // started_ holds the outcome of the first run. It is set to false before the setup, so a call
    // after a failure returns false instead of connecting every signal a second time.
    if (started_) return *started_;
    started_ = false;
    try {
        setUpTexts();
        // The combos are filled before any writeFields call, since setLabel can only select labels
        // that are already in the list.
        fillCombo(controls_.honorificCombo, form_.choices().honorifics);
        fillCombo(controls_.lineTypeCombo, form_.choices().lineTypes);
        fillCombo(controls_.protocolCombo, form_.choices().protocols);
        setUpList();
        setUpLimiters();
        connectControls();
        connectFileCombo();
        setUpFinding();
        setUpKeyboard();
        setUpUndoButtons();
        connectDocument();

        // Without an opened book the setup stops here and started_ stays false. The following
        // lines use book() and its name.
        if (!chooseAndOpenBook()) return false;
        fillFileCombo();
        fields_ = form_.cleared();
        controls_.bookNameEdit->setText(ui::toQString(book()->name()));
        rebuildList();
        updateEnables();
        helpContexts_.push_back(0);
        controls_.writeFields(fields_);
        started_ = true;
        return true;
    } catch (...) {
        return false;
    }
}

void CAddressBookEditorDlg::setUpTexts() {
    // Null labels, such as the Japanese-only ones in the western layout, are skipped.
    auto label = [this](QLabel* control, const wchar_t* key) {
        if (control) control->setText(ui::toQString(text(key)));
    };
    auto caption = [this](QAbstractButton* control, const wchar_t* key, const char* shortcut) {
        ui::setCaption(control, text(key), shortcut);
    };
    label(controls_.fileLabel, L"addressbook_file_path");
    label(controls_.bookNameLabel, L"addressbook_name");
    if (controls_.destinationGroup) controls_.destinationGroup->setTitle(ui::toQString(text(L"destination_information")));
    label(controls_.nameLabel, L"phone_name");
    label(controls_.companyLabel, L"phone_company");
    label(controls_.departmentLabel, L"phone_department_name");
    label(controls_.faxLabel, L"phone_fax");
    label(controls_.lineTypeLabel, L"phone_line");
    label(controls_.mailLabel, L"phone_mail");
    label(controls_.ipFaxLabel, L"phone_ipfax");
    label(controls_.protocolLabel, L"phone_protocol");
    label(controls_.deviceLabel, L"phone_device");
    label(controls_.namePhoneticLabel, L"phone_name_furigana");
    label(controls_.honorificLabel, L"phone_keisyou");
    label(controls_.companyPhoneticLabel, L"phone_company_furigana");

    caption(controls_.browseButton, L"new_browse", "Alt+B");
    caption(controls_.addButton, L"btn_address_add", "Alt+A");
    caption(controls_.updateButton, L"btn_address_update", "Alt+U");
    caption(controls_.deleteButton, L"btn_address_delete", "Alt+D");
    caption(controls_.editGroupsButton, L"btn_edit_group", "Alt+G");
    caption(controls_.importButton, L"btn_import", "Alt+I");
    caption(controls_.exportButton, L"btn_export", "Alt+E");
    caption(controls_.undoButton, L"btn_undo", nullptr);
    caption(controls_.redoButton, L"btn_redo", nullptr);
    caption(controls_.saveAsButton, L"btn_save_as", nullptr);
    caption(controls_.reloadButton, L"btn_reload", nullptr);
    caption(controls_.noSmtpCheck, L"phone_nouse_smtp", nullptr);
    caption(controls_.useDeviceCheck, L"phone_use_device", nullptr);
    caption(controls_.aboutButton, L"about", nullptr);
    // Return in a field must not close the window: no button is the default.
    for (QAbstractButton* button : controls_.buttonBox->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
    }
    caption(controls_.buttonBox->button(QDialogButtonBox::Ok), L"ok", nullptr);
    caption(controls_.buttonBox->button(QDialogButtonBox::Cancel), L"cancel", nullptr);
    caption(controls_.buttonBox->button(QDialogButtonBox::Help), L"help", "F1");
}

void CAddressBookEditorDlg::setUpList() {
    QTableView* list = controls_.destinationList;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    // Fixed row heights keep a list of thousands of rows quick to lay out.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one font line plus 6 pixels; for example, a 16-pixel font gives 22-pixel rows.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    QHeaderView* header = list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    const auto& columns = ui::destinationColumns();
    // Column widths come from destinationColumns in its order, and the last section still
    // stretches to the edge of the view.
    for (std::size_t i = 0; i < columns.size(); ++i) list->setColumnWidth(static_cast<int>(i), columns[i].width);
}

void CAddressBookEditorDlg::setUpLimiters() {
    const std::string& codePage = services_.codePage;
    // Each limiter caps its edit at a number of bytes in the configured code page, not a number of
    // characters. A null edit gets no limiter.
    auto limit = [&codePage](QLineEdit* edit, std::size_t bytes) -> ui::FieldLimiter* {
        return edit ? new ui::FieldLimiter(edit, bytes, codePage) : nullptr;
    };
    for (QLineEdit* edit : {controls_.nameEdit, controls_.namePhoneticEdit, controls_.companyEdit,
                            controls_.companyPhoneticEdit, controls_.departmentEdit}) {
        limit(edit, 64);
    }
    for (QLineEdit* edit : {controls_.faxEdit, controls_.mailEdit, controls_.ipFaxEdit}) limit(edit, 128);
    limit(controls_.deviceEdit, 5);
    // Only the book name's limiter is kept, so that its settled text can reach onBookNameChanged.
    ui::FieldLimiter* bookName = limit(controls_.bookNameEdit, 64);
    connect(bookName, &ui::FieldLimiter::textSettled, this, &CAddressBookEditorDlg::onBookNameChanged);
}

void CAddressBookEditorDlg::connectControls() {
    QTableView* list = controls_.destinationList;
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // When the selection is cleared, the row just left is reported instead, so
                // onRowChanged also learns of deselection.
                const QModelIndexList rows = selected.isEmpty() ? deselected.indexes() : selected.indexes();
                if (!rows.isEmpty()) guarded([&] { onRowChanged(rows.first().row()); });
            });
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([&] { onColumnClicked(column); }); });
    connect(list, &QTableView::doubleClicked, this, [this] { guarded([&] { onDoubleClicked(); }); });
    connect(controls_.addButton, &QPushButton::clicked, this, &CAddressBookEditorDlg::addDestination);
    connect(controls_.updateButton, &QPushButton::clicked, this, &CAddressBookEditorDlg::updateDestination);
    connect(controls_.deleteButton, &QPushButton::clicked, this, &CAddressBookEditorDlg::deleteDestination);
    connect(controls_.useDeviceCheck, &QCheckBox::clicked, this, [this] { guarded([&] { onUseDeviceClicked(); }); });
    connect(controls_.editGroupsButton, &QPushButton::clicked, this, [this] { guarded([&] { editGroups(); }); });
    connect(controls_.browseButton, &QPushButton::clicked, this, [this] { guarded([&] { browseForBook(); }); });
    connect(controls_.importButton, &QPushButton::clicked, this, [this] { guarded([&] { importBook(); }); });
    connect(controls_.exportButton, &QPushButton::clicked, this, [this] { guarded([&] { exportBook(); }); });
    if (controls_.saveAsButton) {
        connect(controls_.saveAsButton, &QPushButton::clicked, this, [this] { guarded([&] { saveBookAs(); }); });
    }
    if (controls_.reloadButton) {
        connect(controls_.reloadButton, &QPushButton::clicked, this, [this] { guarded([&] { reloadBook(); }); });
    }
    connect(controls_.aboutButton, &QPushButton::clicked, this, [this] { guarded([&] { showAbout(); }); });
    connect(controls_.buttonBox, &QDialogButtonBox::accepted, this, [this] { guarded([&] { okClicked(); }); });
    // Cancel goes through reject, as Escape and the close box do.
    connect(controls_.buttonBox, &QDialogButtonBox::rejected, this, &CAddressBookEditorDlg::reject);
    connect(controls_.buttonBox, &QDialogButtonBox::helpRequested, this, [this] { guarded([&] { showHelp(); }); });
}

void CAddressBookEditorDlg::guarded(const std::function<void()>& handler) {
    // Exceptions must not unwind through Qt's event loop, so any exception a handler throws is
    // dropped here.
    try {
        handler();
    } catch (...) {
    }
}

void CAddressBookEditorDlg::updateEnables() {
    // In a driver-launched window the file combo, Browse and Import are also disabled, so no other
    // book can be opened.
    const bool switching = !driverLaunched_;
    enable(controls_.fileCombo, switching);
    enable(controls_.browseButton, switching);
    enable(controls_.importButton, switching);
    // The driver edits the book it named; the window cannot move it to another file.
    enable(controls_.saveAsButton, switching);
    // Update and Delete stay disabled while newEntry_ is set.
    enable(controls_.updateButton, !newEntry_);
    enable(controls_.deleteButton, !newEntry_);
    const bool useDevice = controls_.useDeviceCheck->isChecked();
    enable(controls_.deviceLabel, useDevice);
    enable(controls_.deviceEdit, useDevice);
    // The device controls and the fax, mail and IP-fax controls exclude each other. Checking the
    // device box enables the device field and disables the other group.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             controls_.faxLabel, controls_.faxEdit, controls_.lineTypeLabel, controls_.lineTypeCombo,
             controls_.mailLabel, controls_.mailEdit, controls_.noSmtpCheck, controls_.ipFaxLabel,
             controls_.ipFaxEdit, controls_.protocolLabel, controls_.protocolCombo}) {
        enable(widget, !useDevice);
    }
}

void CAddressBookEditorDlg::keyPressEvent(QKeyEvent* event) {
    // Return or Enter clicks the focused push button, if there is one, and is otherwise swallowed.
    // Either way it never reaches QDialog's default-button handling, so it cannot close the
    // window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CAddressBookEditorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the dialog may make one of its buttons the default. Clearing the default again
    // leaves keyPressEvent as the only handler of Return.
    if (!controls_.buttonBox) return;
    for (QAbstractButton* button : controls_.buttonBox->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(false);
    }
}
