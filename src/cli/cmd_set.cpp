// zabtool set BOOK INDEX KEY=VALUE...: changes one destination as the editor's Update does.
#include <algorithm>
#include <iostream>

#include "addressbook/editable_person.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"

namespace cli {

// Nine digits at most keeps the value below one billion, so stoul cannot overflow. No sign, space
// or empty text is accepted, and "007" gives 7.
std::size_t parseIndex(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("not an index: " + text);
    return static_cast<std::size_t>(std::stoul(text));
}

namespace {

// Each argument is KEY=VALUE, with KEY a decimal number from 0 to 65535 given at most once.
// "100=03 1234" gives key 100 and the text after the first '=', which may be empty. "x=1", "=1",
// "70000=1", an argument without '=' or a repeated key each end as a usage error.
addressbook::PersonValues givenValues(const std::vector<std::string>& args) {
    addressbook::PersonValues values;
    std::vector<std::uint16_t> seen;
    for (const std::string& arg : args) {
        const auto equals = arg.find('=');
        const std::string key = equals == std::string::npos ? std::string() : arg.substr(0, equals);
        // The five-digit limit keeps stoul in range before the 0xFFFF test, which then rejects
        // 65536 to 99999.
        if (key.empty() || key.size() > 5 || key.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(key) > 0xFFFF) {
            throw UsageError("expected KEY=VALUE, got " + arg);
        }
        const auto number = static_cast<std::uint16_t>(std::stoul(key));
        if (std::find(seen.begin(), seen.end(), number) != seen.end())
            throw UsageError("key " + std::to_string(number) + " is given twice");
        seen.push_back(number);
        values.add(number, argumentText(arg.substr(equals + 1)));
    }
    return values;
}

}  // namespace

// The values are checked for form before the book loads. Whether they are accepted is decided on a
// clone, and the destination takes the clone's values only after setAll accepted every one, so a
// refused value leaves the person as loaded and nothing is saved.
int runSet(const Options& options, const std::vector<std::string>& args) {
    if (args.size() < 3) throw UsageError("set takes BOOK INDEX KEY=VALUE...");
    const std::wstring path = bookPath(args[0]);
    const std::size_t index = parseIndex(args[1]);
    const addressbook::PersonValues values = givenValues({args.begin() + 2, args.end()});
    const Session session = startSession(options);
    const auto book = makeBookToLoad(session, path);

    addressbook::file::BookFileSession file(path);
    if (const int refused = loadToChange(options, file, *book, args[0]); refused != 0) return refused;
    if (index >= book->persons().count()) {
        std::cerr << "zabtool: " << args[0] << " has no destination " << index << '\n';
        return kUsageError;
    }
    addressbook::Person* person = book->persons()[index];
    const auto copy = person->clone();
    addressbook::FieldErrors errors;
    // A missing clone or any refused field ends the command through printRefusal, with its status,
    // before the book is changed.
    if (!copy || !copy->setAll(values, &errors)) return printRefusal(errors);
    if (!person->assign(copy)) {
        std::cerr << "zabtool: the book refused the change\n";
        return 1;
    }
    return saveChanged(file, *book, args[0]);
}

}  // namespace cli
