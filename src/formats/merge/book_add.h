#pragma once
// Import into a book that already holds entries: its destinations, groups and ids stay as they
// are, records equal to a destination it holds are not added again, and the limits count what
// the book holds.
#include "formats/import_result.h"

namespace addressbook {
class Book;
}
class Parser;

// Like mergeRecords, into a book that may hold entries. A record whose name and fax number or
// mail address equal those of a destination the book held before is reported as AlreadyInBook; a
// group named like one the book holds is left out (the book's group stays as it is) and reported
// as GroupAlreadyInBook.
// Errors come in record order, the groups' after the destinations'.
ImportErrors addRecords(const Parser& parser, addressbook::Book& book, int maxPersons, int maxGroups);
