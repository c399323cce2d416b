/*
 * Recognises which contact field a CSV column holds from its header text, and maps command-line
 * keys and fields to their names. Headers and the known names are both reduced by foldedHeader
 * before they are compared. The folded known names sit in one map, built on the first call to
 * recogniseColumn. A header that matches no name outright may still match once its run of digits
 * is replaced by '#', and that number becomes the column's slot.
 */
#include "formats/mailcsv/mailcsv_columns.h"

#include <cwctype>
#include <unordered_map>
#include <vector>

namespace {

// One row of the header table. Several rows may name the same field, and when two names fold to
// the same text the map keeps the first row's field, since emplace ignores a key already present.
struct KnownHeader {
    const wchar_t* name;  // "#" stands for the number of a repeated column ("E-mail 2 - Value")
    MailField field;
};

// Header names of the usual exports. Matching folds case, spaces, hyphens and full-width forms, so
// "E-mail 1 - Value", "e-mail 1 – value" and "Email1Value" are one name; list each once.
const KnownHeader kKnownHeaders[] = {
    // Generic sheets, English and Japanese.
    {L"Name", MailField::Name},
    {L"Full Name", MailField::Name},
    {L"Display Name", MailField::Name},
    {L"名前", MailField::Name},
    {L"氏名", MailField::Name},
    {L"表示名", MailField::Name},
    {L"Reading", MailField::NameReading},
    {L"Phonetic Name", MailField::NameReading},
    {L"Furigana", MailField::NameReading},
    {L"ふりがな", MailField::NameReading},
    {L"フリガナ", MailField::NameReading},
    {L"よみ", MailField::NameReading},
    {L"読み", MailField::NameReading},
    {L"Company", MailField::Company},
    {L"Organization", MailField::Company},
    {L"Organisation", MailField::Company},
    {L"会社", MailField::Company},
    {L"会社名", MailField::Company},
    {L"Department", MailField::Department},
    {L"部署", MailField::Department},
    {L"部署名", MailField::Department},
    {L"Fax", MailField::BusinessFax},
    {L"Fax Number", MailField::BusinessFax},
    {L"FAX番号", MailField::BusinessFax},
    {L"ファクス", MailField::BusinessFax},
    {L"ファックス", MailField::BusinessFax},
    {L"Email", MailField::Mail},
    {L"Mail", MailField::Mail},
    {L"Email Address", MailField::Mail},
    {L"Mail Address", MailField::Mail},
    {L"メール", MailField::Mail},
    {L"メールアドレス", MailField::Mail},
    {L"Eメール", MailField::Mail},
    {L"Group", MailField::Groups},
    {L"Groups", MailField::Groups},
    {L"グループ", MailField::Groups},
    // Outlook, English.
    {L"First Name", MailField::FirstName},
    {L"Middle Name", MailField::MiddleName},
    {L"Last Name", MailField::LastName},
    {L"Yomi First Name", MailField::FirstNameReading},
    {L"Yomi Last Name", MailField::LastNameReading},
    {L"Yomi Company Name", MailField::CompanyReading},
    {L"Business Fax", MailField::BusinessFax},
    {L"Home Fax", MailField::HomeFax},
    {L"Other Fax", MailField::OtherFax},
    {L"E-mail Address", MailField::Mail},
    {L"E-mail # Address", MailField::Mail},
    {L"Categories", MailField::Groups},
    // Outlook, Japanese, with the furigana columns.
    {L"姓", MailField::LastName},
    {L"名", MailField::FirstName},
    {L"ミドル ネーム", MailField::MiddleName},
    {L"姓 (フリガナ)", MailField::LastNameReading},
    {L"名 (フリガナ)", MailField::FirstNameReading},
    {L"姓 (ふりがな)", MailField::LastNameReading},
    {L"名 (ふりがな)", MailField::FirstNameReading},
    {L"フリガナ (姓)", MailField::LastNameReading},
    {L"フリガナ (名)", MailField::FirstNameReading},
    {L"会社名 (フリガナ)", MailField::CompanyReading},
    {L"会社名 (ふりがな)", MailField::CompanyReading},
    {L"フリガナ (会社名)", MailField::CompanyReading},
    {L"勤務先 FAX", MailField::BusinessFax},
    {L"会社 FAX", MailField::BusinessFax},
    {L"自宅 FAX", MailField::HomeFax},
    {L"その他の FAX", MailField::OtherFax},
    {L"電子メール アドレス", MailField::Mail},
    {L"電子メール # アドレス", MailField::Mail},
    {L"分類", MailField::Groups},
    // Google Contacts, older layout.
    {L"Given Name", MailField::FirstName},
    {L"Additional Name", MailField::MiddleName},
    {L"Family Name", MailField::LastName},
    {L"Yomi Name", MailField::NameReading},
    {L"Given Name Yomi", MailField::FirstNameReading},
    {L"Family Name Yomi", MailField::LastNameReading},
    {L"Group Membership", MailField::Groups},
    {L"E-mail # - Value", MailField::Mail},
    {L"Phone # - Type", MailField::PhoneType},
    {L"Phone # - Value", MailField::PhoneValue},
    {L"Organization # - Name", MailField::Company},
    {L"Organization # - Yomi", MailField::CompanyReading},
    {L"Organization # - Department", MailField::Department},
    // Google Contacts, newer layout.
    {L"Phonetic First Name", MailField::FirstNameReading},
    {L"Phonetic Last Name", MailField::LastNameReading},
    {L"Organization Name", MailField::Company},
    {L"Organization Phonetic Name", MailField::CompanyReading},
    {L"Organization Department", MailField::Department},
    {L"Labels", MailField::Groups},
    {L"Phone # - Label", MailField::PhoneType},
    // Thunderbird.
    {L"Primary Email", MailField::Mail},
    {L"Secondary Email", MailField::Mail},
};

// Moves a full-width ASCII form onto its ASCII character by subtracting the fixed offset between
// the two blocks, then lowers the case with towlower, so "ＥＭＡＩＬ" and "email" fold alike.
wchar_t foldedChar(wchar_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<wchar_t>(c - 0xFEE0);  // full-width ASCII
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Characters removed outright while folding: spaces, hyphens, underscores and a few other space,
// dash and dot forms. Because they vanish rather than becoming a space, "E-mail 1 - Value" folds
// to "email1value", the same as "Email1Value".
bool isDropped(wchar_t c) {
    return c == L' ' || c == L'\t' || c == 0x3000 || c == 0x00A0 || c == L'-' || c == L'_' || c == 0x2013 ||
           c == 0x2014 || c == 0x2212 || c == 0x30FB || c == 0xFF65;
}

// Holds the folded known names and their fields, filled once from kKnownHeaders. Folding does not
// drop '#', so a name with '#' is stored as the pattern that numbered headers are matched against.
struct Lookup {
    std::unordered_map<std::wstring, MailField> names;  // folded, numbers written as '#'
    Lookup() {
        for (const KnownHeader& known : kKnownHeaders) names.emplace(foldedHeader(known.name), known.field);
    }
};

}  // namespace

// The result may be shorter than the header. An empty header, or one made only of dropped
// characters, folds to an empty string.
std::wstring foldedHeader(std::wstring_view header) {
    std::wstring folded;
    folded.reserve(header.size());
    for (wchar_t c : header) {
        if (!isDropped(c)) folded.push_back(foldedChar(c));
    }
    return folded;
}

// An exact match on the folded header wins over the numbered pattern and returns slot 0. Otherwise
// the first run of digits becomes '#'. For example, "Phone 2 - Value" folds to "phone2value", the
// digit sits at index 5, the pattern is "phone#value", and the result is PhoneValue with slot 2. A
// header with no digits, with more than four, or with an unknown pattern gives the default Ignore
// column with slot 0.
MailColumn recogniseColumn(std::wstring_view header) {
    static const Lookup lookup;
    const std::wstring folded = foldedHeader(header);
    if (auto it = lookup.names.find(folded); it != lookup.names.end()) return {it->second, 0};
    // One run of digits may be the number of a repeated column.
    const std::size_t first = folded.find_first_of(L"0123456789");
    if (first == std::wstring::npos) return {};
    std::size_t last = first;
    while (last < folded.size() && folded[last] >= L'0' && folded[last] <= L'9') ++last;
    // Four digits at most keep std::stoi within int range. Only the first run of digits is tried,
    // so in a header with two numbers the second stays literal.
    if (last - first > 4) return {};
    std::wstring pattern = folded.substr(0, first) + L"#" + folded.substr(last);
    auto it = lookup.names.find(pattern);
    if (it == lookup.names.end()) return {};
    return {it->second, std::stoi(folded.substr(first, last - first))};
}

// Searches the fixed key list linearly with an exact comparison, so keys are case-sensitive and an
// unknown key gives no value.
std::optional<MailField> fieldOfMapKey(std::string_view key) {
    static const std::pair<std::string_view, MailField> keys[] = {
        {"0", MailField::Name},          {"1", MailField::NameReading}, {"2", MailField::Company},
        {"3", MailField::CompanyReading}, {"4", MailField::Department}, {"100", MailField::BusinessFax},
        {"200", MailField::Mail},        {"group", MailField::Groups},  {"ignore", MailField::Ignore},
    };
    for (const auto& [name, field] : keys) {
        if (name == key) return field;
    }
    return std::nullopt;
}

// Returns the catalogue key under which each field's label is found. The return after the switch
// covers a value outside the enumerators and falls back to the Ignore key.
const wchar_t* mailFieldKey(MailField field) {
    switch (field) {
    case MailField::Ignore: return L"mailcsv_field_ignore";
    case MailField::Name: return L"mailcsv_field_name";
    case MailField::FirstName: return L"mailcsv_field_first_name";
    case MailField::MiddleName: return L"mailcsv_field_middle_name";
    case MailField::LastName: return L"mailcsv_field_last_name";
    case MailField::NameReading: return L"mailcsv_field_name_reading";
    case MailField::FirstNameReading: return L"mailcsv_field_first_name_reading";
    case MailField::LastNameReading: return L"mailcsv_field_last_name_reading";
    case MailField::Company: return L"mailcsv_field_company";
    case MailField::CompanyReading: return L"mailcsv_field_company_reading";
    case MailField::Department: return L"mailcsv_field_department";
    case MailField::BusinessFax: return L"mailcsv_field_business_fax";
    case MailField::HomeFax: return L"mailcsv_field_home_fax";
    case MailField::OtherFax: return L"mailcsv_field_other_fax";
    case MailField::Mail: return L"mailcsv_field_mail";
    case MailField::Groups: return L"mailcsv_field_groups";
    case MailField::PhoneType: return L"mailcsv_field_phone_type";
    case MailField::PhoneValue: return L"mailcsv_field_phone_value";
    }
    return L"mailcsv_field_ignore";
}
