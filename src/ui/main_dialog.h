#pragma once
// The editor's main window. For now a minimal modal dialog built from layout 102 of the registered
// resource set and titled from the catalogue; the destination list and editing come later.
#include <QDialog>
#include <string>

class Lang;
class QPushButton;
class QWindow;

class CAddressBookEditorDlg : public QDialog {
    Q_OBJECT

public:
    // wording may be null (every text is then empty); parent is the fax driver's window or null.
    CAddressBookEditorDlg(bool westernLayout, Lang* wording, bool driverLaunched,
                          const std::wstring& target, QWindow* parent);

    // Without its layout the dialog cannot be shown: returns -1 at once.
    int exec() override;

    bool hasLayout() const { return hasLayout_; }
    bool westernLayout() const { return westernLayout_; }
    bool driverLaunched() const { return driverLaunched_; }
    const std::wstring& target() const { return target_; }

private:
    bool loadLayout();
    void setButtonText(QPushButton* button, const std::wstring& key);

    bool westernLayout_;
    Lang* wording_;
    bool driverLaunched_;
    std::wstring target_;
    bool hasLayout_ = false;
};
