// Export: the book's destinations and groups become records of the parser, linked as the group
// members are, ready for compose.
#include <memory>
#include <unordered_map>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "import/book_records.h"
#include "import/parser.h"

namespace {

// The kind a group member joins with, by its destination type: 200 gives mail, 300 gives IP fax,
// and any other value gives fax.
MembershipKind kindOfDestinationType(int destinationType) {
    switch (destinationType) {
    case 200: return MembershipKind::mail;
    case 300: return MembershipKind::ipfax;
    default: return MembershipKind::fax;
    }
}

}  // namespace

// Every person is recorded before any group, so member lookups find the records; each raw pointer
// is taken before its shared pointer moves into the parser.
void collectRecords(const addressbook::Book& book, Parser& parser) {
    std::unordered_map<const addressbook::Person*, PersonInfo*> recordOf;
    for (const addressbook::Person* person : book.persons()) {
        auto record = std::make_shared<PersonInfo>();
        for (int n = 0; n < PersonInfo::kFieldCount; ++n) record->setField(n, person->get(PersonInfo::propertyKey(n)));
        recordOf.emplace(person, record.get());
        parser.addPerson(std::move(record));
    }

    for (const addressbook::Group* group : book.groups()) {
        auto record = std::make_shared<GroupInfo>();
        // Group records carry only fields 0 and 1, taken from model keys 1000 and 1001.
        record->setField(0, group->get(1000));
        record->setField(1, group->get(1001));
        parser.addGroup(record);
        GroupInfo* const held = record.get();
        if (parser.findGroup(held->name()) != held) continue;  // a discarded duplicate name links nothing
        for (const addressbook::Address* member : group->members()) {
            const auto owner = member->owner();
            auto found = recordOf.find(owner.get());
            // A member whose owner has no record from the first loop links nothing.
            if (found == recordOf.end()) continue;
            linkBoth(kindOfDestinationType(member->destinationType()), *found->second, *held);
        }
    }
}
