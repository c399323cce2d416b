#pragma once
// The two ways records meet a book: parsed records merged into a new book (import), and a book's
// destinations and groups turned into records (export).
#include "formats/import_result.h"

namespace addressbook {
class Book;
}
class Parser;

ImportErrors mergeRecords(const Parser& parser, addressbook::Book& book, int maxPersons, int maxGroups);

// Adds one PersonInfo per destination and one GroupInfo per group of book to parser, linked as
// the group members are.
void collectRecords(const addressbook::Book& book, Parser& parser);
