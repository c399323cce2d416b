#pragma once
// The two ways records meet a book: parsed records merged into a new book (import), and a book's
// destinations and groups turned into records (export).
#include <string_view>

#include "formats/import_result.h"

namespace addressbook {
class Book;
}
class Parser;

// Control characters (NUL, tabs and line breaks included) have no place in a stored field: the
// book's readers and the legacy export would cut or split the value at them. Every reader's
// records pass the merge, which refuses them; whatever else writes entries into a book asks too.
bool holdsControl(std::wstring_view text);

ImportErrors mergeRecords(const Parser& parser, addressbook::Book& book, int maxPersons, int maxGroups);

// Adds one PersonInfo per destination and one GroupInfo per group of book to parser, linked as
// the group members are.
void collectRecords(const addressbook::Book& book, Parser& parser);
