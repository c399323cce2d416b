// zabtool sync: two-way sync of a book with a CardDAV address book.
#include <fstream>
#include <iostream>

#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/startup.h"
#include "platform/utf16.h"
#include "sync/sync_run.h"

namespace cli {
namespace {

// Holds the sync command's own flags and its two positional arguments, BOOK and URL; preferBook
// becomes true only with --prefer book.
struct SyncArguments {
    std::optional<std::string> user;
    std::optional<std::string> passwordFile;
    bool preferBook = false;
    bool dryRun = false;
    std::string book;
    std::string url;
};

SyncArguments syncArguments(const std::vector<std::string>& args) {
    SyncArguments parsed;
    std::vector<std::string> positional;
    auto value = [&](std::size_t& i, const std::string& name) -> std::string {
        const std::string& arg = args[i];
        // An empty value after '=' is returned as it is: "--user=" gives an empty user name.
        if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) return arg.substr(name.size() + 1);
        if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
        return args[++i];
    };
    auto named = [](const std::string& arg, const std::string& name) {
        // Matches the bare flag or the flag followed by '=', so "--username" is not taken for
        // --user and falls through to the unknown-flag error.
        return arg == name || arg.rfind(name + "=", 0) == 0;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (named(arg, "--user")) {
            parsed.user = value(i, "--user");
        } else if (named(arg, "--password-file")) {
            parsed.passwordFile = value(i, "--password-file");
        } else if (named(arg, "--prefer")) {
            const std::string prefer = value(i, "--prefer");
            if (prefer != "server" && prefer != "book") throw UsageError("--prefer takes server or book, not '" + prefer + "'");
            parsed.preferBook = prefer == "book";
        } else if (arg == "--dry-run") {
            parsed.dryRun = true;
        } else if (arg.starts_with("--")) {
            throw UsageError("sync does not know " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) throw UsageError("sync takes BOOK and URL");
    parsed.book = positional[0];
    parsed.url = positional[1];
    if (!parsed.url.starts_with("http://") && !parsed.url.starts_with("https://"))
        throw UsageError("the URL must start with http:// or https://");
    return parsed;
}

// The first line of the file, else ZAB_DAV_PASSWORD; never from the command line.
std::string password(const SyncArguments& parsed) {
    // Called only when --user is given. A file that opens but is empty gives an empty password,
    // and so does an unset variable.
    if (parsed.passwordFile) {
        std::ifstream in(*parsed.passwordFile, std::ios::binary);
        if (!in) throw UsageError("cannot read the password file " + *parsed.passwordFile);
        std::string line;
        std::getline(in, line);
        // Strips the carriage return that a file with Windows line endings leaves before the
        // newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    const char* env = std::getenv("ZAB_DAV_PASSWORD");
    return env ? env : "";
}

// Each numeric field key becomes a quoted JSON object key, since JSON keys are strings: field 100
// holding "0312" gives {"100": "0312"}.
std::string fieldsJson(const zsync::Fields& fields) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : fields) {
        out += first ? "" : ", ";
        first = false;
        out += "\"" + std::to_string(key) + "\": " + jsonString(value);
    }
    return out + "}";
}

// Writes a single JSON object: the six counts, then one object per conflict naming the side kept
// and the values lost, then one object per skipped href with its code.
std::string report(const zsync::Plan& plan) {
    const zsync::Counts& c = plan.counts;
    std::string out = "{\"added_to_book\": " + std::to_string(c.addedToBook) +
                      ", \"updated_in_book\": " + std::to_string(c.updatedInBook) +
                      ", \"deleted_from_book\": " + std::to_string(c.deletedFromBook) +
                      ", \"added_to_server\": " + std::to_string(c.addedToServer) +
                      ", \"updated_on_server\": " + std::to_string(c.updatedOnServer) +
                      ", \"deleted_from_server\": " + std::to_string(c.deletedFromServer) + ",\n \"conflicts\": [";
    for (std::size_t i = 0; i < plan.conflicts.size(); ++i) {
        const zsync::Conflict& conflict = plan.conflicts[i];
        zsync::Fields lost = conflict.lost;
        std::string lostJson = fieldsJson(lost);
        // The members are spliced in by dropping the closing brace: "{}" becomes {"members": ...},
        // while {"0": "A"} gets a comma before the members key.
        if (conflict.lostMembers) {
            lostJson.pop_back();
            lostJson += std::string(lost.empty() ? "" : ", ") + "\"members\": " + jsonString(*conflict.lostMembers) + "}";
        }
        out += (i ? ",\n  " : "\n  ") + std::string("{\"name\": ") + jsonString(conflict.name) + ", \"kept\": \"" +
               (conflict.keptServer ? "server" : "book") + "\", \"lost\": " + lostJson + "}";
    }
    out += "],\n \"skipped\": [";
    for (std::size_t i = 0; i < plan.skipped.size(); ++i) {
        // The href is held as UTF-8 and converted to wide text, so jsonString writes it as UTF-8
        // again with the escapes JSON needs.
        out += (i ? ",\n  " : "\n  ") + std::string("{\"href\": ") + jsonString(platform::fromUtf8(plan.skipped[i].href)) +
               ", \"code\": " + std::to_string(plan.skipped[i].code) + "}";
    }
    return out + "]}\n";
}

}  // namespace

// Credentials are filled in, and the password read, only when --user is given; without it,
// run.credentials is left as constructed.
int runSync(const Options& options, const std::vector<std::string>& args) {
    const SyncArguments parsed = syncArguments(args);
    zsync::RunOptions run;
    run.url = parsed.url;
    run.preferBook = parsed.preferBook;
    run.dryRun = parsed.dryRun;
    if (parsed.user) {
        run.credentials.given = true;
        run.credentials.user = *parsed.user;
        run.credentials.password = password(parsed);
    }
    const std::wstring path = bookPath(parsed.book);
    // The sync state file sits beside the book: the book's path plus ".sync".
    run.statePath = platform::toUtf8(path) + ".sync";
    const Session session = startSession(options);
    run.japanese = !session.nonJapanese;
    const auto book = makeBook(session, path);  // before the lock: making it peeks at the file

    // One hold of the lock from load to save: the fax driver and the editor wait meanwhile.
    addressbook::file::BookFileSession file(path);
    addressbook::file::LoadReport loaded;
    // A load failure exits 5 with the load's message, before runSync is called.
    if (const int code = file.load(*book, loaded); code != 0) {
        std::cerr << loadFailureMessage(parsed.book, code) << '\n';
        return 5;
    }
    if (refuseLeftOut(options, parsed.book, loaded, "saving would remove them from the file")) return kLeftOutStatus;

    // runSync gets the save as a callback, so the save goes through the file session opened above
    // while it still holds the lock.
    const zsync::RunResult result = zsync::runSync(*book, run, [&] { return file.save(*book); });
    if (result.exit != 0) {
        std::cerr << "zabtool: " << result.error << '\n';
        return result.exit;
    }
    // The JSON report goes to stdout only on success; on failure, only the error reaches stderr.
    std::cout << report(result.plan);
    return 0;
}

}  // namespace cli
