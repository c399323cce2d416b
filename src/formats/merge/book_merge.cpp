// Import: parsed records become destinations and groups of a book. A record the model refuses is
// repaired field by field where that can succeed; what stays refused is reported, never fatal.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"
#include "formats/merge/book_records.h"
#include "formats/parser.h"

bool holdsControl(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return (c >= 0 && c < 0x20) || c == 0x7f; });
}

namespace {

using addressbook::Verdict;
namespace verdict = addressbook::verdict;
using Values = std::map<std::uint16_t, std::wstring>;
using Problems = std::map<std::uint16_t, Verdict>;

// Settings before addresses, so that the fax and IP-fax checks see the record's own line type
// and protocol rather than the defaults.
constexpr std::uint16_t kSetOrder[] = {0, 1, 2, 3, 4, 5, 101, 201, 301, 401, 100, 200, 300, 400};

class ErrorList {
public:
    explicit ErrorList(ImportErrors& errors) : errors_(errors) {}
    void add(std::int32_t index, ImportErrorCode code) { errors_.push_back({index, static_cast<std::int32_t>(code)}); }

private:
    ImportErrors& errors_;
};


// The record's fields that hold control characters, refused as values breaking their rule; a
// key the entry does not have stays as the model reported it. Whether any was refused.
bool refuseControls(const Values& values, Problems& problems) {
    bool refused = false;
    for (const auto& [key, text] : values) {
        if (!holdsControl(text)) continue;
        auto [it, added] = problems.try_emplace(key, verdict::Invalid);
        if (added || it->second != verdict::UnknownKey) {
            it->second = verdict::Invalid;
            refused = true;
        }
    }
    return refused;
}

Values valuesOf(const PersonInfo& record) {
    Values values;
    for (int n = 0; n < PersonInfo::kFieldCount; ++n) values[PersonInfo::propertyKey(n)] = record.field(n);
    return values;
}

// Sets every value on person; the refusals come back by key (the first report of a key wins).
bool setValues(addressbook::editable::Person& person, const Values& values, Problems& problems) {
    addressbook::PersonValues pairs;
    for (std::uint16_t key : kSetOrder) {
        if (auto it = values.find(key); it != values.end()) pairs.add(key, it->second);
    }
    addressbook::FieldErrors errors;
    const bool ok = person.setAll(pairs, &errors);
    problems.clear();
    for (const auto& [key, v] : errors) problems.emplace(key, v);
    return ok;
}

// Clears or resets each refused value to what the model accepts, reporting each change.
void firstRepair(Problems& problems, Values& values, std::int32_t index, ErrorList& errors) {
    for (auto it = problems.begin(); it != problems.end(); ++it) {
        const auto [key, kind] = *it;
        if (kind == verdict::UnknownKey) continue;
        switch (key) {
        case 1: values[1].clear(); errors.add(index, ImportErrorCode::IllegalNameFurigana); break;
        case 2:
            values[2].clear();
            values[3].clear();
            problems.erase(3);  // the company furigana went with the company
            errors.add(index, ImportErrorCode::IllegalCompany);
            break;
        case 3: values[3].clear(); errors.add(index, ImportErrorCode::IllegalCompanyFurigana); break;
        case 4: values[4].clear(); errors.add(index, ImportErrorCode::IllegalDepartment); break;
        case 5: values[5].clear(); errors.add(index, ImportErrorCode::IllegalHonorific); break;
        case 100:
            if (kind == verdict::Invalid) { values[100].clear(); errors.add(index, ImportErrorCode::IllegalFax); }
            break;
        case 101: values[101] = L"g3"; errors.add(index, ImportErrorCode::IllegalLineType); break;
        case 200:
            if (kind == verdict::Invalid) { values[200].clear(); errors.add(index, ImportErrorCode::IllegalMail); }
            break;
        case 201: values[201] = L"off"; errors.add(index, ImportErrorCode::IllegalSmtp); break;
        case 300:
            if (kind == verdict::Invalid) { values[300].clear(); errors.add(index, ImportErrorCode::IllegalIpFax); }
            break;
        case 301: values[301] = L"h323"; errors.add(index, ImportErrorCode::IllegalProtocol); break;
        case 400:
            if (kind == verdict::Invalid) { values[400].clear(); errors.add(index, ImportErrorCode::IllegalDevice); }
            break;
        case 401: values[401] = L"off"; errors.add(index, ImportErrorCode::IllegalUseDevice); break;
        default: break;
        }
    }
}

// Drops addresses that are still refused for any reason other than being missing.
void secondRepair(const Problems& problems, Values& values, std::int32_t index, ErrorList& errors) {
    for (const auto& [key, kind] : problems) {
        if (kind == verdict::Required) continue;
        switch (key) {
        case 100: values[100].clear(); errors.add(index, ImportErrorCode::IllegalFax); break;
        case 200: values[200].clear(); errors.add(index, ImportErrorCode::IllegalMail); break;
        case 300: values[300].clear(); errors.add(index, ImportErrorCode::IllegalIpFax); break;
        case 400:
            values[401] = L"off";
            values[400].clear();
            errors.add(index, ImportErrorCode::IllegalDevice);
            break;
        default: break;
        }
    }
}

// Sets the record on a new destination of book, repairing it as far as it goes; null when it
// cannot be imported.
std::shared_ptr<addressbook::editable::Person> importPerson(addressbook::Book& book, const PersonInfo& record,
                                                            ErrorList& errors) {
    auto person = book.createPerson();
    if (!person) return nullptr;
    Values values = valuesOf(record);
    Problems problems;
    const bool accepted = setValues(*person, values, problems);
    const bool refused = refuseControls(values, problems);
    if (accepted && !refused) return person;

    if (auto name = problems.find(0); name != problems.end()) {
        if (name->second != verdict::Required) errors.add(record.index, ImportErrorCode::IllegalName);
        return nullptr;
    }
    firstRepair(problems, values, record.index, errors);
    // The repair cleared or reset every field that held a control character.
    if (setValues(*person, values, problems)) return person;
    secondRepair(problems, values, record.index, errors);
    if (setValues(*person, values, problems)) return person;
    return nullptr;
}

// The address a member record joins its group with: the device when the destination uses it,
// otherwise the address of the membership kind.
std::shared_ptr<addressbook::Address> memberAddress(const addressbook::Person& person, MembershipKind kind) {
    if (person.get(401) == L"on") return person.address(400);
    switch (kind) {
    case MembershipKind::mail: return person.address(200);
    case MembershipKind::ipfax: return person.address(300);
    default: return person.address(100);
    }
}

int destinationTypeOf(MembershipKind kind) {
    switch (kind) {
    case MembershipKind::mail: return 200;
    case MembershipKind::ipfax: return 300;
    default: return 100;
    }
}


// An imported destination with the address it joins its groups with, by membership kind: looked
// up once, since nested groups can make it a member of thousands of groups.
struct ImportedPerson {
    std::array<std::shared_ptr<addressbook::Address>, 3> memberAddresses;

    explicit ImportedPerson(const addressbook::Person& person) {
        for (MembershipKind kind : kMembershipKinds) memberAddresses[membershipSlot(kind)] = memberAddress(person, kind);
    }
};

// The readers' notices, each reported once, before the errors of the first record of its index.
// A notice of an index that no record carries (the reader kept nothing of that entry) comes last;
// one whose records were never reached (past a limit) is not reported.
class Notices {
public:
    explicit Notices(const Parser& parser) {
        for (const ImportError& notice : parser.notices()) byIndex_[notice.index].push_back(notice.code);
    }

    void reportBefore(std::int32_t index, ImportErrors& result) {
        if (byIndex_.empty()) return;
        const auto found = byIndex_.find(index);
        if (found == byIndex_.end()) return;
        for (std::int32_t code : found->second) result.push_back({index, code});
        byIndex_.erase(found);
    }

    void reportLeftOver(const Parser& parser, ImportErrors& result) {
        if (byIndex_.empty()) return;
        std::unordered_set<std::int32_t> carried;
        for (const PersonInfo* record : parser.persons()) carried.insert(record->index);
        for (const GroupInfo* record : parser.groups()) carried.insert(record->index);
        for (const ImportError& notice : parser.notices()) {
            if (carried.count(notice.index) == 0 && byIndex_.count(notice.index) != 0) result.push_back(notice);
        }
    }

private:
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> byIndex_;
};

}  // namespace

ImportErrors mergeRecords(const Parser& parser, addressbook::Book& book, int maxPersons, int maxGroups) {
    ImportErrors result;
    ErrorList errors(result);
    std::unordered_map<const PersonInfo*, ImportedPerson> imported;
    Notices notices(parser);

    int counter = 1;
    for (const PersonInfo* record : parser.persons()) {
        if (counter > maxPersons) {
            errors.add(record->index, ImportErrorCode::TooManyDestinations);
            break;
        }
        notices.reportBefore(record->index, result);
        auto person = importPerson(book, *record, errors);
        if (person && book.addPerson(person)) {
            imported.emplace(record, ImportedPerson(*person));
            ++counter;
        } else {
            errors.add(record->index, ImportErrorCode::MissingRequiredItem);
        }
    }

    // Groups are admitted first and given their members afterwards, once it is known which
    // records were imported: memberships a reader deferred are made between those alone.
    std::vector<std::pair<const GroupInfo*, std::shared_ptr<addressbook::editable::Group>>> admitted;
    counter = 1;
    for (const GroupInfo* record : parser.groups()) {
        if (counter > maxGroups) {
            errors.add(record->index, ImportErrorCode::TooManyGroups);
            break;
        }
        notices.reportBefore(record->index, result);
        auto group = book.createGroup();
        if (!group) continue;
        if (holdsControl(record->name()) || group->set(1000, record->name()) != verdict::Ok) {
            errors.add(record->index, ImportErrorCode::IllegalGroupName);
        } else if (const Verdict v = group->set(1001, record->furigana());
                   (v != verdict::Ok && v != verdict::UnknownKey) || (v == verdict::Ok && holdsControl(record->furigana()))) {
            errors.add(record->index, ImportErrorCode::IllegalGroupFurigana);
            group->set(1001, L"");
        }
        if (!group->isValid() || !book.addGroup(group)) continue;  // dropped without a record of its own
        ++counter;
        admitted.emplace_back(record, group);
    }

    std::unordered_set<const PersonInfo*> importedPersons;
    for (const auto& [record, person] : imported) importedPersons.insert(record);
    std::unordered_set<const GroupInfo*> admittedGroups;
    for (const auto& [record, group] : admitted) admittedGroups.insert(record);
    parser.linkDeferred(importedPersons, admittedGroups);
    notices.reportLeftOver(parser, result);

    for (const auto& [record, group] : admitted) {
        for (MembershipKind kind : kMembershipKinds) {
            for (const PersonInfo* member : record->memberList(kind)) {
                auto found = imported.find(member);
                if (found == imported.end()) continue;
                if (const auto& address = found->second.memberAddresses[membershipSlot(kind)])
                    group->addMember(address.get(), destinationTypeOf(kind));
            }
        }
    }
    return result;
}
