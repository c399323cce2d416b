#pragma once
// One sync of a loaded book with a CardDAV address book: list, fetch what changed, plan, apply on
// the server, apply to the book, save the book and the state.
#include <functional>
#include <string>

#include "addressbook/book.h"
#include "sync/engine.h"
#include "sync/http.h"

namespace zsync {

struct RunOptions {
    std::string url;
    Credentials credentials;
    bool preferBook = false;
    bool dryRun = false;
    bool japanese = false;
    std::string statePath;
    std::size_t maxPersons = 2000;
    std::size_t maxGroups = 2000;
};

struct RunResult {
    int exit = 0;         // 0 done, 7 server unreachable or in error, 8 credentials refused, 5 book not saved
    std::string error;    // for stderr, free of credentials
    Plan plan;
    int requests = 0;     // HTTP requests sent
    bool bookSaved = false;
};

// saveBook writes the book and answers its file result code; it is called only when the sync
// changed the book.
RunResult runSync(addressbook::Book& book, const RunOptions& options, const std::function<int()>& saveBook);

}  // namespace zsync
