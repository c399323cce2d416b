/*
 * Serializes a book in this order: the header with signature and version, the book's name, each
 * person's properties and address bindings, then each group's properties and member references.
 * Every count goes through countField, so a count that does not fit 32 bits raises
 * BuilderException(4) instead of wrapping. The reader reads the same sequence back.
 */
#include "addressbook/file/book_writer.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "addressbook/address.h"
#include "addressbook/file/book_format.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/file/stream_writer.h"
#include "addressbook/impl/address.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/group.h"
#include "addressbook/impl/person.h"

namespace addressbook::file {

namespace {

std::uint32_t countField(std::size_t count) {
    // A count above 4294967295 would be truncated by the cast and misframe every later field, so
    // it fails with code 4 instead.
    if (count > std::numeric_limits<std::uint32_t>::max()) throw BuilderException(4);
    return static_cast<std::uint32_t>(count);
}

// Properties in ascending key order, then the addresses as entries of their own keys.
void writePerson(StreamWriter& writer, impl::Person& person) {
    const std::vector<std::uint16_t> keys = person.keys();
    writer.writeU32(countField(keys.size()));
    for (std::uint16_t key : keys) {
        writer.writeU16(key);
        writer.writeString(person.get(key));
    }
    std::vector<std::uint32_t> bindings;
    // kAddressKeys is ascending, so bindings come out in key order. A key without an address adds
    // nothing, so the binding count ranges from 0 to 4.
    for (std::uint16_t key : kAddressKeys) {
        if (const auto* address = person.addressOf(key)) bindings.push_back(packReference(key, address->id()));
    }
    writer.writeU32(countField(bindings.size()));
    writer.writeU32Array(bindings);
}

void writeGroup(StreamWriter& writer, impl::Group& group) {
    group.sortMembers();
    const std::vector<std::uint16_t> keys = group.keys();
    writer.writeU32(countField(keys.size()));
    for (std::uint16_t key : keys) {
        writer.writeU16(key);
        writer.writeString(group.get(key));
    }
    const auto members = group.members();
    std::vector<std::uint32_t> references;
    references.reserve(members.count());
    for (addressbook::Address* member : members) {
        // An untyped member gets 0 in the low half; type 2 with id 7 packs to 7 << 16 | 2 =
        // 458754.
        const int type = member->isTyped() ? member->destinationType() : 0;
        references.push_back(packReference(static_cast<std::uint16_t>(type), member->id()));
    }
    writer.writeU32(countField(references.size()));
    writer.writeU32Array(references);
}

}  // namespace

void writeBook(std::ostream& out, impl::Book& book) {
    StreamWriter writer(out);
    writer.writeUnits(std::u16string(kSignature));
    writer.writeU32(kVersion);
    writer.writeString(book.name());

    const auto persons = book.persons();
    writer.writeU32(countField(persons.count()));
    for (addressbook::Person* person : persons) writePerson(writer, static_cast<impl::Person&>(*person));

    const auto groups = book.groups();
    writer.writeU32(countField(groups.count()));
    for (addressbook::Group* group : groups) writeGroup(writer, static_cast<impl::Group&>(*group));
}

}  // namespace addressbook::file
