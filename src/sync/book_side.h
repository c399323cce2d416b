#pragma once
// The book as the sync engine sees it, and the engine's book operations carried out on it through
// the model's own edit protocol (setAll on a copy, committed all or nothing).
#include <string>
#include <vector>

#include "addressbook/book.h"
#include "sync/engine.h"

namespace zsync {

struct BookView {
    BookSide side;
    std::vector<addressbook::Person*> persons;  // in book order, index as in side.persons
    std::vector<addressbook::Group*> groups;
};

BookView readBook(const addressbook::Book& book);

// -1 when book could take the entry, otherwise the first code the importer gives it. A group
// named like one the book holds passes: pairing by name decides about those.
int checkEntry(addressbook::Book& book, bool japanese, Kind kind, const Fields& fields);

// Carries out plan's book operations. One that the model refuses after all is reported in plan's
// skipped list and its link is dropped from plan.next. Afterwards plan.next's destinations carry
// the ids of their addresses.
void applyToBook(addressbook::Book& book, const BookView& view, bool japanese, Plan& plan);

}  // namespace zsync
