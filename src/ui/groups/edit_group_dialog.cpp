/*
 * Edits the book's groups in one dialog: a sorted group list, the members of the selected group,
 * and candidate addresses picked by address type or device mode. The constructor installs the
 * layout and finds the controls, but the lists are filled only when exec first runs initialise.
 * Each command rebuilds the lists it touches from the book afterwards, and the removals and
 * additions made here go through context_.apply. Both table models hold raw Address pointers into
 * the book, so they are cleared before a group or member is removed and in the destructor.
 */
#include "ui/groups/edit_group_dialog.h"

#include "ui/services/captions.h"

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "lang/lang.h"
#include "ui/groups/group_address_model.h"
#include "ui/groups/group_address_types.h"
#include "ui/groups/group_candidates.h"
#include "ui/reports/info_dialogs.h"
#include "ui/services/layout_loader.h"
#include "ui/groups/new_group.h"
#include "ui/services/qt_text.h"
#include "ui/services/text_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <functional>

namespace {

// Layout passed to installLayout; without it, or without a required control, hasLayout_ stays
// false and exec rejects at once.
constexpr int kTemplateId = 129;
// Starting widths given to the header sections in setUpLists; the narrow one is for the members'
// icon column.
constexpr int kColumnWidth = 120;
constexpr int kIconColumnWidth = 20;
// Help topic handed to context_.showHelp by showHelp.
const wchar_t* const kHelpTopic = L"/Orvadres/IDH_GROUPEDIT_DLG.htm";

// The confirmation before a group is deleted. The message service offers no OK/Cancel box, so
// the question is asked as Yes/No and either positive answer confirms.
constexpr ui::MessageStyle kConfirmStyle = ui::MessageStyle::OkCancel;
// Only IdOk confirms; any other answer leaves the group in place.
bool confirmed(int answer) { return answer == ui::IdOk; }

// Runs a handler; an exception leaves the dialog as it was.
void guarded(const std::function<void()>& handler) {
    // Slots and commands run their work through here, so no exception propagates out of a Qt
    // signal handler.
    try {
        handler();
    } catch (...) {
    }
}

// Looks the control up by object name among all descendants; null when the layout has none of that
// name and type.
template <class T>
T* child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QLatin1String(name));
}

}  // namespace

// Both models are built here even when the layout failed, so initialise's failure path can clear
// them without checks. The member model's first header is empty for its icon column; the
// candidates' address column header is set again by refreshCandidates for the chosen type.
EditGroupDialog::EditGroupDialog(bool westernLayout, std::shared_ptr<addressbook::Book> book, const Lang* lang,
                                 ui::GroupDialogContext context, QWidget* parent)
    : QDialog(parent), westernLayout_(westernLayout), book_(std::move(book)), lang_(lang), context_(std::move(context)) {
    context_.pushHelpContext(ui::HelpContextGroupEdit);
    // True only when the layout installed and findControls found every required control; the &&
    // skips findControls when installLayout fails.
    hasLayout_ = ui::installLayout(this, kTemplateId) && findControls();

    memberModel_ = new ui::GroupAddressModel(
        ui::GroupAddressModel::Kind::Members,
        {QString(), ui::toQString(text(L"column_name")), ui::toQString(text(L"column_company")),
         ui::toQString(text(L"column_department_name")), ui::toQString(text(L"column_address"))},
        ui::toQString(text(L"no_member")), this);
    candidateModel_ = new ui::GroupAddressModel(
        ui::GroupAddressModel::Kind::Candidates,
        {ui::toQString(text(L"column_name")), ui::toQString(text(L"column_company")),
         ui::toQString(text(L"column_department_name")), ui::toQString(text(L"column_fax"))},
        ui::toQString(text(L"no_data")), this);
}

// The views point into the book's lists: let them go before anything else.
EditGroupDialog::~EditGroupDialog() {
    if (memberModel_) memberModel_->clear();
    if (candidateModel_) candidateModel_->clear();
    // allCandidates_ holds pointers into the book as well.
    allCandidates_.clear();
}

int EditGroupDialog::exec() {
    // The lists are filled on the first exec; if that fails the dialog is never shown, and each
    // later exec tries again.
    if (!initialised_ && !initialise()) return QDialog::Rejected;
    return QDialog::exec();
}

// The names must match the object names the layout gives its controls.
bool EditGroupDialog::findControls() {
    auto& c = controls_;
    c.groupList = child<QListWidget>(this, "groupList");
    c.newGroupButton = child<QPushButton>(this, "newGroupButton");
    c.changeGroupButton = child<QPushButton>(this, "changeGroupButton");
    c.deleteGroupButton = child<QPushButton>(this, "deleteGroupButton");
    c.memberList = child<QTableView>(this, "memberList");
    c.removeMemberButton = child<QPushButton>(this, "removeMemberButton");
    c.addressTypeCombo = child<QComboBox>(this, "addressTypeCombo");
    c.deviceModeCheck = child<QCheckBox>(this, "deviceModeCheck");
    c.candidateList = child<QTableView>(this, "candidateList");
    c.candidateFilterEdit = child<QLineEdit>(this, "candidateFilterEdit");
    c.candidateFilterCount = child<QLabel>(this, "candidateFilterCount");
    c.addMemberButton = child<QPushButton>(this, "addMemberButton");
    c.okButton = child<QPushButton>(this, "okButton");
    c.helpButton = child<QPushButton>(this, "helpButton");
    c.memberCountText = child<QLabel>(this, "memberCountText");
    c.groupListLabel = child<QLabel>(this, "groupListLabel");
    c.memberListLabel = child<QLabel>(this, "memberListLabel");
    c.statusLabel = child<QLabel>(this, "statusLabel");
    c.addressTypeLabel = child<QLabel>(this, "addressTypeLabel");
    c.candidateListLabel = child<QLabel>(this, "candidateListLabel");
    // Labels are optional; the controls the commands work on are not.
    return c.groupList && c.newGroupButton && c.changeGroupButton && c.deleteGroupButton && c.memberList &&
           c.removeMemberButton && c.addressTypeCombo && c.deviceModeCheck && c.candidateList && c.addMemberButton &&
           c.okButton;
}

// The order matters: fillGroupList must set groupRows_ before refreshMembers reads the selection,
// setUpAddressTypes fills the combo that refreshCandidates reads, and setUpLists attaches the
// models before the refreshes set spans and selection on the views. Connecting the controls after
// the filling keeps the first fill from running handlers. On a throw both models are emptied and
// initialised_ stays false.
bool EditGroupDialog::initialise() {
    if (initialised_) return true;
    if (!hasLayout_ || !book_) return false;
    try {
        setUpTexts();
        setUpFinding();
        fillGroupList();
        setUpAddressTypes();
        setUpLists();
        refreshCandidates();
        refreshMembers();
        connectControls();
        setUpKeyboard();
        initialised_ = true;
        return true;
    } catch (...) {
        memberModel_->clear();
        candidateModel_->clear();
        return false;
    }
}

void EditGroupDialog::setUpTexts() {
    // Optional labels may be null and are skipped.
    auto set = [this](auto* widget, const wchar_t* key) {
        if (widget) widget->setText(ui::toQString(text(key)));
    };
    auto caption = [this](QAbstractButton* button, const wchar_t* key, const char* shortcut) {
        ui::setCaption(button, text(key), shortcut);
    };
    setWindowTitle(ui::toQString(text(L"group")));
    set(controls_.groupListLabel, L"group_list");
    set(controls_.memberListLabel, L"group_member_list");
    set(controls_.statusLabel, L"group_status");
    set(controls_.addressTypeLabel, L"group_address_type");
    set(controls_.candidateListLabel, L"group_address_list");
    caption(controls_.newGroupButton, L"btn_group_add", "Alt+N");
    caption(controls_.changeGroupButton, L"btn_group_change", "Alt+R");
    caption(controls_.deleteGroupButton, L"btn_group_delete", "Alt+D");
    caption(controls_.removeMemberButton, L"btn_group_member_delete", "Alt+M");
    caption(controls_.deviceModeCheck, L"group_machineaddress", "Alt+V");
    caption(controls_.addMemberButton, L"btn_group_member_add", "Alt+A");
    set(controls_.okButton, L"ok");
    caption(controls_.helpButton, L"help", "F1");
    totalText_ = text(L"group_total");
    // The member count reads totalText_, the number, then kenText_, which the western layout
    // leaves empty; for three members the label is totalText_ + "3" + kenText_.
    kenText_ = westernLayout_ ? std::wstring() : text(L"group_ken");
}

void EditGroupDialog::setUpAddressTypes() {
    QComboBox* combo = controls_.addressTypeCombo;
    // Blocks currentIndexChanged so refilling does not refresh the candidates; the combo's
    // positions follow groupAddressTypes, and each item carries the type's key as data.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->setIconSize(QSize(16, 16));
    int position = 0;
    for (const ui::GroupAddressType& type : ui::groupAddressTypes()) {
        combo->addItem(ui::groupTypeIcon(position++), ui::toQString(text(type.typeLabelKey)), type.key);
    }
    combo->setCurrentIndex(0);
}

void EditGroupDialog::setUpLists() {
    for (QTableView* view : {controls_.memberList, controls_.candidateList}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Rows are the font height, at least 16, plus 6 pixels: a 13-pixel font gives 22-pixel
        // rows, a 20-pixel font 26.
        view->verticalHeader()->setDefaultSectionSize(std::max(view->fontMetrics().height(), 16) + 6);
        view->horizontalHeader()->setSectionsClickable(true);
        view->horizontalHeader()->setSortIndicatorShown(true);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setIconSize(QSize(16, 16));
    }
    controls_.candidateList->setModel(candidateModel_);
    controls_.memberList->setModel(memberModel_);
    for (int column = 0; column < candidateModel_->columnCount(); ++column) {
        controls_.candidateList->horizontalHeader()->resizeSection(column, kColumnWidth);
    }
    // Column 0 of the member list holds only the type icon, so it is narrow and the text columns
    // start at 1.
    controls_.memberList->horizontalHeader()->resizeSection(0, kIconColumnWidth);
    for (int column = 1; column < memberModel_->columnCount(); ++column) {
        controls_.memberList->horizontalHeader()->resizeSection(column, kColumnWidth);
    }
}

void EditGroupDialog::connectControls() {
    auto& c = controls_;
    // A mouse press makes the item current before it selects it: follow the selection.
    connect(c.groupList, &QListWidget::itemSelectionChanged, this, [this] { guarded([this] { refreshMembers(); }); });
    connect(c.groupList, &QListWidget::itemDoubleClicked, this, [this] { showGroupInfo(); });
    connect(c.newGroupButton, &QPushButton::clicked, this, [this] { newGroup(); });
    connect(c.changeGroupButton, &QPushButton::clicked, this, [this] { changeGroup(); });
    connect(c.deleteGroupButton, &QPushButton::clicked, this, [this] { deleteGroup(); });
    connect(c.removeMemberButton, &QPushButton::clicked, this, [this] { removeMember(); });
    connect(c.addMemberButton, &QPushButton::clicked, this, [this] { addMember(); });
    connect(c.addressTypeCombo, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { refreshCandidates(); }); });
    connect(c.deviceModeCheck, &QCheckBox::clicked, this, [this] { guarded([this] { refreshCandidates(); }); });
    connect(c.memberList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { memberColumnClicked(column); });
    connect(c.candidateList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { candidateColumnClicked(column); });
    connect(c.candidateList, &QTableView::doubleClicked, this, [this] { showCandidateInfo(); });
    // The commands have already passed each change to context_.apply, so OK only accepts the
    // dialog.
    connect(c.okButton, &QPushButton::clicked, this, &QDialog::accept);
    if (c.helpButton) connect(c.helpButton, &QPushButton::clicked, this, [this] { showHelp(); });

    // Keyboard ways to the commands of each list.
    auto shortcut = [this](QWidget* widget, const QKeySequence& keys, void (EditGroupDialog::*command)()) {
        // Qt::WidgetShortcut makes the keys act only while that list has focus, so Delete removes
        // a group in the group list and a member in the member list. The list is the shortcut's
        // parent.
        auto* s = new QShortcut(keys, widget, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [this, command] { (this->*command)(); });
    };
    shortcut(c.groupList, QKeySequence(Qt::Key_Delete), &EditGroupDialog::deleteGroup);
    shortcut(c.groupList, QKeySequence(Qt::Key_F2), &EditGroupDialog::changeGroup);
    shortcut(c.groupList, QKeySequence(Qt::Key_Insert), &EditGroupDialog::newGroup);
    shortcut(c.memberList, QKeySequence(Qt::Key_Delete), &EditGroupDialog::removeMember);
    // Return and Enter cover both the main keyboard and the keypad.
    shortcut(c.candidateList, QKeySequence(Qt::Key_Return), &EditGroupDialog::addMember);
    shortcut(c.candidateList, QKeySequence(Qt::Key_Enter), &EditGroupDialog::addMember);
}

addressbook::Group* EditGroupDialog::selectedGroup() const {
    if (!controls_.groupList) return nullptr;
    const QList<QListWidgetItem*> selected = controls_.groupList->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int row = controls_.groupList->row(selected.front());
    // When the book has no groups the list holds one placeholder row, at 0, while groupRows_ is
    // empty, so it maps to no group.
    if (row < 0 || row >= static_cast<int>(groupRows_.size())) return nullptr;  // the placeholder
    return groupRows_[static_cast<std::size_t>(row)];
}

bool EditGroupDialog::deviceMode() const { return controls_.deviceModeCheck && controls_.deviceModeCheck->isChecked(); }

int EditGroupDialog::addressTypePosition() const {
    const int position = controls_.addressTypeCombo ? controls_.addressTypeCombo->currentIndex() : 0;
    // An index of -1 from an empty combo, or one beyond the types, falls back to the first type.
    return position >= 0 && position < static_cast<int>(ui::groupAddressTypes().size()) ? position : 0;
}

// After sorting, row i of the list is groupRows_[i], which selectedGroup relies on. With no groups
// the list shows a placeholder, the change, delete and add-member buttons are disabled and focus
// moves to the member list; otherwise adding depends on the candidates.
void EditGroupDialog::fillGroupList() {
    QListWidget* list = controls_.groupList;
    const QSignalBlocker block(list);  // the caller refreshes the members itself
    list->clear();
    groupRows_.clear();
    for (addressbook::Group* group : book_->groups()) {
        if (group) groupRows_.push_back(group);
    }
    ui::sortGroups(groupRows_);
    if (groupRows_.empty()) {
        list->addItem(ui::toQString(text(L"no_group")));
        controls_.changeGroupButton->setEnabled(false);
        controls_.deleteGroupButton->setEnabled(false);
        controls_.addMemberButton->setEnabled(false);
        controls_.memberList->setFocus();
        return;
    }
    for (const addressbook::Group* group : groupRows_) list->addItem(ui::toQString(group->get(1000)));
    // Selected with signals blocked, so the member list still shows the old group until the caller
    // runs refreshMembers.
    list->setCurrentRow(0);
    controls_.changeGroupButton->setEnabled(true);
    controls_.deleteGroupButton->setEnabled(true);
    updateAddMemberEnable();
}

// Rebuilds the member table for the selected group, skipping null members, sorted by memberSort_;
// with no group selected it shows the empty placeholder.
void EditGroupDialog::refreshMembers() {
    memberModel_->clear();
    std::vector<addressbook::Address*> members;
    if (addressbook::Group* group = selectedGroup()) {
        for (addressbook::Address* member : group->members()) {
            if (member) members.push_back(member);
        }
    }
    ui::sortAddresses(members, memberSort_.column(), memberSort_.ascending(memberSort_.column()));
    const std::size_t count = members.size();
    memberModel_->setRows(std::move(members));

    std::array<QIcon, 3> icons;
    // The type icons are handed over only when there are rows; an empty list gets empty icons.
    if (count > 0) {
        for (int i = 0; i < 3; ++i) icons[static_cast<std::size_t>(i)] = ui::groupTypeIcon(i);
    }
    memberModel_->setTypeIcons(icons);
    controls_.removeMemberButton->setEnabled(count > 0);
    if (controls_.memberCountText) {
        controls_.memberCountText->setText(ui::toQString(totalText_ + std::to_wstring(count) + kenText_));
    }
    spanPlaceholder(controls_.memberList, memberModel_);
    if (count == 0) controls_.memberList->setFocus();
    // memberSort_ counts the text columns from 0, so its column sits one to the right in the
    // header, after the icon column.
    controls_.memberList->horizontalHeader()->setSortIndicator(
        memberSort_.column() + 1, memberSort_.ascending(memberSort_.column()) ? Qt::AscendingOrder : Qt::DescendingOrder);
    selectFirstRow(controls_.memberList);
}

// Device mode looks candidates up with 400 and L"on" and names the address column for devices;
// otherwise it uses the chosen type's key, L"off" and the type's column label. The sorted list is
// kept in allCandidates_ before indexCandidates and showCandidates run.
void EditGroupDialog::refreshCandidates() {
    candidateModel_->clear();
    allCandidates_.clear();
    const int position = addressTypePosition();
    const bool device = deviceMode();
    const ui::GroupAddressType& type = ui::groupAddressTypes()[static_cast<std::size_t>(position)];
    candidateModel_->setHeader(candidateModel_->addressColumn(),
                               ui::toQString(text(device ? L"column_device" : type.columnLabelKey)));
    std::vector<addressbook::Address*> candidates =
        ui::candidateAddresses(*book_, device ? 400 : type.key, device ? L"on" : L"off");
    ui::sortAddresses(candidates, candidateSort_.column(), candidateSort_.ascending(candidateSort_.column()));
    allCandidates_ = std::move(candidates);
    indexCandidates();
    showCandidates();
    // The candidate table has no icon column, so its sort column is used as it stands.
    controls_.candidateList->horizontalHeader()->setSortIndicator(
        candidateSort_.column(),
        candidateSort_.ascending(candidateSort_.column()) ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void EditGroupDialog::updateAddMemberEnable() {
    // rows() holds only real addresses, not the placeholder, so an empty candidate list or a book
    // with no groups disables adding.
    controls_.addMemberButton->setEnabled(!candidateModel_->rows().empty() && !book_->groups().empty());
}

void EditGroupDialog::memberColumnClicked(int column) {
    // Header column 1 is sort column 0; a click on the icon column changes nothing.
    if (column < 1) return;  // the icon column
    guarded([&] {
        memberSort_.click(column - 1);
        refreshMembers();
    });
}

void EditGroupDialog::candidateColumnClicked(int column) {
    guarded([&] {
        candidateSort_.click(column);
        refreshCandidates();
    });
}

void EditGroupDialog::newGroup() {
    guarded([this] {
        // Counts the list's rows; with no groups that count is 1, the placeholder.
        if (controls_.groupList->count() >= MaxGroups) {
            warnText(L"dialog_warning", ui::formatWithNumber(text(L"warning_max_group"), MaxGroups),
                     ui::MessageStyle::Warning);
            return;
        }
        if (runNameDialog(nullptr) == QDialog::Accepted) {
            fillGroupList();
            refreshMembers();
        }
    });
}

void EditGroupDialog::changeGroup() {
    guarded([this] {
        addressbook::Group* group = selectedGroup();
        if (!group) return;
        if (runNameDialog(group) == QDialog::Accepted) {
            fillGroupList();
            refreshMembers();
        }
    });
}

// newGroup passes null and changeGroup the selected group. A throw counts as Accepted so the
// caller rebuilds from the book, and the help context is popped on both paths.
int EditGroupDialog::runNameDialog(addressbook::Group* group) {
    int result = QDialog::Rejected;
    try {
        NewGroup dialog(westernLayout_, book_, lang_, context_, group, this);
        result = dialog.exec();
    } catch (...) {
        result = QDialog::Accepted;  // the book may have changed: rebuild the lists
    }
    context_.popHelpContext();
    return result;
}

void EditGroupDialog::deleteGroup() {
    guarded([this] {
        addressbook::Group* group = selectedGroup();
        if (!group) return;
        const std::wstring question = ui::formatWithText(text(L"warning_delete_group"), group->get(1000));
        if (!confirmed(warnText(L"dialog_warning", question, kConfirmStyle))) return;
        memberModel_->clear();  // its rows belong to the group about to go
        // The group pointer is not used after removeGroup: both lists are rebuilt from the book.
        context_.apply([this, group] {
            book_->removeGroup(group);
            return true;
        });
        fillGroupList();
        refreshMembers();
    });
}

void EditGroupDialog::addMember() {
    guarded([this] {
        addressbook::Group* group = selectedGroup();
        addressbook::Address* candidate = candidateModel_->addressAt(selectedRow(controls_.candidateList));
        if (!group || !candidate) return;
        // Outside device mode the member is added with type 0; in device mode with the chosen
        // type's key, so combo position 1 gives groupAddressTypes()[1].key. The same pair is
        // checked against the group first, so a duplicate only warns.
        const int type = deviceMode() ? ui::groupAddressTypes()[static_cast<std::size_t>(addressTypePosition())].key : 0;
        if (group->contains(candidate, type)) {
            warn(L"dialog_warning", L"warning_already_set_member", ui::MessageStyle::Warning);
            return;
        }
        context_.apply([group, candidate, type] { return group->addMember(candidate, type); });
        // Only the members change; the candidate list stays as it was.
        refreshMembers();
    });
}

void EditGroupDialog::removeMember() {
    guarded([this] {
        addressbook::Group* group = selectedGroup();
        addressbook::Address* member = memberModel_->addressAt(selectedRow(controls_.memberList));
        if (!group || !member) return;
        memberModel_->clear();  // the entry may be destroyed with its removal
        context_.apply([group, member] {
            group->removeMember(member);
            return true;
        });
        refreshMembers();
    });
}

void EditGroupDialog::showGroupInfo() {
    guarded([this] {
        addressbook::Group* group = selectedGroup();
        // A double-click on the placeholder row also lands here.
        if (!group) {
            warn(L"dialog_warning", L"warning_no_group_info", ui::MessageStyle::Warning);
            return;
        }
        CGroupInfoDlg info(westernLayout_, group, lang_, this);
        info.exec();
    });
}

void EditGroupDialog::showCandidateInfo() {
    guarded([this] {
        const int row = selectedRow(controls_.candidateList);
        if (row < 0) {
            warn(L"dialog_warning", L"warning_no_phone_info", ui::MessageStyle::Warning);
            return;
        }
        addressbook::Address* candidate = candidateModel_->addressAt(row);
        if (!candidate) return;  // the placeholder row
        // The shared_ptr keeps the owner held for as long as the info dialog runs.
        const std::shared_ptr<addressbook::Person> owner = candidate->owner();
        if (!owner) return;
        CPersonInfoDlg info(westernLayout_, owner.get(), lang_, this);
        info.exec();
    });
}

void EditGroupDialog::showHelp() {
    guarded([this] {
        // Nothing happens when the context supplies no help callback.
        if (context_.showHelp) context_.showHelp(kHelpTopic);
    });
}

void EditGroupDialog::spanPlaceholder(QTableView* view, const ui::GroupAddressModel* model) {
    // Old spans are cleared first so a span left from an empty list cannot cover a real row.
    view->clearSpans();
    // The placeholder text runs across the text columns instead of being cut at the first.
    if (model->rows().empty()) {
        // For example, five columns with the text starting at 1 give a span of four columns on row
        // 0.
        view->setSpan(0, model->firstTextColumn(), 1, model->columnCount() - model->firstTextColumn());
    }
}

void EditGroupDialog::selectFirstRow(QTableView* view) {
    QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0) return;
    // ClearAndSelect with Rows selects the whole first row and makes it current, so addMember and
    // removeMember work without a click.
    view->selectionModel()->setCurrentIndex(model->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// With single selection there is at most one row, but the lowest is taken in any case; -1 when
// nothing is selected or the view has no model.
int EditGroupDialog::selectedRow(QTableView* view) const {
    if (!view || !view->selectionModel()) return -1;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    int first = rows.front().row();
    for (const QModelIndex& index : rows) first = std::min(first, index.row());
    return first;
}

// Empty text when no language is set.
std::wstring EditGroupDialog::text(const wchar_t* key) const { return lang_ ? lang_->text(key) : std::wstring(); }

// warn takes a catalogue key and warnText a ready message; both go through context_.message with
// this dialog as parent and return its answer.
int EditGroupDialog::warn(const wchar_t* titleKey, const wchar_t* textKey, ui::MessageStyle style) {
    return warnText(titleKey, text(textKey), style);
}

int EditGroupDialog::warnText(const wchar_t* titleKey, const std::wstring& message, ui::MessageStyle style) {
    return context_.message(this, text(titleKey), message, style);
}
