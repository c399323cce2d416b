// The find field over the candidate addresses of the group dialog, and its keyboard paths.
#include "support/group_test_support.h"

#include "ui/groups/edit_group_dialog.h"
#include "ui/groups/group_address_model.h"
#include "ui/services/filter_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Property 0 of each candidate row is compared with entry names. Only real rows are read, so a
// filter with no match gives an empty vector even while the view shows a placeholder.
std::vector<std::wstring> candidateNames(const EditGroupDialog& d) {
    std::vector<std::wstring> names;
    for (addressbook::Address* address : d.candidateModel()->rows()) names.push_back(address->property(0));
    return names;
}

TEST(EditGroupFind, FiltersTheCandidatesAndAddsTheSelectedOne) {
    // The dialog is shown and made active so that shortcuts, focus and mnemonics behave as for a
    // user.
    const auto lang = uitest::shippedLang(true);
    uitest::ResourceSet resources(true);
    ASSERT_TRUE(resources.registered());
    auto book = grouptest::emptyBook(true);
    ASSERT_TRUE(grouptest::addEntry(*book, {.name = L"Taro", .reading = L"たろう", .company = L"Acme", .fax = L"0311"}));
    ASSERT_TRUE(grouptest::addEntry(*book, {.name = L"Hanako", .reading = L"はなこ", .company = L"Beta", .fax = L"0322"}));
    ASSERT_TRUE(grouptest::addEntry(*book, {.name = L"Jiro", .reading = L"じろう", .company = L"ACME West", .fax = L"0333"}));
    addressbook::Group* group = grouptest::addGroup(*book, L"Team");
    grouptest::Surroundings env;
    EditGroupDialog dialog(false, book, lang.get(), env.context());
    ASSERT_TRUE(dialog.initialise());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto& c = dialog.controls();
    ASSERT_NE(c.candidateFilterEdit, nullptr);
    EXPECT_EQ(c.candidateFilterEdit->placeholderText().toStdWString(), lang->text(L"find_address_placeholder"));
    ASSERT_EQ(candidateNames(dialog).size(), 3u);
    ASSERT_NE(c.candidateFilterCount, nullptr);
    // The expected counter text is built by the same formatting helper, from the find_count text,
    // shown rows and total rows.
    const auto count = [&](int shown, int total) { return ui::findCountText(lang->text(L"find_count"), shown, total); };
    EXPECT_EQ(c.candidateFilterCount->text(), count(3, 3));

    // Ctrl+F moves focus into the find field.
    QTest::keyClick(&dialog, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.candidateFilterEdit);
    // Full-width letters find the company; katakana finds the reading in hiragana.
    for (const QChar ch : QString::fromUtf8("ａｃｍｅ")) {
        // Each character is sent as a key event with text, so it goes through the field's own key
        // handling. ａｃｍｅ matches Acme and ACME West, listed by reading: じろう before たろう.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c.candidateFilterEdit, &press);
    }
    EXPECT_EQ(candidateNames(dialog), (std::vector<std::wstring>{L"Jiro", L"Taro"}));
    EXPECT_EQ(c.candidateFilterCount->text(), count(2, 3));
    // Katakana タロ finds the hiragana reading たろう.
    c.candidateFilterEdit->setText(QString::fromUtf8("タロ"));
    ASSERT_EQ(candidateNames(dialog), (std::vector<std::wstring>{L"Taro"}));
    EXPECT_TRUE(c.addMemberButton->isEnabled());
    // The only filtered row is the one added, so Taro's fax joins as 100.
    dialog.addMember();
    EXPECT_EQ(grouptest::memberList(*group), (std::vector<std::pair<std::wstring, int>>{{L"0311", 100}}));

    // Nothing matching: the placeholder row, and nothing to add.
    c.candidateFilterEdit->setText(QStringLiteral("0399"));
    EXPECT_TRUE(candidateNames(dialog).empty());
    EXPECT_EQ(c.candidateFilterCount->text(), count(0, 3));
    EXPECT_FALSE(c.addMemberButton->isEnabled());
    // Escape clears the filter, brings back all three candidates and leaves the dialog open.
    QTest::keyClick(c.candidateFilterEdit, Qt::Key_Escape);
    EXPECT_EQ(candidateNames(dialog).size(), 3u);
    EXPECT_TRUE(dialog.isVisible());

    // Tab leaves each list; the labels lead to their lists by mnemonic.
    for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{c.groupList, c.memberList, c.candidateList}) {
        // Tab must move focus out of each list rather than being taken by the list itself.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), list) << list->objectName().toStdString();
    }
    // The label text carries a mnemonic marker, and Alt+G then puts focus on the group list.
    EXPECT_TRUE(c.candidateListLabel->text().contains(QLatin1Char('&')));
    QTest::keyClick(&dialog, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.groupList);
}

}  // namespace
