/*
 * Converts between a destination's stored values and the form's DestinationFields. shown reads
 * each key and turns codes into labels, and propertySet turns labels back into codes. apply hands
 * the result to the editable destination and turns its failures into one message kind.
 */
#include "ui/main_window/destination_form.h"

#include "addressbook/verdict.h"
#include "lang/lang.h"

namespace ui {
namespace {

std::wstring lookUp(const Lang* lang, const wchar_t* key) { return lang ? lang->text(key) : std::wstring(); }

// Check boxes are stored as on or off; shown treats any value other than on as unchecked.
const std::wstring kOn = L"on";
const std::wstring kOff = L"off";

// Address keys tell a missing address set (Required) from a bad value.
int addressKind(addressbook::Verdict verdict, int badValueKind) {
    // A Required verdict on any of the three addresses gives kind 11; other verdicts give the
    // address's own kind.
    return verdict == addressbook::verdict::Required ? 11 : badValueKind;
}

}  // namespace

// The fallbacks use the same catalogue keys as the first entries of the choice lists, so with the
// same Lang they equal those labels.
DestinationForm::DestinationForm(const Lang* lang, DestinationChoices choices)
    : choices_(std::move(choices)),
      noHonorificLabel_(lookUp(lang, L"phone_keisyou_none")),
      firstLineLabel_(lookUp(lang, L"phone_line_g3_1")),
      firstProtocolLabel_(lookUp(lang, L"phone_protocol_h323")) {}

DestinationFields DestinationForm::shown(const addressbook::Person& person) const {
    DestinationFields f;
    f.name = person.get(0);
    f.namePhonetic = person.get(1);
    f.company = person.get(2);
    f.companyPhonetic = person.get(3);
    f.department = person.get(4);
    // An unknown code, for example a line type xyz, shows the fallback label instead of an empty
    // combo box.
    f.honorific = labelForCode(choices_.honorifics, person.get(5), noHonorificLabel_);
    f.fax = person.get(100);
    f.lineType = labelForCode(choices_.lineTypes, person.get(101), firstLineLabel_);
    f.mail = person.get(200);
    f.noSmtp = person.get(201) == kOn;
    f.ipFax = person.get(300);
    f.protocol = labelForCode(choices_.protocols, person.get(301), firstProtocolLabel_);
    f.device = person.get(400);
    f.useDevice = person.get(401) == kOn;
    return f;
}

// Texts stay empty and check boxes unchecked; only the combo boxes start on their fallback labels.
DestinationFields DestinationForm::cleared() const {
    DestinationFields f;
    f.honorific = noHonorificLabel_;
    f.lineType = firstLineLabel_;
    f.protocol = firstProtocolLabel_;
    return f;
}

addressbook::PersonValues DestinationForm::propertySet(const DestinationFields& f) const {
    addressbook::PersonValues values;
    values.add(0, f.name)
        .add(1, f.namePhonetic)
        .add(2, f.company)
        .add(3, f.companyPhonetic)
        .add(4, f.department)
        .add(5, codeForLabel(choices_.honorifics, f.honorific))
        .add(101, codeForLabel(choices_.lineTypes, f.lineType))
        .add(201, f.noSmtp ? kOn : kOff)
        .add(301, codeForLabel(choices_.protocols, f.protocol))
        .add(401, f.useDevice ? kOn : kOff)
        .add(100, f.fax)
        .add(200, f.mail)
        .add(300, f.ipFax)
        .add(400, f.device);
    return values;
}

int DestinationForm::apply(const DestinationFields& fields, addressbook::editable::Person& person) const {
    addressbook::FieldErrors failures;
    // The failures are collected only when setAll rejects the set.
    if (person.setAll(propertySet(fields), &failures)) return 0;
    return messageKindForFailures(failures);
}

int messageKindForFailures(const addressbook::FieldErrors& failures) {
    for (const auto& [key, verdict] : failures) {
        if (verdict == addressbook::verdict::UnknownKey) continue;
        switch (key) {
        case 0:
            return 2;
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
            return 5;
        case 4:
            return 6;
        case 100:
            return addressKind(verdict, 7);
        case 200:
            return addressKind(verdict, 8);
        case 300:
            return addressKind(verdict, 9);
        case 400:
            return 10;
        // A failure on a key with no message, such as the honorific (5), returns 0 at once,
        // without looking at failures listed after it.
        default:
            return 0;
        }
    }
    return 0;
}

}  // namespace ui
