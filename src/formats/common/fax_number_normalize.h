#pragma once
// Contacts from mail clients and phones write fax numbers for people ("+49 (30) 1234-56 ext. 7",
// "tel:+81-3-1234-5678"); the fax grammar wants digits the line can dial. vCard and mail-client
// CSV imports share this one rule.
#include <string>
#include <string_view>

struct FaxNumberStyle {
    // Country calling code of the catalogue's language: "+<code>" becomes the national form "0...".
    std::wstring ownCountryCode;
    // Dialled in place of the "+" of any other country.
    std::wstring internationalPrefix;
};

// Japanese mode: 81 and 010; otherwise no own country code and 00.
FaxNumberStyle defaultFaxNumberStyle(bool japaneseMode);

// Drops a "tel:" scheme, URI parameters and extensions (";ext=", "ext", "x", "#"), and the
// separators people type (spaces, dots, brackets, slashes; a hyphen is kept, the grammar allows
// it); then rewrites a leading "+" by the style. Anything else is left for the field check.
// When extensionDropped is given, it tells whether an extension with digits was left out (a URI
// parameter other than ";ext=" is not one), so that the import can say so.
std::wstring normalizeFaxNumber(std::wstring_view text, const FaxNumberStyle& style, bool* extensionDropped = nullptr);
