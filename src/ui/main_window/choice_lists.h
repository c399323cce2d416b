#pragma once
// The combo boxes show labels and the book stores codes; these lists translate between them.
#include <string>
#include <vector>

class Lang;

namespace ui {

struct Choice {
    std::wstring code;   // stored in the book
    std::wstring label;  // shown, looked up in the catalogue when the list is built
};
using ChoiceList = std::vector<Choice>;

// Empty in the western layout, which has no honorific.
ChoiceList honorificChoices(const Lang* lang, bool westernLayout);
// Five line types with the international set, seven with the domestic one.
ChoiceList lineTypeChoices(const Lang* lang, bool internationalLines);
ChoiceList protocolChoices(const Lang* lang);

// The label of the first choice with this code, else fallbackLabel.
std::wstring labelForCode(const ChoiceList& list, const std::wstring& code, const std::wstring& fallbackLabel);
// The code of the first choice with this label, else the empty text.
std::wstring codeForLabel(const ChoiceList& list, const std::wstring& label);

}  // namespace ui
