/*
 * Connects the address book model to the sync engine. readBook takes a snapshot of the book as a
 * BookView whose pointer vectors share indices with its side data, so plan entries can name
 * persons and groups by position. checkEntry tries an entry on scratch objects to learn the
 * importer's error code for it. applyToBook runs all person operations before group operations,
 * because members are found through persons changed in the same run. It leaves removals to the
 * end, then refreshes address ids and drops refused links from plan.next.
 */
#include "sync/book_side.h"

#include <algorithm>
#include <unordered_map>

#include "addressbook/address.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "addressbook/verdict.h"
#include "formats/import_result.h"
#include "formats/merge/book_records.h"

namespace zsync {
namespace {

namespace verdict = addressbook::verdict;

// Keys left out of the values given to the model when the book is not Japanese.
bool isJapaneseOnly(std::uint16_t key) { return key == 1 || key == 3 || key == 5; }

addressbook::PersonValues formValues(const Fields& fields, bool japanese) {
    addressbook::PersonValues values;
    for (std::uint16_t key : kPersonKeys) {
        if (!japanese && isJapaneseOnly(key)) continue;
        const auto it = fields.find(key);
        // Every kept key is passed, empty when fields lacks it, so setAll gets a full set of
        // values rather than only those present.
        values.add(key, it == fields.end() ? std::wstring() : it->second);
    }
    return values;
}

// Any key not listed maps to MissingRequiredItem.
int codeOf(std::uint16_t key) {
    switch (key) {
    case 0: return static_cast<int>(ImportErrorCode::IllegalName);
    case 1: return static_cast<int>(ImportErrorCode::IllegalNameFurigana);
    case 2: return static_cast<int>(ImportErrorCode::IllegalCompany);
    case 3: return static_cast<int>(ImportErrorCode::IllegalCompanyFurigana);
    case 4: return static_cast<int>(ImportErrorCode::IllegalDepartment);
    case 5: return static_cast<int>(ImportErrorCode::IllegalHonorific);
    case 100: return static_cast<int>(ImportErrorCode::IllegalFax);
    case 101: return static_cast<int>(ImportErrorCode::IllegalLineType);
    case 200: return static_cast<int>(ImportErrorCode::IllegalMail);
    case 201: return static_cast<int>(ImportErrorCode::IllegalSmtp);
    case 300: return static_cast<int>(ImportErrorCode::IllegalIpFax);
    case 301: return static_cast<int>(ImportErrorCode::IllegalProtocol);
    case 400: return static_cast<int>(ImportErrorCode::IllegalDevice);
    case 401: return static_cast<int>(ImportErrorCode::IllegalUseDevice);
    default: return static_cast<int>(ImportErrorCode::MissingRequiredItem);
    }
}

// memberKind and destinationTypeOf map back and forth: 200 is "mail" and 300 is "ipfax". Any other
// type reads as "fax", and any other kind maps to 100.
std::string memberKind(int destinationType) {
    return destinationType == 200 ? "mail" : destinationType == 300 ? "ipfax" : "fax";
}

int destinationTypeOf(const std::string& kind) { return kind == "mail" ? 200 : kind == "ipfax" ? 300 : 100; }

// The address a member joins with: the device when the destination uses it, as the importer does.
std::shared_ptr<addressbook::Address> memberAddress(const addressbook::Person& person, const std::string& kind) {
    if (person.get(401) == L"on") return person.address(400);
    return person.address(destinationTypeOf(kind));
}

// Ids under keys 100, 200, 300 and 400, in that order; keys without an address are skipped.
std::vector<std::uint16_t> addressIds(const addressbook::Person& person) {
    std::vector<std::uint16_t> ids;
    for (int key : {100, 200, 300, 400}) {
        if (auto address = person.address(key)) ids.push_back(address->id());
    }
    return ids;
}

}  // namespace

BookView readBook(const addressbook::Book& book) {
    BookView view;
    // Turns a group member's owner into its person index.
    std::unordered_map<const addressbook::Person*, std::size_t> indexOf;
    for (addressbook::Person* person : book.persons()) {
        indexOf.emplace(person, view.persons.size());
        view.persons.push_back(person);
        BookPerson entry;
        for (std::uint16_t key : kPersonKeys) entry.fields[key] = person->get(key);
        entry.addressIds = addressIds(*person);
        view.side.persons.push_back(std::move(entry));
    }
    for (addressbook::Group* group : book.groups()) {
        view.groups.push_back(group);
        BookGroup entry;
        entry.fields[1000] = group->get(1000);
        entry.fields[1001] = group->get(1001);
        for (addressbook::Address* member : group->members()) {
            const auto owner = member->owner();
            const auto found = owner ? indexOf.find(owner.get()) : indexOf.end();
            // Members with no owner, or whose owner is not among the book's persons, are left out
            // of the view.
            if (found == indexOf.end()) continue;
            entry.members.emplace_back(found->second, memberKind(member->destinationType()));
        }
        view.side.groups.push_back(std::move(entry));
    }
    return view;
}

int checkEntry(addressbook::Book& book, bool japanese, Kind kind, const Fields& fields) {
    // Cards written by other programs may carry what no reader of this book lets through.
    for (const auto& [key, value] : fields) {
        // The first field found with control characters decides. For persons the code comes from
        // its key; for groups it is the reading code for key 1001 and the name code otherwise.
        if (!holdsControl(value)) continue;
        if (kind == Kind::group)
            return static_cast<int>(key == 1001 ? ImportErrorCode::IllegalGroupFurigana : ImportErrorCode::IllegalGroupName);
        return codeOf(key);
    }
    if (kind == Kind::group) {
        // A scratch object used only for checking; nothing here adds it to the book.
        auto group = book.createGroup();
        if (!group) return static_cast<int>(ImportErrorCode::IllegalGroupName);
        const auto name = fields.find(1000);
        const auto v = group->set(1000, name == fields.end() ? std::wstring() : name->second);
        // Duplicate passes, so a name the book already holds is left to pairing by name.
        if (v != verdict::Ok && v != verdict::Duplicate) return static_cast<int>(ImportErrorCode::IllegalGroupName);
        const auto reading = fields.find(1001);
        if (reading != fields.end() && !reading->second.empty()) {
            const auto r = group->set(1001, reading->second);
            if (r != verdict::Ok && r != verdict::UnknownKey) return static_cast<int>(ImportErrorCode::IllegalGroupFurigana);
        }
        return -1;
    }
    auto person = book.createPerson();
    if (!person) return static_cast<int>(ImportErrorCode::MissingRequiredItem);
    addressbook::FieldErrors errors;
    if (person->setAll(formValues(fields, japanese), &errors)) return -1;
    // Sorted so that the lowest failing key decides, whatever order setAll reports the errors in.
    // UnknownKey and Required are passed over, and errors made only of those end as
    // MissingRequiredItem.
    std::sort(errors.begin(), errors.end());
    for (const auto& [key, v] : errors) {
        if (v == verdict::UnknownKey || v == verdict::Required) continue;
        return codeOf(key);
    }
    return static_cast<int>(ImportErrorCode::MissingRequiredItem);
}

void applyToBook(addressbook::Book& book, const BookView& view, bool japanese, Plan& plan) {
    // The person behind each link of the next state, for group members and address ids.
    std::vector<addressbook::Person*> personOfLink(plan.next.links.size(), nullptr);
    std::vector<addressbook::Group*> groupOfLink(plan.next.links.size(), nullptr);
    // personLinks and groupLinks give each book index its link index or kNone; these loops invert
    // them.
    for (std::size_t b = 0; b < plan.personLinks.size(); ++b) {
        if (plan.personLinks[b] != kNone) personOfLink[plan.personLinks[b]] = view.persons[b];
    }
    for (std::size_t g = 0; g < plan.groupLinks.size(); ++g) {
        if (plan.groupLinks[g] != kNone) groupOfLink[plan.groupLinks[g]] = view.groups[g];
    }
    std::vector<bool> dropped(plan.next.links.size(), false);
    // Records the refusal against the op's link and marks that link for removal. An op without a
    // link is refused without a record.
    auto refuse = [&](const BookOp& op, int code) {
        if (op.link == kNone) return;
        plan.skipped.push_back({plan.next.links[op.link].href, code});
        dropped[op.link] = true;
    };

    std::vector<addressbook::Person*> doomedPersons;
    std::vector<addressbook::Group*> doomedGroups;
    for (const BookOp& op : plan.bookOps) {
        if (op.kind != Kind::person) continue;
        if (op.type == BookOp::remove) {
            doomedPersons.push_back(view.persons[op.entry]);
        } else if (op.type == BookOp::update) {
            addressbook::Person* person = view.persons[op.entry];
            auto copy = person->clone();
            // Edits go to a clone, and assign commits them together, so a refused update leaves
            // the person as it was. checkEntry then works out the importer code for the fields.
            if (!copy || !copy->setAll(formValues(op.fields, japanese)) || !person->assign(copy)) {
                refuse(op, checkEntry(book, japanese, Kind::person, op.fields));
                continue;
            }
            personOfLink[op.link] = person;
        } else {
            auto person = book.createPerson();
            if (!person || !person->setAll(formValues(op.fields, japanese)) || !book.addPerson(person)) {
                refuse(op, checkEntry(book, japanese, Kind::person, op.fields));
                continue;
            }
            personOfLink[op.link] = person.get();
        }
    }

    // Built only after every person op, so members can reach persons added in this run. Dropped
    // links are left out, so no group takes a refused entry as a member.
    std::unordered_map<std::wstring, addressbook::Person*> byUid;
    for (std::size_t l = 0; l < plan.next.links.size(); ++l) {
        if (personOfLink[l] && !dropped[l]) byUid[plan.next.links[l].uid] = personOfLink[l];
    }
    auto setMembers = [&](addressbook::editable::Group& group, const std::vector<Member>& members) {
        // Collected first and removed afterwards, so removal does not run over the list being
        // walked. Members whose uid has no person, or whose person has no address to join with,
        // are left out without a report.
        std::vector<addressbook::Address*> old;
        for (addressbook::Address* member : group.members()) old.push_back(member);
        for (addressbook::Address* member : old) group.removeMember(member);
        for (const Member& member : members) {
            const auto it = byUid.find(member.uid);
            if (it == byUid.end()) continue;
            if (auto address = memberAddress(*it->second, member.kind))
                group.addMember(address.get(), destinationTypeOf(member.kind));
        }
    };
    for (const BookOp& op : plan.bookOps) {
        if (op.kind != Kind::group) continue;
        if (op.type == BookOp::remove) {
            doomedGroups.push_back(view.groups[op.entry]);
            continue;
        }
        const auto reading = op.fields.find(1001);
        const std::wstring readingText = reading == op.fields.end() ? std::wstring() : reading->second;
        if (op.type == BookOp::update) {
            addressbook::Group* group = view.groups[op.entry];
            auto copy = group->clone();
            // op.fields must hold key 1000, since at throws otherwise; an unchanged name is not
            // set again.
            bool ok = copy && (copy->get(1000) == op.fields.at(1000) || copy->set(1000, op.fields.at(1000)) == verdict::Ok);
            // The reading changes only for Japanese books; elsewhere the clone keeps its reading.
            if (ok && japanese && copy->get(1001) != readingText) ok = copy->set(1001, readingText) == verdict::Ok;
            if (ok) setMembers(*copy, op.members);
            // Every group refusal is reported as IllegalGroupName, reading failures included.
            if (!ok || !group->assign(copy)) refuse(op, static_cast<int>(ImportErrorCode::IllegalGroupName));
        } else {
            auto group = book.createGroup();
            bool ok = group && group->set(1000, op.fields.at(1000)) == verdict::Ok;
            // An empty reading is not set on a new group.
            if (ok && japanese && !readingText.empty()) ok = group->set(1001, readingText) == verdict::Ok;
            if (ok) setMembers(*group, op.members);
            if (!ok || !book.addGroup(group)) refuse(op, static_cast<int>(ImportErrorCode::IllegalGroupName));
        }
    }
    // Removals run only after all updates and additions, groups before persons.
    for (addressbook::Group* group : doomedGroups) book.removeGroup(group);
    for (addressbook::Person* person : doomedPersons) book.removePerson(person);

    // Ids are read from the persons after the changes, so both added and updated persons carry
    // their current addresses.
    for (std::size_t l = 0; l < plan.next.links.size(); ++l) {
        if (plan.next.links[l].kind == Kind::person && personOfLink[l] && !dropped[l])
            plan.next.links[l].addressIds = addressIds(*personOfLink[l]);
    }
    // Dropping links renumbers the rest, so link indices taken earlier, such as those in
    // personLinks, no longer match plan.next.links.
    std::vector<Link> kept;
    for (std::size_t l = 0; l < plan.next.links.size(); ++l) {
        if (!dropped[l]) kept.push_back(std::move(plan.next.links[l]));
    }
    plan.next.links = std::move(kept);
}

}  // namespace zsync
