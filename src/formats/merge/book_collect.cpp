// Export: the book's destinations and groups become records of the parser, linked as the group
// members are, ready for compose.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "formats/merge/book_records.h"
#include "formats/parser.h"

namespace {

MembershipKind kindOfDestinationType(int destinationType) {
    switch (destinationType) {
    case 200: return MembershipKind::mail;
    case 300: return MembershipKind::ipfax;
    default: return MembershipKind::fax;
    }
}

}  // namespace

void collectRecords(const addressbook::Book& book, Parser& parser) {
    struct Collected {
        PersonInfo* record;
        // Groups are linked one after the other: the number of the last group each kind joined
        // tells whether a member is already linked to the current one, without searching lists
        // that can hold thousands of groups.
        std::array<std::size_t, 3> lastGroup{};
    };
    std::unordered_map<const addressbook::Person*, Collected> recordOf;
    for (const addressbook::Person* person : book.persons()) {
        auto record = std::make_shared<PersonInfo>();
        std::array<std::wstring, PersonInfo::kFieldCount> values;
        std::array<std::wstring_view, PersonInfo::kFieldCount> texts;
        for (int n = 0; n < PersonInfo::kFieldCount; ++n) texts[n] = values[n] = person->get(PersonInfo::propertyKey(n));
        record->setFields(texts);
        recordOf.emplace(person, Collected{record.get()});
        parser.addPerson(std::move(record));
    }

    std::size_t groupNumber = 0;
    for (const addressbook::Group* group : book.groups()) {
        ++groupNumber;
        auto record = std::make_shared<GroupInfo>();
        record->setField(0, group->get(1000));
        record->setField(1, group->get(1001));
        parser.addGroup(record);
        GroupInfo* const held = record.get();
        if (parser.findGroup(held->name()) != held) continue;  // a discarded duplicate name links nothing
        for (const addressbook::Address* member : group->members()) {
            const auto owner = member->owner();
            auto found = recordOf.find(owner.get());
            if (found == recordOf.end()) continue;
            const MembershipKind kind = kindOfDestinationType(member->destinationType());
            std::size_t& last = found->second.lastGroup[membershipSlot(kind)];
            if (last == groupNumber) continue;  // a second address of one destination, as the same kind
            last = groupNumber;
            linkNew(kind, *found->second.record, *held);
        }
    }
}
