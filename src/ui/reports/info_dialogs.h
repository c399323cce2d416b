#pragma once
// CPersonInfoDlg and CGroupInfoDlg.
// Read-only views of one destination (double-click in a destination list) and of one group.
#include "ui/reports/info_list_dialog.h"

class Lang;

namespace addressbook {
class Group;
class Person;
}  // namespace addressbook

class CPersonInfoDlg : public ui::InfoListDialog {
    Q_OBJECT
public:
    // Without a destination the dialog ends at once with Rejected when run.
    CPersonInfoDlg(bool westernLayout, const addressbook::Person* person, const Lang* lang, QWidget* parent = nullptr);
};

class CGroupInfoDlg : public ui::InfoListDialog {
    Q_OBJECT
public:
    // Without a group the dialog ends at once with Rejected when run.
    CGroupInfoDlg(bool westernLayout, const addressbook::Group* group, const Lang* lang, QWidget* parent = nullptr);
};
