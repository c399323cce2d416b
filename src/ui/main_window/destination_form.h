#pragma once
// The block of fields that shows one destination: its values as the dialog holds them, how they
// are filled from a destination or cleared, and how they become the property set handed to the
// model, with the model's verdicts turned into the message the user sees first.
#include <string>

#include "addressbook/editable_person.h"
#include "ui/main_window/choice_lists.h"

class Lang;

namespace ui {

// One value per field; the combo boxes hold labels, the check boxes their state.
struct DestinationFields {
    std::wstring name;
    std::wstring namePhonetic;
    std::wstring company;
    std::wstring companyPhonetic;
    std::wstring department;
    std::wstring honorific;
    std::wstring fax;
    std::wstring lineType;
    std::wstring mail;
    bool noSmtp = false;
    std::wstring ipFax;
    std::wstring protocol;
    bool useDevice = false;
    std::wstring device;

    bool operator==(const DestinationFields&) const = default;
};

struct DestinationChoices {
    ChoiceList honorifics;
    ChoiceList lineTypes;
    ChoiceList protocols;
};

class DestinationForm {
public:
    DestinationForm(const Lang* lang, DestinationChoices choices);

    const DestinationChoices& choices() const { return choices_; }

    // The destination's values; a code no choice knows shows the first label of its list.
    DestinationFields shown(const addressbook::Person& person) const;
    // The values of a new destination.
    DestinationFields cleared() const;
    // Every key in the order the model's checks need (the line type and protocol before the
    // addresses that depend on them), empty texts included.
    addressbook::PersonValues propertySet(const DestinationFields& fields) const;
    // Applies the fields to the editable destination: 0 when accepted, else the message kind of
    // the first failure that has one.
    int apply(const DestinationFields& fields, addressbook::editable::Person& person) const;

private:
    DestinationChoices choices_;
    std::wstring noHonorificLabel_;
    std::wstring firstLineLabel_;
    std::wstring firstProtocolLabel_;
};

// The message kind of the first failure that is not UnknownKey; 0 when there is none or its key
// has no message.
int messageKindForFailures(const addressbook::FieldErrors& failures);

}  // namespace ui
