#include "addressbook/file/book_reader.h"

#include <unordered_map>

#include "addressbook/address.h"
#include "addressbook/file/book_format.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/impl/book.h"
#include "addressbook/impl/group.h"
#include "addressbook/impl/person.h"

namespace addressbook::file {

namespace {

constexpr int kBadSignature = 2;
constexpr int kBadVersion = 3;

using AddressLookup = std::unordered_map<std::uint16_t, addressbook::Address*>;

void readPersonProperties(StreamReader& reader, impl::Person& person) {
    const std::uint32_t count = reader.readU32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t key = reader.readU16();
        const std::wstring value = reader.readString();
        if (isAddressKey(key)) {
            // Stored texts are restored as they are, without the address rules; an empty one
            // stands for no address.
            person.restoreAddress(key, value);
        } else {
            person.table()->store(key, value);  // a refused value is skipped
        }
    }
}

void readPerson(StreamReader& reader, impl::Book& book, LoadReport& report) {
    const auto person = book.newPerson();
    readPersonProperties(reader, *person);
    const std::uint32_t bindingCount = reader.readU32();
    const std::vector<std::uint32_t> bindings = reader.readU32Array(bindingCount);
    // A destination the book will refuse must not take a stored id away from an address that is
    // already in the book.
    if (!person->isValid()) {
        ++report.personsLeftOut;
        return;
    }
    for (std::uint32_t binding : bindings) person->replaceAddressId(referenceLow(binding), referenceId(binding));
    person->drawMissingIds();
    if (!book.addValidPerson(person)) ++report.personsLeftOut;
}

// Ids are unique in a sound book; were one repeated, the first address in book order would win.
// The book's address index holds the addresses of its destinations in that very order (by
// destination, then by ascending key), without visiting each destination again.
AddressLookup buildLookup(impl::Book& book) {
    AddressLookup lookup;
    const auto addresses = book.addresses();
    lookup.reserve(addresses.count());
    for (addressbook::Address* address : addresses) lookup.emplace(address->id(), address);
    return lookup;
}

void readGroup(StreamReader& reader, impl::Book& book, const AddressLookup& lookup, LoadReport& report) {
    const auto group = book.newGroup();
    const std::uint32_t count = reader.readU32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t key = reader.readU16();
        const std::wstring value = reader.readString();
        group->table()->store(key, value);  // a group name another group holds is skipped
    }
    const std::uint32_t memberCount = reader.readU32();
    const std::vector<std::uint32_t> references = reader.readU32Array(memberCount);
    group->resizeMembers(references.size());
    for (std::size_t slot = 0; slot < references.size(); ++slot) {
        const auto found = lookup.find(referenceId(references[slot]));
        // A reference to an id that no address holds leaves its slot empty; the book drops empty
        // slots when it admits the group, keeping the order of the others.
        if (found == lookup.end() || !group->setMemberAt(slot, found->second, referenceLow(references[slot]))) {
            ++report.membersDropped;
        }
    }
    if (!book.addGroup(group)) ++report.groupsLeftOut;
}

}  // namespace

void readHeader(StreamReader& reader) {
    // A text, an archive or an image is no book: its first bytes must not be taken for a length,
    // and a file too short to hold the signature cannot be one either.
    constexpr std::uint64_t kSignatureBytes = 4 + 2 * kSignature.size();
    if (reader.size() - reader.position() < kSignatureBytes) throw BuilderException(kBadSignature);
    const std::uint32_t length = reader.readU32();
    if (length != kSignature.size()) throw BuilderException(kBadSignature);
    const std::u16string signature = reader.readUnits(length);
    if (signature != kSignature) throw BuilderException(kBadSignature);
    if (reader.readU32() != kVersion) throw BuilderException(kBadVersion);
}

std::wstring readBookName(StreamReader& reader) { return reader.readString(); }

bool readBodyVersion0(StreamReader& reader, impl::Book& book, LoadReport& report) noexcept {
    try {
        book.setName(readBookName(reader));
        const std::uint32_t personCount = reader.readU32();
        for (std::uint32_t i = 0; i < personCount; ++i) readPerson(reader, book, report);

        const AddressLookup lookup = buildLookup(book);
        const std::uint32_t groupCount = reader.readU32();
        for (std::uint32_t i = 0; i < groupCount; ++i) readGroup(reader, book, lookup, report);
        return true;  // bytes after the last group are not examined
    } catch (...) {
        return false;
    }
}

}  // namespace addressbook::file
