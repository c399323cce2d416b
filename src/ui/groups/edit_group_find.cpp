// The find field over the candidate addresses of the group dialog, and its keyboard paths.
#include "ui/groups/edit_group_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "addressbook/address.h"
#include "ui/groups/group_address_model.h"
#include "ui/services/filter_box.h"
#include "ui/services/help_icon.h"
#include "ui/services/mnemonics.h"
#include "ui/services/qt_text.h"

namespace {

// What the find field searches in a candidate: its destination's name, readings, company and
// department, and the address itself.
std::vector<std::wstring> candidateSearchFields(const addressbook::Address& address) {
    return {address.property(0), address.property(1), address.property(2), address.property(3),
            address.property(4), address.value()};
}

}  // namespace

void EditGroupDialog::setUpFinding() {
    candidateFilter_ =
        new ui::FilterBox(controls_.candidateFilterEdit, this, ui::toQString(text(L"find_address_placeholder")));
    connect(candidateFilter_, &ui::FilterBox::changed, this, [this] {
        try {
            showCandidates();
        } catch (...) {
        }
    });
}

void EditGroupDialog::setUpKeyboard() {
    // Tab moves on to the next control instead of from cell to cell.
    controls_.groupList->setTabKeyNavigation(false);
    controls_.memberList->setTabKeyNavigation(false);
    controls_.candidateList->setTabKeyNavigation(false);
    ui::applyMnemonics(this);
    ui::setHelpIcon(controls_.helpButton);
}

void EditGroupDialog::indexCandidates() {
    std::vector<std::vector<std::wstring>> fields;
    fields.reserve(allCandidates_.size());
    for (const addressbook::Address* address : allCandidates_) fields.push_back(candidateSearchFields(*address));
    candidateIndex_.assign(fields);
}

std::vector<addressbook::Address*> EditGroupDialog::filteredCandidates() const {
    if (!candidateFilter_ || candidateFilter_->text().isEmpty()) return allCandidates_;
    std::vector<addressbook::Address*> shown;
    for (std::size_t i : candidateIndex_.matching(candidateFilter_->text())) shown.push_back(allCandidates_[i]);
    return shown;
}

void EditGroupDialog::showCandidates() {
    const std::vector<addressbook::Address*> shown = filteredCandidates();
    if (controls_.candidateFilterCount) {
        controls_.candidateFilterCount->setText(ui::findCountText(
            text(L"find_count"), static_cast<int>(shown.size()), static_cast<int>(allCandidates_.size())));
    }
    candidateModel_->setRows(shown);
    spanPlaceholder(controls_.candidateList, candidateModel_);
    updateAddMemberEnable();
    selectFirstRow(controls_.candidateList);
}
