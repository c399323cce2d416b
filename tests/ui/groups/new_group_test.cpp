// The name dialog driven through its widgets: new groups, renames, every rejection message, the
// western layout, the live limit and the help topics.
#include "support/group_test_support.h"

#include "ui/groups/new_group.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture that builds a NewGroup dialog over a shared book and records what it asks of its
// surroundings. The dialog is built last and lives in dialog_, so each call to open destroys the
// previous dialog before a new one replaces it.
class NewGroupTest : public ::testing::Test {
protected:
    // The first call fixes the language: lang_ and resources_ are created only while lang_ is
    // empty, so a later call with a different flag reuses them. The book is created only when a
    // test has not set book_ already, which lets a test fill a book before the dialog sees it.
    // Because the ASSERTs sit in a void helper, a failure only returns from the helper and the
    // test body carries on.
    void open(bool japanese, addressbook::Group* group = nullptr) {
        if (!lang_) {
            lang_ = uitest::shippedLang(japanese);
            resources_ = std::make_unique<uitest::ResourceSet>(japanese);
        }
        // The NewGroupSetup test below shows that without a resource set or catalogue, initialise
        // fails, so this is checked before the dialog is built.
        ASSERT_TRUE(resources_->registered());
        if (!book_) book_ = grouptest::emptyBook(japanese);
        // The first argument is the negation of japanese. A null group opens the dialog for a new
        // group, and a group opens it for a rename of that group.
        dialog_ = std::make_unique<NewGroup>(!japanese, book_, lang_.get(), env_.context(), group);
        ASSERT_TRUE(dialog_->initialise());
    }
    // Sets the text directly rather than typing it. The reading is set only when the dialog has a
    // phonetic edit, so in the western layout it is silently dropped.
    void type(const QString& name, const QString& reading = {}) {
        dialog_->nameEdit()->setText(name);
        if (dialog_->phoneticEdit()) dialog_->phoneticEdit()->setText(reading);
    }
    void clickOk() { QTest::mouseClick(dialog_->okButton(), Qt::LeftButton); }
    // Expected texts come from the same catalogue the dialog uses, so the checks hold for
    // whichever language is loaded.
    QString text(const wchar_t* key) const { return QString::fromStdWString(lang_->text(key)); }

    std::shared_ptr<addressbook::Book> book_;
    std::unique_ptr<Lang> lang_;
    std::unique_ptr<uitest::ResourceSet> resources_;
    grouptest::Surroundings env_;
    // Members are destroyed in reverse order of declaration, so the dialog goes before the
    // surroundings, resources, catalogue and book it points at.
    std::unique_ptr<NewGroup> dialog_;
};

// The dialog's help context is pushed above the 0 already on the stack. The typed name is read
// back from field 1000 and the reading from field 1001.
TEST_F(NewGroupTest, NewGroupIsAddedWithNameAndReading) {
    open(true);
    EXPECT_EQ(dialog_->windowTitle(), text(L"dialog_new_group"));
    EXPECT_EQ(env_.helpContexts, (std::vector<int>{0, ui::HelpContextNewGroup}));
    ASSERT_NE(dialog_->phoneticEdit(), nullptr);
    EXPECT_TRUE(dialog_->nameEdit()->text().isEmpty());

    type(QStringLiteral("営業"), QStringLiteral("えいぎょう"));
    clickOk();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(env_.messages->shown.empty());
    // This is an ASSERT so that indexing [0] below never runs on an empty list.
    ASSERT_EQ(book_->groups().count(), 1u);
    EXPECT_EQ(book_->groups()[0]->get(1000), L"営業");
    EXPECT_EQ(book_->groups()[0]->get(1001), L"えいぎょう");
    EXPECT_TRUE(book_->isModified());
}

TEST_F(NewGroupTest, RejectionsShowOneErrorAndLeaveTheBookAndDialogAsTheyWere) {
    // The book is set before open, so every dialog in the loop sees one group named Sales.
    book_ = grouptest::emptyBook(true);
    grouptest::addGroup(*book_, L"Sales", L"えいぎょう");
    struct Case {
        QString name;
        QString reading;
        const wchar_t* message;
    };
    // An empty name is refused whether or not a reading is given, an existing name is refused, and
    // a katakana reading is refused as furigana.
    const Case cases[] = {
        {QString(), QString(), L"warning_no_groupname"},
        {QString(), QStringLiteral("あ"), L"warning_no_groupname"},
        {QStringLiteral("Sales"), QString(), L"warning_same_groupname"},
        {QStringLiteral("Support"), QStringLiteral("カタカナ"), L"warning_illegal_groupname_furigana"},
    };
    for (const Case& c : cases) {
        // env_ is shared by all cases, so its messages are cleared before each fresh dialog. The
        // call to open replaces dialog_ but keeps the catalogue.
        env_.messages->shown.clear();
        open(true);
        type(c.name, c.reading);
        clickOk();
        // The case's name is streamed so a failure says which case broke.
        ASSERT_EQ(env_.messages->shown.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(env_.messages->shown[0].text, text(c.message)) << c.name.toStdString();
        EXPECT_EQ(env_.messages->shown[0].title, text(L"dialog_error"));
        EXPECT_EQ(env_.messages->shown[0].style, ui::MessageStyle::Warning);
        EXPECT_NE(dialog_->result(), QDialog::Accepted);
        EXPECT_EQ(dialog_->nameEdit()->text(), c.name);  // the typed values stay
        // The count stays at the one group added before the loop: no rejection adds anything.
        EXPECT_EQ(book_->groups().count(), 1u);
    }
}

TEST_F(NewGroupTest, RenameStartsFromTheGroupAndRefusesAnotherGroupsName) {
    book_ = grouptest::emptyBook(true);
    addressbook::Group* sales = grouptest::addGroup(*book_, L"Sales", L"えいぎょう");
    grouptest::addGroup(*book_, L"Support", L"さぽーと");
    // Passing a group switches the title and help context, and fills both edits from that group.
    open(true, sales);
    EXPECT_EQ(dialog_->windowTitle(), text(L"dialog_change_group"));
    EXPECT_EQ(env_.helpContexts.back(), ui::HelpContextChangeGroup);
    EXPECT_EQ(dialog_->nameEdit()->text(), QStringLiteral("Sales"));
    EXPECT_EQ(dialog_->phoneticEdit()->text(), QStringLiteral("えいぎょう"));

    type(QStringLiteral("Support"), QStringLiteral("えいぎょう"));
    clickOk();
    // The conflict with the other group's name leaves the dialog open, so the same dialog is used
    // again below.
    ASSERT_EQ(env_.texts(), std::vector<QString>{text(L"warning_same_groupname")});
    EXPECT_EQ(sales->get(1000), L"Sales");

    // Its own name is no conflict; only the reading changes.
    type(QStringLiteral("Sales"), QStringLiteral("せーるす"));
    clickOk();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(sales->get(1000), L"Sales");
    EXPECT_EQ(sales->get(1001), L"せーるす");
    // Still two groups: a rename changes the group in place and adds none.
    EXPECT_EQ(book_->groups().count(), 2u);
}

TEST_F(NewGroupTest, WesternLayoutCreatesGroupsWithoutReading) {
    // In this layout there is no phonetic edit, so type drops the reading and the new group's
    // reading field stays empty.
    open(false);
    EXPECT_EQ(dialog_->phoneticEdit(), nullptr);
    type(QStringLiteral("Sales"));
    clickOk();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(env_.messages->shown.empty());
    ASSERT_EQ(book_->groups().count(), 1u);
    EXPECT_EQ(book_->groups()[0]->get(1000), L"Sales");
    EXPECT_EQ(book_->groups()[0]->get(1001), L"");
}

TEST_F(NewGroupTest, JapaneseLayoutInWesternModeHidesTheReading) {
    // The catalogue and book are western while the resource set is Japanese. Since open cannot mix
    // these, the dialog is built here directly.
    lang_ = uitest::shippedLang(false);
    resources_ = std::make_unique<uitest::ResourceSet>(true);
    book_ = grouptest::emptyBook(false);
    NewGroup dialog(true, book_, lang_.get(), env_.context(), nullptr);
    ASSERT_TRUE(dialog.initialise());
    EXPECT_EQ(dialog.phoneticEdit(), nullptr);
    // The widget exists in the layout and can be found by object name, but it is hidden and the
    // accessor returns null.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("phoneticEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isHidden());
}

TEST_F(NewGroupTest, PastedNameIsCutTo64BytesWithTheCaretAfterTheLastKept) {
    open(true);
    // Both edits are checked, since each one keeps the limit.
    for (QLineEdit* edit : {dialog_->nameEdit(), dialog_->phoneticEdit()}) {
        edit->setFocus();
        // Each 'a' is one byte, so 70 of them exceed the limit by six. The last six are dropped
        // and the caret sits at 64, the end of the kept text.
        edit->insert(QString(70, QLatin1Char('a')));
        EXPECT_EQ(edit->text(), QString(64, QLatin1Char('a')));
        EXPECT_EQ(edit->cursorPosition(), 64);
    }
    // Typing the 65th byte is undone at once.
    QTest::keyClick(dialog_->nameEdit(), Qt::Key_B);
    EXPECT_EQ(dialog_->nameEdit()->text(), QString(64, QLatin1Char('a')));
}

TEST_F(NewGroupTest, HelpShowsTheTopicOfNewOrChange) {
    open(true);
    // The first dialog is for a new group. The second, for a rename, replaces it through open, and
    // helpTopics records both topics in click order.
    QTest::mouseClick(dialog_->helpButton(), Qt::LeftButton);
    addressbook::Group* group = grouptest::addGroup(*book_, L"G");
    open(true, group);
    QTest::mouseClick(dialog_->helpButton(), Qt::LeftButton);
    EXPECT_EQ(env_.helpTopics, (std::vector<std::wstring>{L"/Orvadres/IDH_NEWGROUP_DLG.htm",
                                                           L"/Orvadres/IDH_CHANGEGROUP_DLG.htm"}));
}

TEST_F(NewGroupTest, CancelLeavesTheBookUnchanged) {
    open(true);
    type(QStringLiteral("Sales"), QStringLiteral("えいぎょう"));
    // Text is typed but never confirmed, so cancelling must add nothing and leave the book
    // unmodified.
    QTest::mouseClick(dialog_->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_TRUE(book_->groups().empty());
    EXPECT_FALSE(book_->isModified());
}

TEST(NewGroupSetup, WithoutItsLayoutItEndsWithCancel) {
    grouptest::Surroundings env;
    auto book = grouptest::emptyBook(true);
    // There is no catalogue and no resource set, so the layout cannot be built.
    NewGroup dialog(false, book, nullptr, env.context(), nullptr);  // no resource set registered
    EXPECT_FALSE(dialog.initialise());
    // Nothing in the test closes the dialog, so exec must come back with Rejected without user
    // input, or the test would wait forever.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(env.helpContexts, (std::vector<int>{0, ui::HelpContextNewGroup}));  // the opener pops it
}

}  // namespace

namespace {

// A book whose group factory fails, as a broken model would.
class FailingGroupFactory : public addressbook::Book {
public:
    // Each override shown forwards to the wrapped book except createGroup. The dialog therefore
    // works as usual until it tries to make a group.
    explicit FailingGroupFactory(std::shared_ptr<addressbook::Book> inner) : inner_(std::move(inner)) {}
    std::wstring name() const override { return inner_->name(); }
    addressbook::Verdict setName(const std::wstring& text) override { return inner_->setName(text); }
    int load() override { return inner_->load(); }
    int save() override { return inner_->save(); }
    addressbook::Range<addressbook::Address> addresses() const override { return inner_->addresses(); }
    addressbook::Range<addressbook::Person> persons() const override { return inner_->persons(); }
    std::shared_ptr<addressbook::editable::Person> createPerson() override { return inner_->createPerson(); }
    bool addGroup(const std::shared_ptr<addressbook::editable::Group>& group) override { return inner_->addGroup(group); }
    bool addPerson(const std::shared_ptr<addressbook::editable::Person>& person) override { return inner_->addPerson(person); }
    void removeGroup(addressbook::Group* group) override { inner_->removeGroup(group); }
    void removePerson(addressbook::Person* person) override { inner_->removePerson(person); }
    addressbook::Range<addressbook::Group> groups() const override { return inner_->groups(); }
    // This throws before any group exists, so nothing can reach the inner book.
    std::shared_ptr<addressbook::editable::Group> createGroup() override { throw std::runtime_error("broken"); }
    bool isModified() const override { return inner_->isModified(); }

private:
    // Holds the real book that every forwarded call goes to.
    std::shared_ptr<addressbook::Book> inner_;
};

// A failure inside OK may come after the book changed, so the dialog ends as if it had: the
// opener rebuilds its lists from the book.
TEST(NewGroupFailure, AnExceptionDuringOkEndsTheDialogWithOk) {
    auto lang = uitest::shippedLang(true);
    uitest::ResourceSet resources(true);
    grouptest::Surroundings env;
    // The dialog sees only the wrapper, which is shared like any other book.
    auto book = std::make_shared<FailingGroupFactory>(grouptest::emptyBook(true));
    NewGroup dialog(false, book, lang.get(), env.context(), nullptr);
    ASSERT_TRUE(dialog.initialise());
    // This is not the fixture, so the name is set on the edit directly, and no reading is given.
    dialog.nameEdit()->setText(QStringLiteral("Sales"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    // The exception does not escape the click: the dialog ends as accepted, shows no message and
    // leaves the book empty.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(env.messages->shown.empty());
    EXPECT_TRUE(book->groups().empty());
}

}  // namespace
