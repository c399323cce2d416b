/*
 * Binds the main window's controls by object name and copies the destination fields between them
 * and a DestinationFields value. bind must run before readFields or writeFields. Some controls
 * stay null: the Japanese-only ones in the western layout, and optional ones a layout lacks. These
 * read as empty or unchecked and are skipped on writing, so both methods work with either layout.
 */
#include "ui/main_window/main_controls.h"

#include "ui/services/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace ui {
namespace {

// Binds one control that every layout needs. A missing control clears complete, but the search
// goes on, so all the remaining controls are still bound.
template <class T>
void find(QWidget* root, T*& control, const char* name, bool& complete) {
    control = root->findChild<T*>(QLatin1String(name));
    if (!control) complete = false;
}

// Japanese-only controls: bound only in the Japanese layout, hidden when a western layout has
// them anyway.
template <class T>
void findJapanese(QWidget* root, T*& control, const char* name, bool westernLayout) {
    T* found = root->findChild<T*>(QLatin1String(name));
    // These lookups never clear complete, since either layout may lack them. Hiding a copy the
    // western layout happens to contain keeps it from being shown while nothing reads or fills it.
    if (westernLayout) {
        if (found) found->hide();
        control = nullptr;
    } else {
        control = found;
    }
}

// Null controls read as empty, which covers the Japanese fields left unbound in the western
// layout.
std::wstring text(const QLineEdit* edit) { return edit ? toWString(edit->text()) : std::wstring(); }
std::wstring text(const QComboBox* combo) { return combo ? toWString(combo->currentText()) : std::wstring(); }

void setText(QLineEdit* edit, const std::wstring& value) {
    if (!edit) return;
    const QString shown = toQString(value);
    // Setting only a changed text leaves the cursor and the edit's undo history as they are, since
    // QLineEdit::setText resets both.
    if (edit->text() != shown) edit->setText(shown);
}

void setLabel(QComboBox* combo, const std::wstring& label) {
    // findText gives -1 for a label that is not in the list, and setting index -1 clears the
    // selection.
    if (combo) combo->setCurrentIndex(combo->findText(toQString(label), Qt::MatchExactly));
}

}  // namespace

bool MainControls::bind(QWidget* root, bool westernLayout) {
    bool complete = true;
    find(root, fileLabel, "fileLabel", complete);
    find(root, fileCombo, "fileCombo", complete);
    find(root, browseButton, "browseButton", complete);
    find(root, bookNameLabel, "bookNameLabel", complete);
    find(root, bookNameEdit, "bookNameEdit", complete);
    find(root, destinationList, "destinationList", complete);
    // The optional controls are looked up without touching complete, so a layout without them
    // still binds successfully.
    filterEdit = root->findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    filterCount = root->findChild<QLabel*>(QStringLiteral("filterCount"));
    undoButton = root->findChild<QPushButton*>(QStringLiteral("undoButton"));
    redoButton = root->findChild<QPushButton*>(QStringLiteral("redoButton"));
    saveAsButton = root->findChild<QPushButton*>(QStringLiteral("saveAsButton"));
    reloadButton = root->findChild<QPushButton*>(QStringLiteral("reloadButton"));
    find(root, addButton, "addButton", complete);
    find(root, updateButton, "updateButton", complete);
    find(root, deleteButton, "deleteButton", complete);
    find(root, editGroupsButton, "editGroupsButton", complete);
    find(root, importButton, "importButton", complete);
    find(root, exportButton, "exportButton", complete);
    find(root, destinationGroup, "destinationGroup", complete);
    find(root, nameLabel, "nameLabel", complete);
    find(root, nameEdit, "nameEdit", complete);
    findJapanese(root, namePhoneticLabel, "namePhoneticLabel", westernLayout);
    findJapanese(root, namePhoneticEdit, "namePhoneticEdit", westernLayout);
    findJapanese(root, honorificLabel, "honorificLabel", westernLayout);
    findJapanese(root, honorificCombo, "honorificCombo", westernLayout);
    find(root, companyLabel, "companyLabel", complete);
    find(root, companyEdit, "companyEdit", complete);
    findJapanese(root, companyPhoneticLabel, "companyPhoneticLabel", westernLayout);
    findJapanese(root, companyPhoneticEdit, "companyPhoneticEdit", westernLayout);
    find(root, departmentLabel, "departmentLabel", complete);
    find(root, departmentEdit, "departmentEdit", complete);
    find(root, faxLabel, "faxLabel", complete);
    find(root, faxEdit, "faxEdit", complete);
    find(root, lineTypeLabel, "lineTypeLabel", complete);
    find(root, lineTypeCombo, "lineTypeCombo", complete);
    find(root, mailLabel, "mailLabel", complete);
    find(root, mailEdit, "mailEdit", complete);
    find(root, noSmtpCheck, "noSmtpCheck", complete);
    find(root, ipFaxLabel, "ipFaxLabel", complete);
    find(root, ipFaxEdit, "ipFaxEdit", complete);
    find(root, protocolLabel, "protocolLabel", complete);
    find(root, protocolCombo, "protocolCombo", complete);
    find(root, useDeviceCheck, "useDeviceCheck", complete);
    find(root, deviceLabel, "deviceLabel", complete);
    find(root, deviceEdit, "deviceEdit", complete);
    find(root, aboutButton, "aboutButton", complete);
    find(root, buttonBox, "buttonBox", complete);
    // False if any required lookup failed; the controls that were found stay bound anyway.
    return complete;
}

DestinationFields MainControls::readFields() const {
    DestinationFields f;
    f.name = text(nameEdit);
    f.namePhonetic = text(namePhoneticEdit);
    f.company = text(companyEdit);
    f.companyPhonetic = text(companyPhoneticEdit);
    f.department = text(departmentEdit);
    f.honorific = text(honorificCombo);
    f.fax = text(faxEdit);
    f.lineType = text(lineTypeCombo);
    f.mail = text(mailEdit);
    // An unbound check box reads as unchecked.
    f.noSmtp = noSmtpCheck && noSmtpCheck->isChecked();
    f.ipFax = text(ipFaxEdit);
    f.protocol = text(protocolCombo);
    f.useDevice = useDeviceCheck && useDeviceCheck->isChecked();
    f.device = text(deviceEdit);
    return f;
}

void MainControls::writeFields(const DestinationFields& f) const {
    setText(nameEdit, f.name);
    setText(namePhoneticEdit, f.namePhonetic);
    setText(companyEdit, f.company);
    setText(companyPhoneticEdit, f.companyPhonetic);
    setText(departmentEdit, f.department);
    setLabel(honorificCombo, f.honorific);
    setText(faxEdit, f.fax);
    setLabel(lineTypeCombo, f.lineType);
    setText(mailEdit, f.mail);
    // Check boxes are set only when they are bound; an unbound one drops its flag.
    if (noSmtpCheck) noSmtpCheck->setChecked(f.noSmtp);
    setText(ipFaxEdit, f.ipFax);
    setLabel(protocolCombo, f.protocol);
    if (useDeviceCheck) useDeviceCheck->setChecked(f.useDevice);
    setText(deviceEdit, f.device);
}

}  // namespace ui
