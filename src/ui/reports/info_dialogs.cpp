/*
 * Fills the person and group info dialogs from fixed tables, one row per table entry in table
 * order: the row shows the catalogue text of its label key and the object's value for its field
 * key. Rows marked japaneseOnly are skipped in the western layout.
 */
#include "ui/reports/info_dialogs.h"

#include "addressbook/group.h"
#include "addressbook/person.h"

#include <cstdint>

namespace {

// key is what the row passes to the object's get; labelKey names the catalogue text of the row.
struct InfoRow {
    const wchar_t* labelKey;
    std::uint16_t key;
    bool japaneseOnly;
};

constexpr InfoRow kPersonRows[] = {
    {L"person_info_name", 0, false},
    {L"person_info_name_furigana", 1, true},
    {L"person_info_company", 2, false},
    {L"person_info_company_furigana", 3, true},
    {L"person_info_department_name", 4, false},
    {L"person_info_fax", 100, false},
    {L"person_info_mail", 200, false},
    {L"person_info_ipfax", 300, false},
    {L"person_info_device", 400, false},
};

constexpr InfoRow kGroupRows[] = {
    {L"group_info_name", 1000, false},
    {L"group_info_name_furigana", 1001, true},
};

}  // namespace

CPersonInfoDlg::CPersonInfoDlg(bool westernLayout, const addressbook::Person* person, const Lang* lang,
                               QWidget* parent)
    : InfoListDialog(132, lang, L"dialog_person_info", L"person_info_list", parent) {
    // A null person or a missing list leaves the dialog not ready, so exec returns Rejected
    // without showing.
    if (!person || !list()) return;
    try {
        for (const InfoRow& row : kPersonRows) {
            if (row.japaneseOnly && westernLayout) continue;
            addRow(text(row.labelKey), person->get(row.key));
        }
        setReady(true);
    } catch (...) {
        // An exception from get or addRow leaves it not ready rather than showing a partial list.
        setReady(false);
    }
}

CGroupInfoDlg::CGroupInfoDlg(bool westernLayout, const addressbook::Group* group, const Lang* lang, QWidget* parent)
    : InfoListDialog(133, lang, L"dialog_group_info", L"group_info_list", parent) {
    // The same rules as for a person: no group or no list, and the dialog is never shown.
    if (!group || !list()) return;
    try {
        for (const InfoRow& row : kGroupRows) {
            if (row.japaneseOnly && westernLayout) continue;
            addRow(text(row.labelKey), group->get(row.key));
        }
        setReady(true);
    } catch (...) {
        setReady(false);
    }
}
