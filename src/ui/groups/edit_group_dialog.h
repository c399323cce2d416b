#pragma once
// The group editing dialog: the book's groups, the members of the selected group and the
// addresses that can be added to it. Every change goes straight into the open book; OK and
// Escape only close the dialog.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "ui/groups/group_dialog_context.h"
#include "ui/groups/group_sort.h"
#include "ui/services/search_text.h"

class Lang;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace addressbook {
class Address;
class Book;
class Group;
}  // namespace addressbook

namespace ui {
class FilterBox;
class GroupAddressModel;

struct EditGroupControls {
    QListWidget* groupList = nullptr;
    QPushButton* newGroupButton = nullptr;
    QPushButton* changeGroupButton = nullptr;
    QPushButton* deleteGroupButton = nullptr;
    QTableView* memberList = nullptr;
    QPushButton* removeMemberButton = nullptr;
    QComboBox* addressTypeCombo = nullptr;
    QCheckBox* deviceModeCheck = nullptr;
    QTableView* candidateList = nullptr;
    QLineEdit* candidateFilterEdit = nullptr;  // optional: the find field over the candidates
    QLabel* candidateFilterCount = nullptr;    // optional: how many candidates it shows
    QPushButton* addMemberButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* helpButton = nullptr;
    QLabel* memberCountText = nullptr;
    QLabel* groupListLabel = nullptr;
    QLabel* memberListLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* addressTypeLabel = nullptr;
    QLabel* candidateListLabel = nullptr;
};

}  // namespace ui

class EditGroupDialog : public QDialog {
    Q_OBJECT
public:
    // The most groups the dialog lets a book have.
    static constexpr int MaxGroups = 2000;

    // Pushes the group-editing help context on the opener's stack at once; the opener pops it
    // when the dialog returns.
    EditGroupDialog(bool westernLayout, std::shared_ptr<addressbook::Book> book, const Lang* lang,
                    ui::GroupDialogContext context, QWidget* parent = nullptr);
    ~EditGroupDialog() override;

    // Rejected at once when the dialog cannot be set up.
    int exec() override;
    // Fills every list; false when the dialog must end with Cancel. exec calls it once; tests
    // call it to drive the dialog without a modal loop.
    bool initialise();

    const ui::EditGroupControls& controls() const { return controls_; }
    ui::GroupAddressModel* memberModel() const { return memberModel_; }
    ui::GroupAddressModel* candidateModel() const { return candidateModel_; }
    const ui::AddressSortState& memberSort() const { return memberSort_; }
    const ui::AddressSortState& candidateSort() const { return candidateSort_; }
    // The groups in list order (empty with the placeholder line).
    const std::vector<addressbook::Group*>& groupRows() const { return groupRows_; }
    // The selected group; null with nothing selected or the placeholder line.
    addressbook::Group* selectedGroup() const;
    bool deviceMode() const;
    int addressTypePosition() const;

    // The commands, callable without a click.
    void newGroup();
    void changeGroup();
    void deleteGroup();
    void addMember();
    void removeMember();
    void showGroupInfo();
    void showCandidateInfo();
    void showHelp();
    // Column clicks: on the member list column 0 (the icons) does nothing.
    void memberColumnClicked(int column);
    void candidateColumnClicked(int column);

    void fillGroupList();
    void refreshMembers();
    void refreshCandidates();

protected:
    // Runs the name dialog for a new group (null) or the given group; its result. Pops the help
    // context it pushed.
    virtual int runNameDialog(addressbook::Group* group);

private:
    bool findControls();
    void setUpTexts();
    void setUpAddressTypes();
    void setUpLists();
    void connectControls();
    std::wstring text(const wchar_t* key) const;
    int warn(const wchar_t* titleKey, const wchar_t* textKey, ui::MessageStyle style);
    int warnText(const wchar_t* titleKey, const std::wstring& text, ui::MessageStyle style);
    void selectFirstRow(QTableView* view);
    static void spanPlaceholder(QTableView* view, const ui::GroupAddressModel* model);
    int selectedRow(QTableView* view) const;
    void updateAddMemberEnable();
    void setUpFinding();
    void setUpKeyboard();
    void indexCandidates();
    void showCandidates();
    std::vector<addressbook::Address*> filteredCandidates() const;

    bool westernLayout_;
    std::shared_ptr<addressbook::Book> book_;
    const Lang* lang_;
    ui::GroupDialogContext context_;
    bool hasLayout_ = false;
    bool initialised_ = false;

    ui::EditGroupControls controls_;
    ui::GroupAddressModel* memberModel_ = nullptr;
    ui::GroupAddressModel* candidateModel_ = nullptr;
    std::vector<addressbook::Group*> groupRows_;
    ui::AddressSortState memberSort_;
    ui::AddressSortState candidateSort_;
    std::wstring totalText_;
    std::wstring kenText_;

    // Every candidate in display order and their folded texts; the list shows those the find
    // field lets through.
    std::vector<addressbook::Address*> allCandidates_;
    ui::SearchIndex candidateIndex_;
    ui::FilterBox* candidateFilter_ = nullptr;
};
