// Adding, updating and deleting destinations, the field limits and the live book name.
#include "support/main_dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QDialogButtonBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "addressbook/book.h"
#include "addressbook/person.h"
#include "ui/main_window/destination_list_model.h"

namespace {

using uitest::EditorFixture;
using Fill = std::function<void(const ui::MainControls&)>;

// Destination rows start at 1 because row 0 of the list is the new-entry row, which is why the
// tests below read destinations through destinationAt(1) and higher.
void select(const CAddressBookEditorDlg& d, int row) { d.controls().destinationList->selectRow(row); }

// Returns an empty string when no message was shown, so failure output can call it without
// indexing an empty vector.
QString lastMessage(const EditorFixture& f) { return f.messages->shown.empty() ? QString() : f.messages->shown.back().text; }

// Each case leaves more than one field wrong, and only the first fault in field order may be
// reported; for example, no name plus the fax "abc" must give warning_no_name, not
// warning_illegal_fax.
TEST(MainDialogEdit, AddShowsOnlyTheFirstMessageInFieldOrder) {
    const struct {
        const char* name;
        Fill fill;
        // A message key, turned into text through f.text only when the result is compared.
        const wchar_t* expectedKey;
    } cases[] = {
        {"no name and a bad fax number", [](const ui::MainControls& c) { c.faxEdit->setText("abc"); }, L"warning_no_name"},
        {"no address at all", [](const ui::MainControls& c) { c.nameEdit->setText("Taro"); }, L"warning_illegal_address"},
        {"a bad fax number",
         [](const ui::MainControls& c) {
             // The name is present, so the fax check is the first one that can fail.
             c.nameEdit->setText("Taro");
             c.faxEdit->setText("abc");
         },
         L"warning_illegal_fax"},
        {"a bad mail address after a good fax number",
         [](const ui::MainControls& c) {
             c.nameEdit->setText("Taro");
             // A valid fax passes its check, so the mail address is the first field that fails.
             c.faxEdit->setText("0123");
             c.mailEdit->setText("not mail");
         },
         L"warning_illegal_mail"},
        {"a phonetic reading in katakana",
         [](const ui::MainControls& c) {
             c.nameEdit->setText("Taro");
             // Katakana in the reading field is refused, while the hiragana reading in the next
             // test is accepted.
             c.namePhoneticEdit->setText(QStringLiteral("\u30BF\u30ED\u30A6"));
             c.faxEdit->setText("0123");
         },
         L"warning_no_name_furigana"},
        {"use device without a device number",
         [](const ui::MainControls& c) {
             c.nameEdit->setText("Taro");
             // The device box is checked but the device field stays empty.
             c.useDeviceCheck->setChecked(true);
         },
         L"warning_illegal_device"},
    };
    EditorFixture f(true);
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    for (const auto& c : cases) {
        // Clearing the messages and resetting the fields each round keeps one case's text and
        // messages out of the next case.
        f.messages->shown.clear();
        d->controls().writeFields(d->form().cleared());
        c.fill(d->controls());
        d->controls().addButton->click();
        // Exactly one message proves validation stops at the first failing field.
        ASSERT_EQ(f.messages->shown.size(), 1u) << c.name;
        EXPECT_EQ(lastMessage(f).toStdWString(), f.text(c.expectedKey)) << c.name;
        EXPECT_EQ(d->listModel()->destinationCount(), 0) << c.name;
    }
    // The refused adds never mark the book as modified.
    EXPECT_FALSE(d->book()->isModified());
}

TEST(MainDialogEdit, AddStoresEveryFieldAndStartsANewEntry) {
    EditorFixture f(true);
    f.writeMarker("DOM\n");
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    const ui::MainControls& c = d->controls();
    // keyClicks goes through real key events, so the typing path is exercised and not only
    // setText.
    QTest::keyClicks(c.nameEdit, QStringLiteral("Hanako"));
    c.namePhoneticEdit->setText(QStringLiteral("\u306F\u306A\u3053"));
    c.companyEdit->setText(QStringLiteral("ACME"));
    c.honorificCombo->setCurrentIndex(1);
    c.faxEdit->setText(QStringLiteral("0123"));
    c.lineTypeCombo->setCurrentIndex(3);  // g4 in the domestic set
    c.ipFaxEdit->setText(QStringLiteral("192.168.0.1"));
    c.protocolCombo->setCurrentIndex(1);
    c.noSmtpCheck->setChecked(true);
    // A mouse click presses the button the way a user would, rather than calling click().
    QTest::mouseClick(c.addButton, Qt::LeftButton);

    ASSERT_TRUE(f.messages->shown.empty()) << lastMessage(f).toStdString();
    ASSERT_EQ(d->listModel()->destinationCount(), 1);
    const addressbook::Person* added = d->listModel()->destinationAt(1);
    // Combo choices are stored as codes such as "g4" and "sip", not as the labels shown, and
    // fields are read by their numeric index.
    EXPECT_EQ(added->get(0), L"Hanako");
    EXPECT_EQ(added->get(1), L"\u306F\u306A\u3053");
    EXPECT_EQ(added->get(5), L"\u69D8");
    EXPECT_EQ(added->get(101), L"g4");
    EXPECT_EQ(added->get(201), L"on");
    EXPECT_EQ(added->get(300), L"192.168.0.1");
    EXPECT_EQ(added->get(301), L"sip");
    EXPECT_EQ(added->get(401), L"off");
    EXPECT_TRUE(d->book()->isModified());
    // After a successful add the dialog returns to the new-entry row with every field back at its
    // default.
    EXPECT_TRUE(d->newEntrySelected());
    EXPECT_TRUE(c.nameEdit->text().isEmpty());
    EXPECT_EQ(c.honorificCombo->currentText().toStdWString(), f.text(L"phone_keisyou_none"));
    EXPECT_FALSE(c.noSmtpCheck->isChecked());

    // Shown again, the stored codes come back as their labels.
    select(*d, 1);
    // Selecting the stored destination maps each code back to its label.
    EXPECT_EQ(c.lineTypeCombo->currentText().toStdWString(), f.text(L"phone_line_g4"));
    EXPECT_EQ(c.protocolCombo->currentText().toStdWString(), f.text(L"phone_protocol_sip"));
    EXPECT_EQ(c.honorificCombo->currentText().toStdWString(), f.text(L"phone_keisyou_sama"));
    EXPECT_TRUE(c.noSmtpCheck->isChecked());
}

// With 2000 destinations the add is refused by the count limit, even though every field is empty.
TEST(MainDialogEdit, The2001stDestinationIsRefusedBeforeAnyFieldIsRead) {
    EditorFixture f(false);
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    // Entries go straight into the book and bypass the dialog, so the list model does not see them
    // yet.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(uitest::addEntry(*d->book(), {.name = L"N" + std::to_wstring(i)}));
    }
    // Rebuilds the model from the book so the count limit sees all 2000 entries.
    d->rebuildList();
    d->controls().addButton->click();  // empty fields: the limit speaks first
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_TRUE(lastMessage(f).contains(QStringLiteral("2000")));
    // The count is substituted into the message, so no raw %d placeholder may remain.
    EXPECT_FALSE(lastMessage(f).contains(QStringLiteral("%d")));
    EXPECT_EQ(d->listModel()->destinationCount(), 2000);
}

TEST(MainDialogEdit, UpdateCommitsTheSelectedDestinationOrLeavesItAsItWas) {
    EditorFixture f(false);
    auto d = f.openOn({{.name = L"Taro", .company = L"ACME"}});
    ASSERT_TRUE(d);
    const ui::MainControls& c = d->controls();

    // On opening, the new-entry row is selected, so update has nothing to commit and stays silent.
    d->updateDestination();  // new-entry row: nothing happens, nothing is shown
    EXPECT_TRUE(f.messages->shown.empty());

    select(*d, 1);
    c.faxEdit->setText(QStringLiteral("abc"));
    c.updateButton->click();
    EXPECT_EQ(lastMessage(f).toStdWString(), f.text(L"warning_illegal_fax"));
    // A refused update leaves the stored fax at its earlier value and the book unmodified.
    EXPECT_EQ(d->listModel()->destinationAt(1)->get(100), L"0123");
    EXPECT_FALSE(d->book()->isModified());

    c.faxEdit->setText(QStringLiteral("0456"));
    c.companyEdit->setText(QStringLiteral("Widgets"));
    c.updateButton->click();
    // The single message is still the earlier warning, so a successful update shows nothing.
    EXPECT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(d->listModel()->destinationAt(1)->get(100), L"0456");
    // Column 1 of the list shows the company and follows the update at once.
    EXPECT_EQ(d->listModel()->index(1, 1).data().toString(), QStringLiteral("Widgets"));
    EXPECT_TRUE(d->book()->isModified());
}

TEST(MainDialogEdit, DeleteAsksWithTheNameAndRemovesOnlyOnYes) {
    EditorFixture f(false);
    auto d = f.openOn({{.name = L"Taro"}, {.name = L"Jiro"}});
    ASSERT_TRUE(d);

    // Delete does nothing on the new-entry row.
    d->deleteDestination();  // new-entry row selected
    EXPECT_TRUE(f.messages->shown.empty());

    // Jiro sorts before Taro, so Taro is in row 2.
    select(*d, 2);  // Taro
    // answers queues the reply the message stub gives to the next question; No must leave both
    // destinations in place.
    f.messages->answers = {ui::IdNo};
    d->controls().deleteButton->click();
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_TRUE(lastMessage(f).contains(QStringLiteral("Taro")));
    EXPECT_EQ(f.messages->shown[0].style, ui::MessageStyle::YesNo);
    EXPECT_EQ(d->listModel()->destinationCount(), 2);

    f.messages->answers = {ui::IdYes};
    d->controls().deleteButton->click();
    EXPECT_EQ(d->listModel()->destinationCount(), 1);
    EXPECT_EQ(d->listModel()->index(1, 0).data().toString(), QStringLiteral("Jiro"));
    // After a delete, the selection returns to the new-entry row with empty fields.
    EXPECT_TRUE(d->newEntrySelected());
    EXPECT_EQ(d->selectedDestination(), nullptr);
    EXPECT_TRUE(d->controls().nameEdit->text().isEmpty());
    EXPECT_TRUE(d->book()->isModified());
}

TEST(MainDialogEdit, UseDeviceSwitchesBetweenTheDeviceAndTheAddresses) {
    EditorFixture f(false);
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    const ui::MainControls& c = d->controls();
    EXPECT_FALSE(c.deviceEdit->isEnabled());
    EXPECT_TRUE(c.faxEdit->isEnabled());
    // The click lands at the left edge at half height, on the check box indicator, so the real
    // toggle path runs.
    QTest::mouseClick(c.useDeviceCheck, Qt::LeftButton, {}, QPoint(4, c.useDeviceCheck->height() / 2));
    ASSERT_TRUE(c.useDeviceCheck->isChecked());
    EXPECT_TRUE(c.deviceEdit->isEnabled());
    EXPECT_TRUE(c.deviceLabel->isEnabled());
    // Every address widget and the fax label are disabled while the device is used.
    for (QWidget* w : std::initializer_list<QWidget*>{c.faxEdit, c.lineTypeCombo, c.mailEdit, c.noSmtpCheck, c.ipFaxEdit,
                                                      c.protocolCombo, c.faxLabel}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    // A destination that uses its device number is complete without any address.
    QTest::keyClicks(c.nameEdit, QStringLiteral("Printer room"));
    QTest::keyClicks(c.deviceEdit, QStringLiteral("1234567"));
    // The device field keeps only its first 5 characters.
    EXPECT_EQ(c.deviceEdit->text(), QStringLiteral("12345"));
    c.addButton->click();
    EXPECT_TRUE(f.messages->shown.empty()) << lastMessage(f).toStdString();
    ASSERT_EQ(d->listModel()->destinationCount(), 1);
    // The device number is stored in field 400.
    EXPECT_EQ(d->listModel()->destinationAt(1)->get(400), L"12345");
}

TEST(MainDialogEdit, EveryEditFieldIsLimitedLive) {
    EditorFixture f(true);  // CP932: a double-byte character counts 2
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    const ui::MainControls& c = d->controls();
    for (QLineEdit* edit : {c.nameEdit, c.namePhoneticEdit, c.companyEdit, c.companyPhoneticEdit, c.departmentEdit,
                            c.bookNameEdit}) {
        edit->clear();
        // The limit is in bytes: 40 double-byte characters are cut to 32, which is 64 bytes at 2
        // each.
        edit->insert(QString(40, QChar(0x3042)));
        EXPECT_EQ(edit->text(), QString(32, QChar(0x3042))) << edit->objectName().toStdString();
    }
    for (QLineEdit* edit : {c.faxEdit, c.mailEdit, c.ipFaxEdit}) {
        // 200 ASCII digits followed by a non-ASCII character are cut at 128, and the extra
        // character is dropped with the rest.
        edit->insert(QString(200, QLatin1Char('1')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
        EXPECT_EQ(edit->text(), QString(128, QLatin1Char('1'))) << edit->objectName().toStdString();
    }
}

TEST(MainDialogEdit, TheBookNameFollowsItsFieldAndAnEmptyNameIsAnError) {
    EditorFixture f(false);
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    QLineEdit* edit = d->controls().bookNameEdit;
    // Selecting everything first makes the typed text replace the current name.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Clients"));
    // The book name follows each keystroke, and the first change marks the book modified.
    EXPECT_EQ(d->book()->name(), L"Clients");
    EXPECT_EQ(d->nameError(), 0);
    EXPECT_TRUE(d->book()->isModified());
    // An empty field sets the name error, and the book keeps its last valid name.
    uitest::typeOver(edit, {});
    EXPECT_NE(d->nameError(), 0);
    EXPECT_EQ(d->book()->name(), L"Clients");
    QTest::keyClicks(edit, QStringLiteral("X"));
    // Any non-empty text clears the error and is stored at once.
    EXPECT_EQ(d->nameError(), 0);
    EXPECT_EQ(d->book()->name(), L"X");
}

TEST(MainDialogEdit, OkAndCancelClose) {
    EditorFixture f(false);
    for (auto [button, result] : {std::pair{QDialogButtonBox::Ok, int(QDialog::Accepted)},
                                  std::pair{QDialogButtonBox::Cancel, int(QDialog::Rejected)}}) {
        // exec closes the dialog, so each button gets its own new dialog.
        auto d = f.dialog(f.writeBook(QStringLiteral("b.zab"), {}));
        // A zero-delay timer fires only once exec has started its event loop; a direct click
        // before exec would not end that loop.
        QTimer::singleShot(0, d->controls().buttonBox->button(button), &QPushButton::click);
        EXPECT_EQ(d->exec(), result);
    }
}

}  // namespace

namespace {

TEST(MainDialogEdit, ReturnInAFieldKeepsTheWindowOpenAndOnAButtonPressesIt) {
    EditorFixture f(false);
    auto d = f.openOn({});
    ASSERT_TRUE(d);
    const ui::MainControls& c = d->controls();
    // No button is the default, so Return pressed in an edit field cannot accept or close the
    // dialog.
    for (QAbstractButton* button : c.buttonBox->buttons()) {
        EXPECT_FALSE(qobject_cast<QPushButton*>(button)->isDefault()) << button->text().toStdString();
    }
    QTest::keyClicks(c.nameEdit, QStringLiteral("Taro"));
    QTest::keyClick(c.nameEdit, Qt::Key_Return);
    // Return in the name field neither closes the dialog nor adds the destination.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->listModel()->destinationCount(), 0);
    c.faxEdit->setText(QStringLiteral("0123"));
    c.addButton->setFocus();
    // Return on the focused add button presses it and adds the destination, and the dialog stays
    // open.
    QTest::keyClick(c.addButton, Qt::Key_Return);
    EXPECT_EQ(d->listModel()->destinationCount(), 1);
    EXPECT_TRUE(d->isVisible());
}

}  // namespace
