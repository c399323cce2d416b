/*
 * Merges likely duplicates into one kept person. mergedValues works out the fields keep should
 * take, and mergeInto applies them, moves the others' group memberships onto keep's addresses and
 * removes the others from the book. An address kind keep lacks comes whole from the first other
 * that has it, together with that donor's setting where settingOf names one. Other empty
 * properties are filled from the first other that has a value. mergePersons chains the two.
 */
#include "clean/merge.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/group.h"
#include "addressbook/person.h"

namespace clean {
namespace {

constexpr std::uint16_t kPropertyKeys[] = {0, 1, 2, 3, 4, 5, 101, 201, 301, 401};
constexpr std::uint16_t kAddressKeys[] = {100, 200, 300, 400};

// The setting that describes an address of a kind, 0 for none.
std::uint16_t settingOf(std::uint16_t addressKey) {
    switch (addressKey) {
    case 100:
        return 101;
    case 200:
        return 201;
    case 300:
        return 301;
    default:
        return 0;
    }
}

struct Membership {
    addressbook::Group* group;
    int kind;      // the key of the address
    int destType;  // the type the group uses it as
};

}  // namespace

addressbook::PersonValues mergedValues(const addressbook::Person& keep,
                                       const std::vector<const addressbook::Person*>& others) {
    // The donor of each address kind keep lacks.
    const addressbook::Person* donors[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (!keep.get(kAddressKeys[k]).empty()) continue;
        for (const addressbook::Person* other : others) {
            if (other && !other->get(kAddressKeys[k]).empty()) {
                donors[k] = other;
                break;
            }
        }
    }
    addressbook::PersonValues values;
    for (std::uint16_t key : kPropertyKeys) {
        const addressbook::Person* donor = nullptr;
        for (int k = 0; k < 4; ++k) {
            if (settingOf(kAddressKeys[k]) == key) donor = donors[k];
        }
        // The donor's setting replaces keep's whenever they differ, even with an empty value, so
        // each address travels with the setting of the person it came from.
        if (donor) {
            if (donor->get(key) != keep.get(key)) values.add(key, donor->get(key));
            continue;
        }
        // A non-empty value of keep always wins over the others.
        if (!keep.get(key).empty()) continue;
        for (const addressbook::Person* other : others) {
            if (!other) continue;
            if (std::wstring value = other->get(key); !value.empty()) {
                values.add(key, value);
                break;
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (donors[k]) values.add(kAddressKeys[k], donors[k]->get(kAddressKeys[k]));
    }
    return values;
}

bool mergeInto(addressbook::Book& book, addressbook::Person& keep, const std::vector<addressbook::Person*>& others,
               const addressbook::PersonValues& values, addressbook::FieldErrors* errors) {
    if (errors) errors->clear();
    // Values are applied to a clone first, so when setAll rejects a field, keep stays unchanged
    // and false is returned.
    if (values.size() != 0) {
        const auto copy = keep.clone();
        if (!copy || !copy->setAll(values, errors)) return false;
        if (!keep.assign(copy)) return false;
    }

    // Memberships are read before anything moves: a group's list changes under each add.
    std::unordered_set<const addressbook::Person*> leaving(others.begin(), others.end());
    // Keep may appear in others; it must neither have its memberships moved nor be removed.
    leaving.erase(&keep);
    std::vector<Membership> moving;
    for (addressbook::Group* group : book.groups()) {
        for (const addressbook::Address* member : group->members()) {
            const auto owner = member->owner();
            if (owner && leaving.count(owner.get()) != 0) moving.push_back({group, member->type(), member->destinationType()});
        }
    }
    for (const Membership& m : moving) {
        const auto address = keep.address(m.kind);
        if (!address) continue;  // keep has every kind an other had; this is only a guard
        // The contains check avoids a second membership when keep's address was already in the
        // group.
        if (!m.group->contains(address.get(), m.destType)) m.group->addMember(address.get(), m.destType);
    }
    for (addressbook::Person* other : others) {
        // Removal comes last, after every membership was read from the others' addresses.
        if (other && other != &keep) book.removePerson(other);
    }
    return true;
}

bool mergePersons(addressbook::Book& book, addressbook::Person& keep, const std::vector<addressbook::Person*>& others,
                  addressbook::FieldErrors* errors) {
    const std::vector<const addressbook::Person*> donors(others.begin(), others.end());
    return mergeInto(book, keep, others, mergedValues(keep, donors), errors);
}

}  // namespace clean
