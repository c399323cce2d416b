#pragma once
// The controls of the main window, found by name in its layout, and the exchange of the
// destination fields between them and the values the dialog holds.
#include <QString>

#include "ui/main_window/destination_form.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace ui {

struct MainControls {
    QLabel* fileLabel = nullptr;
    QComboBox* fileCombo = nullptr;
    QPushButton* browseButton = nullptr;
    QLabel* bookNameLabel = nullptr;
    QLineEdit* bookNameEdit = nullptr;
    QTableView* destinationList = nullptr;
    QLineEdit* filterEdit = nullptr;         // optional: the find field above the list
    QLabel* filterCount = nullptr;           // optional: how many destinations it shows
    QPushButton* addButton = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* editGroupsButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* undoButton = nullptr;       // optional: takes back the last change of the book
    QPushButton* redoButton = nullptr;       // optional
    QPushButton* saveAsButton = nullptr;     // optional
    QPushButton* reloadButton = nullptr;     // optional: reads the book's file again
    QGroupBox* destinationGroup = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLabel* namePhoneticLabel = nullptr;     // Japanese layout only
    QLineEdit* namePhoneticEdit = nullptr;   // Japanese layout only
    QLabel* honorificLabel = nullptr;        // Japanese layout only
    QComboBox* honorificCombo = nullptr;     // Japanese layout only
    QLabel* companyLabel = nullptr;
    QLineEdit* companyEdit = nullptr;
    QLabel* companyPhoneticLabel = nullptr;  // Japanese layout only
    QLineEdit* companyPhoneticEdit = nullptr;  // Japanese layout only
    QLabel* departmentLabel = nullptr;
    QLineEdit* departmentEdit = nullptr;
    QLabel* faxLabel = nullptr;
    QLineEdit* faxEdit = nullptr;
    QLabel* lineTypeLabel = nullptr;
    QComboBox* lineTypeCombo = nullptr;
    QLabel* mailLabel = nullptr;
    QLineEdit* mailEdit = nullptr;
    QCheckBox* noSmtpCheck = nullptr;
    QLabel* ipFaxLabel = nullptr;
    QLineEdit* ipFaxEdit = nullptr;
    QLabel* protocolLabel = nullptr;
    QComboBox* protocolCombo = nullptr;
    QCheckBox* useDeviceCheck = nullptr;
    QLabel* deviceLabel = nullptr;
    QLineEdit* deviceEdit = nullptr;
    QPushButton* aboutButton = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Finds every control under root. The Japanese-only controls are left unbound (and hidden
    // when the layout has them) in the western layout. False when a control every layout has
    // is missing.
    bool bind(QWidget* root, bool westernLayout);

    // The destination fields as the controls show them.
    DestinationFields readFields() const;
    // Shows the fields; a combo box whose label is not offered shows no selection.
    void writeFields(const DestinationFields& fields) const;
};

}  // namespace ui
