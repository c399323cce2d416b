/*
 * Adds parsed records to a book that already holds entries, by filtering them and passing the rest
 * to mergeRecords. Destinations matching a held name plus fax or mail, and groups named like a
 * held group, are set aside by Skipped. The remaining records, with the notices of records not
 * skipped, go into a RecordSelection, a Parser that only returns them. Afterwards the skipped
 * records' errors are woven among the merge's errors by their position among the parser's records.
 */
#include "formats/merge/book_add.h"

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <unordered_set>

#include "addressbook/book.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "formats/merge/book_records.h"
#include "formats/parser.h"

namespace {

// The records of another parser without the ones the book already holds.
class RecordSelection : public Parser {
public:
    RecordSelection(std::vector<PersonInfo*> persons, std::vector<GroupInfo*> groups)
        : persons_(std::move(persons)), groups_(std::move(groups)) {}
    RecordSelection(const RecordSelection&) = delete;
    std::vector<PersonInfo*> persons() const override { return persons_; }
    std::vector<GroupInfo*> groups() const override { return groups_; }

private:
    std::vector<PersonInfo*> persons_;
    std::vector<GroupInfo*> groups_;
};

// Fax numbers are compared without the separators people write differently.
std::wstring faxKey(const std::wstring& name, const std::wstring& fax) {
    // The name and a line break come first, so equal numbers under different names never match.
    // Example: name "A" with fax "03-1234 5678" gives "A\n0312345678".
    std::wstring key = name;
    key.push_back(L'\n');
    for (wchar_t c : fax) {
        if (c != L'-' && c != L' ') key.push_back(c);
    }
    return key;
}

// Mail addresses are compared without regard to case.
std::wstring mailKey(const std::wstring& name, const std::wstring& mail) {
    std::wstring key = name;
    key.push_back(L'\n');
    for (wchar_t c : mail) key.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    return key;
}

struct HeldDestinations {
    std::unordered_set<std::wstring> byFax;
    std::unordered_set<std::wstring> byMail;

    // Built from the book before anything is added, so records of the same import are never
    // matched against each other.
    explicit HeldDestinations(const addressbook::Book& book) {
        for (const addressbook::Person* person : book.persons()) {
            const std::wstring name = person->get(0);
            // Key 100 holds the fax and 200 the mail, compared in holds with the record's fields 6
            // and 8. An empty address adds no key.
            if (const std::wstring fax = person->get(100); !fax.empty()) byFax.insert(faxKey(name, fax));
            if (const std::wstring mail = person->get(200); !mail.empty()) byMail.insert(mailKey(name, mail));
        }
    }

    bool holds(const PersonInfo& record) const {
        const std::wstring name = record.field(0);
        const std::wstring fax = record.field(6);
        const std::wstring mail = record.field(8);
        // Either address alone is enough for a match; a record with neither is never held.
        return (!fax.empty() && byFax.count(faxKey(name, fax)) != 0) ||
               (!mail.empty() && byMail.count(mailKey(name, mail)) != 0);
    }
};

// These are the codes mergeRecords reports during its group pass. They tell which merged errors
// come after every destination.
bool isGroupError(std::int32_t code) {
    return code == static_cast<std::int32_t>(ImportErrorCode::IllegalGroupName) ||
           code == static_cast<std::int32_t>(ImportErrorCode::IllegalGroupFurigana) ||
           code == static_cast<std::int32_t>(ImportErrorCode::TooManyGroups);
}

int remaining(int limit, std::size_t held) {
    // A negative limit counts as zero. Example: limit 100 with 30 held gives 70, and limit 100
    // with 120 held gives 0.
    return held >= static_cast<std::size_t>(std::max(limit, 0)) ? 0 : limit - static_cast<int>(held);
}

// Records the book already holds, reported by their position among the records.
template <typename Record>
struct Skipped {
    std::vector<Record*> kept;
    ImportErrors errors;
    std::vector<std::size_t> positions;
    std::unordered_map<std::int32_t, std::size_t> positionOfIndex;  // first record with the index

    template <typename Held>
    Skipped(const std::vector<Record*>& records, ImportErrorCode code, const Held& held) {
        for (std::size_t n = 0; n < records.size(); ++n) {
            // Every record gets a position, kept or skipped, so the merge's errors for kept
            // records can be ordered against the skipped ones.
            positionOfIndex.try_emplace(records[n]->index, n);
            if (held(*records[n])) {
                errors.push_back({records[n]->index, static_cast<std::int32_t>(code)});
                positions.push_back(n);
            } else {
                kept.push_back(records[n]);
            }
        }
    }

    // Appends error to result after the skipped records that come before it.
    void interleave(const ImportError& error, ImportErrors& result, std::size_t& next) const {
        const auto found = positionOfIndex.find(error.index);
        const std::size_t position = found == positionOfIndex.end() ? positionOfIndex.size() : found->second;
        while (next < errors.size() && positions[next] <= position) result.push_back(errors[next++]);
        result.push_back(error);
    }
    void flush(ImportErrors& result, std::size_t& next) const {
        while (next < errors.size()) result.push_back(errors[next++]);
    }
};

}  // namespace

ImportErrors addRecords(const Parser& parser, addressbook::Book& book, int maxPersons, int maxGroups) {
    const HeldDestinations heldPersons(book);
    std::unordered_set<std::wstring> heldGroups;
    for (const addressbook::Group* group : book.groups()) heldGroups.insert(group->get(1000));

    const Skipped<PersonInfo> persons(parser.persons(), ImportErrorCode::AlreadyInBook,
                                      [&heldPersons](const PersonInfo& record) { return heldPersons.holds(record); });
    const Skipped<GroupInfo> groups(parser.groups(), ImportErrorCode::GroupAlreadyInBook,
                                    [&heldGroups](const GroupInfo& record) { return heldGroups.count(record.name()) != 0; });

    RecordSelection selection(persons.kept, groups.kept);
    // The readers' notices go along, except those of records that were not added again.
    std::unordered_set<std::int32_t> skippedIndices;
    // Only the skipped destinations' indices are collected here. A notice whose index belongs to a
    // skipped group still goes along.
    for (const ImportError& skipped : persons.errors) skippedIndices.insert(skipped.index);
    for (const ImportError& notice : parser.notices()) {
        if (skippedIndices.count(notice.index) == 0) selection.addNotice(notice.index, static_cast<ImportErrorCode>(notice.code));
    }
    // The merge sees only the room left. Example: maxPersons 500 with 480 destinations held lets
    // at most 20 records in.
    const ImportErrors merged = mergeRecords(selection, book, remaining(maxPersons, book.persons().count()),
                                             remaining(maxGroups, book.groups().count()));

    // The skipped records go between the merge's errors by record order, destinations first.
    ImportErrors result;
    result.reserve(merged.size() + persons.errors.size() + groups.errors.size());
    std::size_t nextPerson = 0, nextGroup = 0;
    for (const ImportError& error : merged) {
        // A group error means the merge has passed every destination, so all skipped destinations
        // still waiting go out first.
        if (isGroupError(error.code)) {
            persons.flush(result, nextPerson);
            groups.interleave(error, result, nextGroup);
        } else {
            persons.interleave(error, result, nextPerson);
        }
    }
    // Skipped records after the last merged error come at the end, destinations before groups.
    persons.flush(result, nextPerson);
    groups.flush(result, nextGroup);
    return result;
}
