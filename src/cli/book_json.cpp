/*
 * Writes the dump JSON by string assembly: the book name, then each person with its property table
 * and the addresses it has, then each group with its properties and members. Persons are numbered
 * by position as they are written, into an index that groups use to turn a member's owning person
 * into that position, so persons must go out before groups. All text goes through jsonString, and
 * keys are written as quoted decimal names.
 */
#include "cli/book_json.h"

#include <unordered_map>

#include "addressbook/address.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/group.h"
#include "addressbook/impl/person.h"
#include "cli/json_writer.h"

namespace cli {

namespace {

using PersonIndex = std::unordered_map<const addressbook::Person*, long>;

// Key 101 gives "101", with the quotes, for use as a JSON object name.
std::string keyName(unsigned key) {
    std::string name = "\"";
    name += std::to_string(key);
    name += '"';
    return name;
}

// Every key present in the table, ascending, with its text.
std::string propertiesJson(const addressbook::Property& table) {
    std::string out = "{";
    for (std::uint16_t key : table.keys()) {
        // A separator is due once anything beyond the opening brace has been written.
        if (out.size() > 1) out += ", ";
        out += keyName(key) + ": " + jsonString(table.get(key));
    }
    return out + "}";
}

std::string personJson(const addressbook::impl::Person& person) {
    std::string out = "{\"properties\": " + propertiesJson(*person.table()) + ", \"addresses\": {";
    bool first = true;
    // Walks the fixed AddressKeys list and skips the kinds the person lacks, so a person with no
    // address gives "addresses": {}.
    for (std::uint16_t key : addressbook::impl::Person::AddressKeys) {
        const auto address = person.address(key);
        if (!address) continue;
        if (!first) out += ", ";
        first = false;
        out += keyName(key) + ": {\"id\": " + std::to_string(address->id()) + ", \"value\": " + jsonString(address->value()) + "}";
    }
    return out + "}}";
}

std::string memberJson(addressbook::Address& member, const PersonIndex& persons) {
    const auto owner = member.owner();
    // A member with no owner, or whose owner is not in the index, is written with person -1.
    const auto found = owner ? persons.find(owner.get()) : persons.end();
    const long person = found == persons.end() ? -1 : found->second;
    // The type is what the file stores: 0 for the address itself.
    const int type = member.isTyped() ? member.destinationType() : 0;
    return "{\"id\": " + std::to_string(member.id()) + ", \"type\": " + std::to_string(type) +
           ", \"person\": " + std::to_string(person) + ", \"key\": " + std::to_string(member.type()) + "}";
}

std::string groupJson(const addressbook::impl::Group& group, const PersonIndex& persons) {
    std::string out = "{\"properties\": " + propertiesJson(*group.table()) + ", \"members\": [";
    bool first = true;
    for (addressbook::Address* member : group.members()) {
        if (!first) out += ", ";
        first = false;
        out += memberJson(*member, persons);
    }
    return out + "]}";
}

}  // namespace

void writeBookJson(std::ostream& out, addressbook::impl::Book& book) {
    PersonIndex index;
    out << "{\"name\": " << jsonString(book.name()) << ",\n \"persons\": [";
    // Positions count from 0 in book order, the indices that duplicates reports and merge takes.
    long position = 0;
    for (addressbook::Person* person : book.persons()) {
        // Filled before any group is written, since memberJson looks owners up here.
        index.emplace(person, position);
        // Relies on every person of an impl::Book being an impl::Person.
        out << (position == 0 ? "\n  " : ",\n  ") << personJson(static_cast<const addressbook::impl::Person&>(*person));
        ++position;
    }
    out << "],\n \"groups\": [";
    bool first = true;
    for (addressbook::Group* group : book.groups()) {
        out << (first ? "\n  " : ",\n  ") << groupJson(static_cast<const addressbook::impl::Group&>(*group), index);
        first = false;
    }
    out << "]}\n";
}

}  // namespace cli
