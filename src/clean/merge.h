#pragma once
// Merging destinations that are one entry into the one kept: its empty fields filled from the
// others, the address kinds it lacks taken from them, their group memberships moved to it.
#include <vector>

#include "addressbook/editable_person.h"

namespace addressbook {
class Book;
class Person;
}  // namespace addressbook

namespace clean {

// The values keep takes, in the order the editor hands a destination over (so the fax check sees
// the line type taken with it):
// - a property empty in keep: the first non-empty value among others, in their order;
// - an address kind keep lacks: the first other's that has it, with the setting that belongs to
//   it (fax line type, no-SMTP flag, IP-fax protocol), which keep's default would otherwise
//   override. The use-device flag stays keep's: it chooses how keep is reached.
addressbook::PersonValues mergedValues(const addressbook::Person& keep, const std::vector<const addressbook::Person*>& others);

// Sets values on keep as one setAll, moves every group membership of an address of others to
// keep's address of the same kind under the same destination type (a group already listing that
// one keeps one entry), then removes others from the book. False, with setAll's (key, verdict)
// pairs in errors, when the values break a rule; the book is then unchanged. others must be
// destinations of book other than keep.
bool mergeInto(addressbook::Book& book, addressbook::Person& keep, const std::vector<addressbook::Person*>& others,
               const addressbook::PersonValues& values, addressbook::FieldErrors* errors = nullptr);

// mergedValues, then mergeInto.
bool mergePersons(addressbook::Book& book, addressbook::Person& keep, const std::vector<addressbook::Person*>& others,
                  addressbook::FieldErrors* errors = nullptr);

}  // namespace clean
