// The group editing dialog driven through its widgets, with the name and information dialogs it
// opens answered as a user would.
#include "support/group_test_support.h"

#include "ui/groups/edit_group_dialog.h"
#include "ui/groups/group_address_model.h"
#include "ui/reports/info_dialogs.h"
#include "ui/groups/new_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using grouptest::Entry;

// Each test builds a book in the chosen language and adds people and groups straight through the
// book. It then opens the dialog over that book and checks the controls, the book and what env_
// recorded.
class EditGroupTest : public ::testing::Test {
protected:
    // Japanese is the default; a test that needs both layouts calls useLanguage again itself.
    void SetUp() override { useLanguage(true); }

    // The old resource set is reset before the new one is made, so two languages are never
    // registered together. An ASSERT here only returns from this helper, so the calling test still
    // goes on after a failed registration.
    void useLanguage(bool japanese) {
        japanese_ = japanese;
        resources_.reset();
        lang_ = uitest::shippedLang(japanese);
        resources_ = std::make_unique<uitest::ResourceSet>(japanese);
        ASSERT_TRUE(resources_->registered());
        // book_ becomes a new empty book on every call, so people and groups must be added after
        // the last useLanguage call.
        book_ = grouptest::emptyBook(japanese);
    }
    // Taro and Hanako with fax numbers (Taro also mail), Dev using a device.
    void addPeople() {
        taro_ = grouptest::addEntry(*book_, {.name = L"Taro", .reading = japanese_ ? L"たろう" : L"", .company = L"Acme",
                                             .fax = L"0311", .mail = L"taro@mail.example"});
        hanako_ = grouptest::addEntry(*book_, {.name = L"Hanako", .reading = japanese_ ? L"はなこ" : L"",
                                               .company = L"Beta", .fax = L"0322"});
        dev_ = grouptest::addEntry(*book_, {.name = L"Dev", .reading = japanese_ ? L"でぶ" : L"", .company = L"Corp",
                                            .fax = L"0399", .device = L"12"});
        // All three entries are checked once here, so the tests can call address() on them
        // directly.
        ASSERT_TRUE(taro_ && hanako_ && dev_);
    }
    // initialise must succeed before c() is read; the setup test at the end shows that it fails
    // with a null language.
    void open() {
        dialog_ = std::make_unique<EditGroupDialog>(!japanese_, book_, lang_.get(), env_.context());
        ASSERT_TRUE(dialog_->initialise());
    }
    // This dereferences dialog_, so it is only usable after open().
    const ui::EditGroupControls& c() const { return dialog_->controls(); }
    QString text(const wchar_t* key) const { return QString::fromStdWString(lang_->text(key)); }
    // This reads through the view's model, so it sees what the view shows, placeholder rows
    // included, rather than the book.
    QString cell(QTableView* view, int row, int column, int role = Qt::DisplayRole) const {
        return view->model()->data(view->model()->index(row, column), role).toString();
    }
    // Member texts in display order.
    std::vector<QString> memberColumn(int column) const {
        std::vector<QString> result;
        for (int row = 0; row < dialog_->memberModel()->rowCount(); ++row) result.push_back(cell(c().memberList, row, column));
        return result;
    }
    // The value is found among the model's rows, and its index is used as the view row. FAIL only
    // returns from this helper, so the caller's next checks still run.
    void selectCandidate(const std::wstring& value) {
        const auto& rows = dialog_->candidateModel()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->value() == value) {
                c().candidateList->selectRow(static_cast<int>(i));
                return;
            }
        }
        FAIL() << "no candidate";
    }
    // The match is on exact text, and anything other than exactly one hit stops the helper.
    void selectGroup(const std::wstring& name) {
        QList<QListWidgetItem*> items = c().groupList->findItems(QString::fromStdWString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        c().groupList->setCurrentItem(items.front());
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The click lands 4 pixels inside the section's left edge at half the header's height. Tests
    // that use this helper show the dialog first, so the header has real geometry.
    void clickHeader(QTableView* view, int section) {
        QHeaderView* header = view->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
    }

    bool japanese_ = true;
    std::unique_ptr<Lang> lang_;
    std::unique_ptr<uitest::ResourceSet> resources_;
    std::shared_ptr<addressbook::Book> book_;
    // Records help contexts, help topics and shown message boxes, and answers boxes from
    // messages->answers in order.
    grouptest::Surroundings env_;
    std::unique_ptr<EditGroupDialog> dialog_;
    // These point into book_, are set only by addPeople, and stay null in tests that never call
    // it.
    addressbook::Person* taro_ = nullptr;
    addressbook::Person* hanako_ = nullptr;
    addressbook::Person* dev_ = nullptr;
};

// With no people and no groups, both the group list and the candidate list show only a
// placeholder.
TEST_F(EditGroupTest, BookWithoutGroupsShowsThePlaceholders) {
    open();
    EXPECT_EQ(dialog_->windowTitle(), text(L"group"));
    // Opening pushes HelpContextGroupEdit on top of the base context 0.
    EXPECT_EQ(env_.helpContexts, (std::vector<int>{0, ui::HelpContextGroupEdit}));
    ASSERT_EQ(c().groupList->count(), 1);
    EXPECT_EQ(c().groupList->item(0)->text(), text(L"no_group"));
    EXPECT_EQ(dialog_->selectedGroup(), nullptr);
    EXPECT_FALSE(c().changeGroupButton->isEnabled());
    EXPECT_FALSE(c().deleteGroupButton->isEnabled());
    EXPECT_FALSE(c().addMemberButton->isEnabled());
    EXPECT_FALSE(c().removeMemberButton->isEnabled());
    EXPECT_EQ(cell(c().candidateList, 0, 0), text(L"no_data"));
    // The count reads prefix, number, then the counter word of the Japanese layout.
    EXPECT_EQ(c().memberCountText->text(), text(L"group_total") + "0" + text(L"group_ken"));

    // Commands on the placeholders do nothing; double-clicking the line asks for a group.
    dialog_->changeGroup();
    dialog_->deleteGroup();
    dialog_->addMember();
    dialog_->removeMember();
    // The signal is emitted directly, so no shown window is needed.
    emit c().groupList->itemDoubleClicked(c().groupList->item(0));
    // A single recorded text proves the four commands above showed nothing.
    EXPECT_EQ(env_.texts(), std::vector<QString>{text(L"warning_no_group_info")});
    EXPECT_EQ(env_.messages->shown[0].title, text(L"dialog_warning"));
}

TEST_F(EditGroupTest, GroupWithoutMembersShowsOneRowWithoutIcon) {
    // Each pass gets a new book and a new dialog through useLanguage and open.
    for (bool japanese : {true, false}) {
        useLanguage(japanese);
        addPeople();
        grouptest::addGroup(*book_, L"Empty");
        open();
        // An empty group still has one row, the placeholder, and that row carries no type icon.
        ASSERT_EQ(dialog_->memberModel()->rowCount(), 1);
        EXPECT_EQ(cell(c().memberList, 0, 1), text(L"no_member"));
        EXPECT_TRUE(c().memberList->model()->data(c().memberList->model()->index(0, 0), Qt::DecorationRole).isNull());
        // The western layout has no counter word.
        EXPECT_EQ(c().memberCountText->text(), text(L"group_total") + "0" + (japanese ? text(L"group_ken") : QString()));
        EXPECT_FALSE(c().removeMemberButton->isEnabled());
        // Add and change stay enabled with a selected group, while remove stays off on the
        // placeholder.
        EXPECT_TRUE(c().addMemberButton->isEnabled());
        EXPECT_TRUE(c().changeGroupButton->isEnabled());
    }
}

TEST_F(EditGroupTest, GroupsAreListedByReadingThenNameAndAClickShowsTheMembers) {
    addPeople();
    // Zoo and Mid share the reading あ, so name breaks the tie: Mid, then Zoo, then Apple with う.
    addressbook::Group* zoo = grouptest::addGroup(*book_, L"Zoo", L"あ");
    grouptest::addGroup(*book_, L"Apple", L"う");
    grouptest::addGroup(*book_, L"Mid", L"あ");
    zoo->addMember(hanako_->address(100).get(), 0);
    open();
    std::vector<QString> lines;
    for (int i = 0; i < c().groupList->count(); ++i) lines.push_back(c().groupList->item(i)->text());
    EXPECT_EQ(lines, (std::vector<QString>{"Mid", "Zoo", "Apple"}));
    // The first group in display order is selected on open.
    EXPECT_EQ(dialog_->selectedGroup()->get(1000), L"Mid");
    EXPECT_EQ(cell(c().memberList, 0, 1), text(L"no_member"));

    // Real mouse and key input needs the dialog exposed.
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    // Clicking the centre of item 1 selects Zoo, and the member list follows.
    QTest::mouseClick(c().groupList->viewport(), Qt::LeftButton, {},
                      c().groupList->visualItemRect(c().groupList->item(1)).center());
    EXPECT_EQ(dialog_->selectedGroup(), zoo);
    EXPECT_EQ(memberColumn(1), std::vector<QString>{"Hanako"});
    // Down moves the current item to Apple, whose member list shows only the placeholder.
    QTest::keyClick(c().groupList, Qt::Key_Down);
    EXPECT_EQ(dialog_->selectedGroup()->get(1000), L"Apple");
    EXPECT_EQ(cell(c().memberList, 0, 1), text(L"no_member"));
}

TEST_F(EditGroupTest, AddingAnEntryTwiceWarnsTheSecondTime) {
    addPeople();
    addressbook::Group* group = grouptest::addGroup(*book_, L"Team");
    open();
    // Only the fax numbers of Taro and Hanako are offered.
    EXPECT_EQ(dialog_->candidateModel()->rows().size(), 2u);  // the device user's fax is not offered
    selectCandidate(L"0311");
    click(c().addMemberButton);
    EXPECT_TRUE(env_.messages->shown.empty());
    // memberList yields (value, type) pairs; a fax chosen under the default type joins as 100.
    ASSERT_EQ(grouptest::memberList(*group), (std::vector<std::pair<std::wstring, int>>{{L"0311", 100}}));
    EXPECT_EQ(cell(c().memberList, 0, 1), "Taro");
    // Column 1 holds the owner's name and column 4 the address text.
    EXPECT_EQ(cell(c().memberList, 0, 4), "0311");
    EXPECT_FALSE(c().memberList->model()->data(c().memberList->model()->index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_EQ(c().memberCountText->text(), text(L"group_total") + "1" + text(L"group_ken"));
    EXPECT_TRUE(c().removeMemberButton->isEnabled());

    selectCandidate(L"0311");
    click(c().addMemberButton);
    // The repeat add shows exactly one warning and leaves one member.
    EXPECT_EQ(env_.texts(), std::vector<QString>{text(L"warning_already_set_member")});
    EXPECT_EQ(grouptest::memberList(*group).size(), 1u);
    // The earlier successful add marked the book modified.
    EXPECT_TRUE(book_->isModified());
}

TEST_F(EditGroupTest, AddressTypeAndDeviceModeChooseTheCandidates) {
    addPeople();
    addressbook::Group* group = grouptest::addGroup(*book_, L"Team");
    open();
    QHeaderView* header = c().candidateList->horizontalHeader();
    // Column 3's header names the address type that the candidates currently show.
    auto headerText = [&] { return header->model()->headerData(3, Qt::Horizontal).toString(); };
    EXPECT_EQ(headerText(), text(L"column_fax"));

    // Index 1 switches to mail, and only Taro has a mail address.
    c().addressTypeCombo->setCurrentIndex(1);
    EXPECT_EQ(headerText(), text(L"column_mail"));
    EXPECT_EQ(dialog_->candidateModel()->rows().size(), 1u);
    EXPECT_EQ(cell(c().candidateList, 0, 3), "taro@mail.example");

    // Device mode keeps the mail choice but lists device numbers, so only Dev, with 12, remains.
    click(c().deviceModeCheck);
    ASSERT_TRUE(c().deviceModeCheck->isChecked());
    EXPECT_EQ(headerText(), text(L"column_device"));
    ASSERT_EQ(dialog_->candidateModel()->rows().size(), 1u);
    EXPECT_EQ(cell(c().candidateList, 0, 0), "Dev");
    EXPECT_EQ(cell(c().candidateList, 0, 3), "12");

    // In device mode the entry joins as the chosen type: a device number sent to as mail.
    selectCandidate(L"12");
    click(c().addMemberButton);
    // The member joins as 200, the type chosen in the combo, not as a device type.
    EXPECT_EQ(grouptest::memberList(*group), (std::vector<std::pair<std::wstring, int>>{{L"12", 200}}));
    EXPECT_FALSE(c().memberList->model()->data(c().memberList->model()->index(0, 0), Qt::DecorationRole).isNull());

    // Unchecking restores the mail header; the combo choice survived the device mode.
    click(c().deviceModeCheck);
    EXPECT_EQ(headerText(), text(L"column_mail"));
}

TEST_F(EditGroupTest, ColumnClicksSortMembersAndCandidates) {
    addPeople();
    addressbook::Group* group = grouptest::addGroup(*book_, L"Team");
    // Both members are added before open, so the first listing uses the dialog's starting order.
    group->addMember(taro_->address(100).get(), 0);
    group->addMember(hanako_->address(100).get(), 0);
    open();
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    // By reading, ascending: た before は.
    EXPECT_EQ(memberColumn(1), (std::vector<QString>{"Taro", "Hanako"}));
    clickHeader(c().memberList, 0);  // the icon column does nothing
    EXPECT_EQ(memberColumn(1), (std::vector<QString>{"Taro", "Hanako"}));
    clickHeader(c().memberList, 1);  // the name flag starts true: descending
    EXPECT_EQ(memberColumn(1), (std::vector<QString>{"Hanako", "Taro"}));
    clickHeader(c().memberList, 2);  // the company flag starts false: ascending
    EXPECT_EQ(memberColumn(2), (std::vector<QString>{"Acme", "Beta"}));
    // A second click on the same column reverses its order.
    clickHeader(c().memberList, 2);
    EXPECT_EQ(memberColumn(2), (std::vector<QString>{"Beta", "Acme"}));
    // The address column sorts ascending on its first click: 0311 before 0322.
    clickHeader(c().memberList, 4);  // the address text
    EXPECT_EQ(memberColumn(4), (std::vector<QString>{"0311", "0322"}));

    // The first click on candidate column 3 puts 0311 on top; the second reverses it to 0322.
    clickHeader(c().candidateList, 3);
    EXPECT_EQ(cell(c().candidateList, 0, 3), "0311");
    clickHeader(c().candidateList, 3);
    EXPECT_EQ(cell(c().candidateList, 0, 3), "0322");
    // Row 0 is selected after every refresh.
    EXPECT_EQ(c().memberList->selectionModel()->selectedRows().front().row(), 0);
}

TEST_F(EditGroupTest, RemovingMembersAndGroupsLeavesNothingBehind) {
    addPeople();
    addressbook::Group* team = grouptest::addGroup(*book_, L"Team", L"あ");
    grouptest::addGroup(*book_, L"Other", L"い");
    team->addMember(taro_->address(100).get(), 0);
    team->addMember(dev_->address(400).get(), 300);  // a typed entry
    open();
    ASSERT_EQ(dialog_->memberModel()->rows().size(), 2u);

    // The typed entry goes alone; the model shows what is left.
    for (int row = 0; row < 2; ++row) {
        // Only one row is typed, so exactly that row ends up selected.
        if (dialog_->memberModel()->addressAt(row)->isTyped()) c().memberList->selectRow(row);
    }
    // Only the selected typed member goes, and the model then lists the remaining fax.
    click(c().removeMemberButton);
    EXPECT_EQ(grouptest::memberList(*team), (std::vector<std::pair<std::wstring, int>>{{L"0311", 100}}));
    EXPECT_EQ(memberColumn(4), std::vector<QString>{"0311"});
    // Row 0 is selected after the refresh, so this click removes Taro.
    click(c().removeMemberButton);
    EXPECT_TRUE(team->members().empty());
    EXPECT_EQ(cell(c().memberList, 0, 1), text(L"no_member"));
    click(c().removeMemberButton);  // on the placeholder: nothing

    // Delete asks first, names the group, and Cancel keeps it.
    team->addMember(hanako_->address(100).get(), 0);
    // The group was changed directly in the book, so the member list is reloaded by hand.
    dialog_->refreshMembers();
    // Answers are used in order by the next message boxes; Cancel keeps the group.
    env_.messages->answers = {ui::IdCancel};
    click(c().deleteGroupButton);
    EXPECT_EQ(book_->groups().count(), 2u);
    ASSERT_EQ(env_.messages->shown.size(), 1u);
    EXPECT_TRUE(env_.messages->shown[0].text.contains("Team"));
    EXPECT_EQ(env_.messages->shown[0].title, text(L"dialog_warning"));
    EXPECT_EQ(env_.messages->shown[0].style, ui::MessageStyle::OkCancel);
    // OK deletes Team, and the remaining group Other becomes the selection with no members.
    env_.messages->answers = {ui::IdOk};
    click(c().deleteGroupButton);
    ASSERT_EQ(book_->groups().count(), 1u);
    ASSERT_EQ(c().groupList->count(), 1);
    EXPECT_EQ(c().groupList->item(0)->text(), "Other");
    EXPECT_EQ(cell(c().memberList, 0, 1), text(L"no_member"));

    // Deleting the last group brings back the placeholder line and disables add.
    env_.messages->answers = {ui::IdOk};
    click(c().deleteGroupButton);
    EXPECT_TRUE(book_->groups().empty());
    EXPECT_EQ(c().groupList->item(0)->text(), text(L"no_group"));
    EXPECT_FALSE(c().addMemberButton->isEnabled());
}

TEST_F(EditGroupTest, NewAndRenameRunTheNameDialogAndRefreshTheList) {
    addPeople();
    grouptest::addGroup(*book_, L"Beta", L"べーた");
    open();
    // The help stack is captured from inside the modal handler, while the name dialog is still
    // open.
    std::vector<int> stackWhileOpen;
    {
        // The handler fills name and reading and clicks OK as a user would; opened() shows it
        // really ran.
        grouptest::WhenModal<NewGroup> answer([&](NewGroup* d) {
            stackWhileOpen = env_.helpContexts;
            d->nameEdit()->setText(QStringLiteral("Alpha"));
            d->phoneticEdit()->setText(QStringLiteral("あるふぁ"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        click(c().newGroupButton);
        EXPECT_TRUE(answer.opened());
    }
    // The name dialog pushes one more context while open and pops it on close, leaving {0, 1}.
    EXPECT_EQ(stackWhileOpen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(env_.helpContexts, (std::vector<int>{0, 1}));
    ASSERT_EQ(c().groupList->count(), 2);
    // Alpha lands first because its reading あるふぁ orders before べーた.
    EXPECT_EQ(c().groupList->item(0)->text(), "Alpha");

    selectGroup(L"Beta");
    {
        grouptest::WhenModal<NewGroup> answer([&](NewGroup* d) {
            stackWhileOpen = env_.helpContexts;
            d->nameEdit()->setText(QStringLiteral("Gamma"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        // Rename opens the same NewGroup dialog, this time over the selected group Beta.
        click(c().changeGroupButton);
        EXPECT_TRUE(answer.opened());
    }
    // Rename pushes a different context from new, and it is popped again on close.
    EXPECT_EQ(stackWhileOpen, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(env_.helpContexts, (std::vector<int>{0, 1}));
    EXPECT_NE(grouptest::findGroup(*book_, L"Gamma"), nullptr);
    // Gamma is still second, after Alpha.
    EXPECT_EQ(c().groupList->item(1)->text(), "Gamma");

    // Cancel changes nothing, and the stack still balances.
    {
        // reject() is the Cancel path, so no group is added and the stack still balances.
        grouptest::WhenModal<NewGroup> answer([](NewGroup* d) { d->reject(); });
        click(c().newGroupButton);
        EXPECT_TRUE(answer.opened());
    }
    EXPECT_EQ(book_->groups().count(), 2u);
    EXPECT_EQ(env_.helpContexts, (std::vector<int>{0, 1}));
}

// MaxGroups groups are added, which the list then shows as 2000 lines.
TEST_F(EditGroupTest, TheTwoThousandthGroupIsTheLast) {
    for (int i = 0; i < EditGroupDialog::MaxGroups; ++i) {
        ASSERT_NE(grouptest::addGroup(*book_, L"g" + std::to_wstring(i)), nullptr);
    }
    open();
    EXPECT_EQ(c().groupList->count(), 2000);
    // The handler would cancel if the dialog opened; the short wait gives a queued opening time to
    // happen before opened() is checked.
    grouptest::WhenModal<NewGroup> answer([](NewGroup* d) { d->reject(); });
    click(c().newGroupButton);
    QTest::qWait(20);
    EXPECT_FALSE(answer.opened());
    ASSERT_EQ(env_.messages->shown.size(), 1u);
    // The warning names the limit, and the help stack is unchanged because no name dialog pushed a
    // context.
    EXPECT_TRUE(env_.messages->shown[0].text.contains("2000"));
    EXPECT_EQ(env_.messages->shown[0].title, text(L"dialog_warning"));
    EXPECT_EQ(env_.helpContexts, (std::vector<int>{0, 1}));
}

TEST_F(EditGroupTest, DoubleClicksShowInformationOrAskForASelection) {
    addPeople();
    grouptest::addGroup(*book_, L"Team");
    open();
    {
        // Info on a selected candidate opens the person dialog, here for Hanako.
        grouptest::WhenModal<CPersonInfoDlg> info([](CPersonInfoDlg* d) { d->accept(); });
        selectCandidate(L"0322");
        dialog_->showCandidateInfo();
        EXPECT_TRUE(info.opened());
    }
    {
        grouptest::WhenModal<CGroupInfoDlg> info([](CGroupInfoDlg* d) { d->accept(); });
        // Double-clicking a real group line opens group information; on the placeholder line it
        // warns instead.
        emit c().groupList->itemDoubleClicked(c().groupList->item(0));
        EXPECT_TRUE(info.opened());
    }
    // With no candidate selected, showCandidateInfo warns rather than opening anything.
    c().candidateList->clearSelection();
    dialog_->showCandidateInfo();
    EXPECT_EQ(env_.texts(), std::vector<QString>{text(L"warning_no_phone_info")});

    // The placeholder row: nothing at all.
    c().addressTypeCombo->setCurrentIndex(2);
    ASSERT_EQ(cell(c().candidateList, 0, 0), text(L"no_data"));
    grouptest::WhenModal<CPersonInfoDlg> none([](CPersonInfoDlg* d) { d->accept(); });
    c().candidateList->selectRow(0);
    dialog_->showCandidateInfo();
    // The placeholder row opens nothing and adds no message; the count stays at the one earlier
    // warning.
    EXPECT_FALSE(none.opened());
    EXPECT_EQ(env_.messages->shown.size(), 1u);
}

TEST_F(EditGroupTest, HelpAndListKeysReachTheirCommands) {
    addPeople();
    addressbook::Group* team = grouptest::addGroup(*book_, L"Team");
    team->addMember(taro_->address(100).get(), 0);
    open();
    // The help button and F1 each show the same topic, so two are recorded.
    click(c().helpButton);
    dialog_->show();
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    QTest::keyClick(dialog_.get(), Qt::Key_F1);
    QTest::qWaitFor([&] { return env_.helpTopics.size() == 2; });  // a button shortcut clicks with a delay
    EXPECT_EQ(env_.helpTopics, (std::vector<std::wstring>(2, L"/Orvadres/IDH_GROUPEDIT_DLG.htm")));

    // Delete in the member list removes the selected member, Taro in row 0.
    c().memberList->setFocus();
    QTest::keyClick(c().memberList, Qt::Key_Delete);
    EXPECT_TRUE(team->members().empty());
    c().candidateList->setFocus();
    // Return in the candidate list adds the selected candidate instead of triggering a default
    // button.
    QTest::keyClick(c().candidateList, Qt::Key_Return);
    EXPECT_EQ(team->members().count(), 1u);
    EXPECT_TRUE(dialog_->isVisible());  // Return added; it did not close the dialog
}

TEST_F(EditGroupTest, EditedGroupLoadsBackWithTheSameMembersTypesAndOrder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring path = (folder.path() + "/groups.zab").toStdWString();
    // This book lives in the temporary folder and replaces the fixture's empty one, so save and
    // load go through a real file.
    book_ = addressbook::createBook(false, true, path);
    ASSERT_EQ(book_->setName(L"Book"), 0);
    addPeople();
    grouptest::addGroup(*book_, L"Team", L"ちーむ");
    open();
    selectCandidate(L"0322");
    click(c().addMemberButton);
    selectCandidate(L"0311");
    click(c().addMemberButton);
    // Index 2 in device mode lists Dev's device number 12, which then joins as 300.
    c().addressTypeCombo->setCurrentIndex(2);
    click(c().deviceModeCheck);
    selectCandidate(L"12");
    click(c().addMemberButton);  // the device number as an IP fax
    // The dialog is destroyed before the group is read, so the checks below see only the book.
    dialog_.reset();

    addressbook::Group* team = grouptest::findGroup(*book_, L"Team");
    ASSERT_NE(team, nullptr);
    const auto before = grouptest::memberList(*team);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(book_->save(), 0);
    const auto saved = grouptest::memberList(*team);  // saving puts the list in its stored order

    // A second book on the same path is loaded from disk on its own.
    auto loaded = addressbook::createBook(false, true, path);
    ASSERT_EQ(loaded->load(), 0);
    addressbook::Group* back = grouptest::findGroup(*loaded, L"Team");
    ASSERT_NE(back, nullptr);
    // Key 1001 holds the group's reading.
    EXPECT_EQ(back->get(1001), L"ちーむ");
    EXPECT_EQ(grouptest::memberList(*back), saved);
    std::vector<int> types;
    // Types are sorted before comparing, so only their counts matter: two faxes and the device
    // number added under index 2.
    for (const auto& [value, type] : saved) types.push_back(type);
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{100, 100, 300}));
}

// A null language makes initialise fail, and exec then ends Rejected. The help context was still
// pushed by the constructor.
TEST(EditGroupSetup, WithoutItsLayoutItEndsWithCancel) {
    grouptest::Surroundings env;
    auto book = grouptest::emptyBook(true);
    EditGroupDialog dialog(false, book, nullptr, env.context());
    EXPECT_FALSE(dialog.initialise());
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(env.helpContexts, (std::vector<int>{0, ui::HelpContextGroupEdit}));
}

}  // namespace
