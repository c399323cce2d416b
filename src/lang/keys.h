#pragma once
// Every catalogue key the program looks up. The shipped language files hold exactly these keys.
#include <array>
#include <string_view>

namespace lang {

inline constexpr auto kWordingKeys = std::to_array<std::wstring_view>({
    L"about", L"about_version", L"addressbook_file_path", L"addressbook_folder_name",
    L"addressbook_name", L"btn_address_add", L"btn_address_delete", L"btn_address_update",
    L"btn_edit_group", L"btn_export", L"btn_group_add", L"btn_group_change", L"btn_group_delete",
    L"btn_group_member_add", L"btn_group_member_delete", L"btn_import", L"btn_import_error_details",
    L"cancel", L"column_address", L"column_company", L"column_department_name", L"column_device",
    L"column_fax", L"column_ipfax", L"column_mail", L"column_name", L"default_address_name",
    L"destination_information", L"dialog_about", L"dialog_addressbook", L"dialog_change_group",
    L"dialog_error", L"dialog_error_report", L"dialog_group_info", L"dialog_improt_error",
    L"dialog_new_group", L"dialog_person_info", L"dialog_warning", L"error_report", L"file_mask",
    L"file_mask_legacy", L"file_mask_tamsin", L"file_mask_vek", L"file_mask_wrenlet", L"group",
    L"group_address_list", L"group_address_type", L"group_address_type_fax",
    L"group_address_type_ipfax", L"group_address_type_mail", L"group_info_list", L"group_info_name",
    L"group_info_name_furigana", L"group_ken", L"group_list", L"group_machineaddress",
    L"group_member_list", L"group_name", L"group_name_furigana", L"group_status", L"group_total",
    L"help", L"import_error", L"info_item", L"info_settings", L"new_browse", L"new_item",
    L"no_data", L"no_group", L"no_member", L"ok", L"person_info_company",
    L"person_info_company_furigana", L"person_info_department_name", L"person_info_device",
    L"person_info_fax", L"person_info_ipfax", L"person_info_list", L"person_info_mail",
    L"person_info_name", L"person_info_name_furigana", L"phone_company", L"phone_company_furigana",
    L"phone_department_name", L"phone_device", L"phone_fax", L"phone_ipfax", L"phone_keisyou",
    L"phone_keisyou_dono", L"phone_keisyou_none", L"phone_keisyou_onchu", L"phone_keisyou_sama",
    L"phone_line", L"phone_line_g3_1", L"phone_line_g3_2", L"phone_line_g3_3", L"phone_line_g3_in",
    L"phone_line_g3_out", L"phone_line_g4", L"phone_line_ig3", L"phone_mail", L"phone_name",
    L"phone_name_furigana", L"phone_nouse_smtp", L"phone_protocol", L"phone_protocol_h323",
    L"phone_protocol_sip", L"phone_use_device", L"tamsin_key_address", L"tamsin_key_deptcode",
    L"tamsin_key_group", L"tamsin_key_shortno", L"tamsin_key_tenkey", L"tamsin_verson",
    L"tamsin_verson1", L"tamsin_verson10", L"warning_already_set_member",
    L"warning_cancel_addressbook", L"warning_delete_group", L"warning_delete_phone",
    L"warning_export_commas", L"warning_export_file_cannot_save", L"warning_file_cannot_create",
    L"warning_file_cannot_save", L"warning_illegal_address", L"warning_illegal_department_name",
    L"warning_illegal_device", L"warning_illegal_fax", L"warning_illegal_file",
    L"warning_illegal_groupname_furigana", L"warning_illegal_ipfax", L"warning_illegal_mail",
    L"warning_import_cannot_open", L"warning_import_filesize", L"warning_import_iillegal_fax",
    L"warning_import_iillegal_line", L"warning_import_illegal_company",
    L"warning_import_illegal_company_furigana", L"warning_import_illegal_department_name",
    L"warning_import_illegal_device", L"warning_import_illegal_file",
    L"warning_import_illegal_groupname", L"warning_import_illegal_groupname_furigana",
    L"warning_import_illegal_ipfax", L"warning_import_illegal_keisho",
    L"warning_import_illegal_mail", L"warning_import_illegal_name",
    L"warning_import_illegal_name_furigana", L"warning_import_illegal_protocol",
    L"warning_import_illegal_smtp", L"warning_import_illegal_use_device",
    L"warning_import_max_group", L"warning_import_max_phone", L"warning_import_no_must_item",
    L"warning_max_group", L"warning_max_phone", L"warning_no_addressbookname",
    L"warning_no_company", L"warning_no_company_furigana", L"warning_no_group_info",
    L"warning_no_groupname", L"warning_no_name", L"warning_no_name_furigana",
    L"warning_no_phone_info", L"warning_opne_file", L"warning_quit_addressbook",
    L"warning_same_groupname",
    // Opening and saving shared books.
    L"warning_codepage_unknown", L"warning_file_changed_elsewhere", L"warning_save_drops_unreadable",
    L"warning_unreadable_entries",
    // Finding destinations and the window title.
    L"find_address_placeholder", L"find_count", L"find_destination_placeholder",
    // The help window.
    L"help_back", L"help_contents", L"help_forward", L"help_index", L"help_missing", L"help_search",
    L"help_window",
    // vCard files.
    L"file_mask_vcard",
    // Mail-client CSV files and adding to an open book.
    L"file_mask_mailcsv", L"import_add_to_open_book", L"mailcsv_dialog_hint", L"mailcsv_dialog_title",
    L"mailcsv_field_business_fax", L"mailcsv_field_company", L"mailcsv_field_company_reading",
    L"mailcsv_field_department", L"mailcsv_field_first_name", L"mailcsv_field_first_name_reading",
    L"mailcsv_field_groups", L"mailcsv_field_home_fax", L"mailcsv_field_ignore", L"mailcsv_field_last_name",
    L"mailcsv_field_last_name_reading", L"mailcsv_field_mail", L"mailcsv_field_middle_name",
    L"mailcsv_field_name", L"mailcsv_field_name_reading", L"mailcsv_field_other_fax",
    L"mailcsv_field_phone_type", L"mailcsv_field_phone_value", L"warning_import_duplicate",
    L"warning_import_duplicate_group",
    // Notices of what an import changed or left out of an entry.
    L"warning_import_fax_extension", L"warning_import_long_line",
    // An import that ran out of memory.
    L"warning_import_out_of_memory",
    // Undo, Save As and Reload in the main window.
    L"btn_undo", L"btn_redo", L"btn_save_as", L"btn_reload", L"warning_reload_discards",
    L"undo_add_destination", L"undo_update_destination", L"undo_delete_destination", L"undo_group_change",
    L"undo_import", L"undo_book_name",
    // Waiting for another program's lock on the book, and a save it interrupted.
    L"lock_waiting", L"lock_waiting_title", L"warning_save_rolled_back",
});

// Texts used as a format with one text argument (a path or a name): exactly one "%s".
inline constexpr std::array<std::wstring_view, 9> kKeysFormattedWithText = {
    L"warning_delete_phone", L"warning_opne_file", L"warning_import_filesize",
    L"warning_import_illegal_file", L"warning_import_cannot_open", L"warning_export_file_cannot_save",
    L"warning_delete_group", L"warning_codepage_unknown", L"warning_import_out_of_memory",
};

// Texts used as a format with the limit 2000: exactly one "%d".
inline constexpr std::array<std::wstring_view, 4> kKeysFormattedWithLimit = {
    L"warning_max_phone", L"warning_max_group", L"warning_import_max_phone", L"warning_import_max_group",
};

// Texts used as a format with a count of destinations and then one of groups: exactly two "%d".
inline constexpr std::array<std::wstring_view, 2> kKeysFormattedWithCounts = {
    L"warning_unreadable_entries", L"warning_save_drops_unreadable",
};

}  // namespace lang
