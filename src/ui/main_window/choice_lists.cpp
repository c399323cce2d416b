/*
 * Builds code and label lists for the destination combo boxes, with labels taken from the
 * catalogue (all empty without one). The lookups scan a list linearly in either direction.
 */
#include "ui/main_window/choice_lists.h"

#include "lang/lang.h"

namespace ui {
namespace {

std::wstring lookUp(const Lang* lang, const wchar_t* key) { return lang ? lang->text(key) : std::wstring(); }

}  // namespace

ChoiceList honorificChoices(const Lang* lang, bool westernLayout) {
    if (westernLayout) return {};
    return {
        {L"", lookUp(lang, L"phone_keisyou_none")},
        {L"\u69D8", lookUp(lang, L"phone_keisyou_sama")},
        {L"\u6BBF", lookUp(lang, L"phone_keisyou_dono")},
        {L"\u5FA1\u4E2D", lookUp(lang, L"phone_keisyou_onchu")},
    };
}

// With international lines the list is g3, g3_2, g3_3, g3out, g3in. The domestic set adds g4 after
// g3_3 and ig3 at the end.
ChoiceList lineTypeChoices(const Lang* lang, bool internationalLines) {
    ChoiceList list = {
        {L"g3", lookUp(lang, L"phone_line_g3_1")},
        {L"g3_2", lookUp(lang, L"phone_line_g3_2")},
        {L"g3_3", lookUp(lang, L"phone_line_g3_3")},
    };
    if (!internationalLines) list.push_back({L"g4", lookUp(lang, L"phone_line_g4")});
    list.push_back({L"g3out", lookUp(lang, L"phone_line_g3_out")});
    list.push_back({L"g3in", lookUp(lang, L"phone_line_g3_in")});
    if (!internationalLines) list.push_back({L"ig3", lookUp(lang, L"phone_line_ig3")});
    return list;
}

ChoiceList protocolChoices(const Lang* lang) {
    return {
        {L"h323", lookUp(lang, L"phone_protocol_h323")},
        {L"sip", lookUp(lang, L"phone_protocol_sip")},
    };
}

// The first match wins, so duplicate codes resolve to the earlier label.
std::wstring labelForCode(const ChoiceList& list, const std::wstring& code, const std::wstring& fallbackLabel) {
    for (const Choice& choice : list) {
        if (choice.code == code) return choice.label;
    }
    return fallbackLabel;
}

// When labels repeat, for example all empty without a catalogue, the first choice's code is
// returned: g3 for line types, h323 for protocols.
std::wstring codeForLabel(const ChoiceList& list, const std::wstring& label) {
    for (const Choice& choice : list) {
        if (choice.label == label) return choice.code;
    }
    return {};
}

}  // namespace ui
