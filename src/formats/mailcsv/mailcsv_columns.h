#pragma once
// What each column of a mail client's or spreadsheet's CSV export holds, recognised from its
// header name. The names live in one table (mail_csv_columns.cpp), so a further exporter is a few
// lines of data.
#include <optional>
#include <string>
#include <string_view>

// What a column contributes to a destination.
enum class MailField : int {
    Ignore = 0,
    Name,             // the whole name as shown (display name)
    FirstName,
    MiddleName,
    LastName,
    NameReading,      // the whole phonetic name
    FirstNameReading,
    LastNameReading,
    Company,
    CompanyReading,
    Department,
    BusinessFax,
    HomeFax,
    OtherFax,
    Mail,
    Groups,
    PhoneType,        // a phone's type or label, paired with the PhoneValue of the same number
    PhoneValue,
};
inline constexpr int kMailFieldCount = static_cast<int>(MailField::PhoneValue) + 1;

struct MailColumn {
    MailField field = MailField::Ignore;
    // The number in a "Phone 2 - Value" header; pairs a phone's type with its value.
    int slot = 0;
    bool operator==(const MailColumn&) const = default;
};

// The column a header names, without regard to case, spaces, hyphens and full-width forms;
// Ignore when the name is not known.
MailColumn recogniseColumn(std::wstring_view header);

// The header as it is compared: lower case, ASCII for full-width forms, without spaces, hyphens
// and underscores.
std::wstring foldedHeader(std::wstring_view header);

// The field a command-line key stands for: "0".."4", "100", "200", "group", "ignore".
std::optional<MailField> fieldOfMapKey(std::string_view key);

// The fields a user can choose for a column, in the order they are offered, and their catalogue
// keys.
inline constexpr MailField kChoosableFields[] = {
    MailField::Ignore,      MailField::Name,         MailField::FirstName,        MailField::MiddleName,
    MailField::LastName,    MailField::NameReading,  MailField::FirstNameReading, MailField::LastNameReading,
    MailField::Company,     MailField::CompanyReading, MailField::Department,     MailField::BusinessFax,
    MailField::HomeFax,     MailField::OtherFax,     MailField::Mail,             MailField::Groups,
    MailField::PhoneType,   MailField::PhoneValue,
};
const wchar_t* mailFieldKey(MailField field);
