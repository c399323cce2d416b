// zabtool add BOOK KEY=VALUE...: one new destination, applied as the editor's Add button applies a
// cleared form, so that the book holds the same bytes as one built through the editor.
#include <algorithm>
#include <array>
#include <iostream>
#include <map>

#include "addressbook/editable_person.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"

namespace cli {

namespace {

// The form's keys in the order the editor hands them over, with a cleared form's values.
struct FormField {
    std::uint16_t key;
    const wchar_t* cleared;
};
constexpr std::array<FormField, 14> kForm = {{
    {0, L""}, {1, L""}, {2, L""}, {3, L""}, {4, L""}, {5, L""}, {101, L"g3"}, {201, L"off"}, {301, L"h323"},
    {401, L"off"}, {100, L""}, {200, L""}, {300, L""}, {400, L""},
}};

// The editor's limit on the number of destinations in one book.
constexpr std::size_t kMaxPersons = 2000;

bool isJapaneseOnly(std::uint16_t key) { return key == 1 || key == 3 || key == 5; }

std::uint16_t parseKey(const std::string& text, const std::string& arg) {
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw UsageError("not a property key in " + arg);
    }
    const unsigned long key = std::stoul(text);
    if (key > 0xFFFF) throw UsageError("not a property key in " + arg);
    return static_cast<std::uint16_t>(key);
}

struct GivenValue {
    std::uint16_t key;
    std::wstring text;
};

std::vector<GivenValue> parseValues(const std::vector<std::string>& args) {
    std::vector<GivenValue> given;
    for (const std::string& arg : args) {
        const auto equals = arg.find('=');
        if (equals == std::string::npos) throw UsageError("expected KEY=VALUE, got " + arg);
        const std::uint16_t key = parseKey(arg.substr(0, equals), arg);
        if (std::any_of(given.begin(), given.end(), [key](const GivenValue& v) { return v.key == key; })) {
            throw UsageError("key " + std::to_string(key) + " is given twice");
        }
        given.push_back({key, argumentText(arg.substr(equals + 1))});
    }
    return given;
}

addressbook::PersonValues formValues(const std::vector<GivenValue>& given, bool nonJapanese) {
    const auto find = [&given](std::uint16_t key) {
        return std::find_if(given.begin(), given.end(), [key](const GivenValue& v) { return v.key == key; });
    };
    addressbook::PersonValues values;
    for (const FormField& field : kForm) {
        const auto it = find(field.key);
        if (it != given.end()) {
            values.add(field.key, it->text);
        } else if (!(nonJapanese && isJapaneseOnly(field.key))) {
            values.add(field.key, field.cleared);
        }
    }
    for (const GivenValue& value : given) {
        const bool onForm = std::any_of(kForm.begin(), kForm.end(), [&value](const FormField& f) { return f.key == value.key; });
        if (!onForm) values.add(value.key, value.text);
    }
    return values;
}

}  // namespace

int runAdd(const Options& options, const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("add takes BOOK KEY=VALUE...");
    const std::wstring path = bookPath(args[0]);
    const std::vector<GivenValue> given = parseValues({args.begin() + 1, args.end()});
    const Session session = startSession(options);
    const auto book = makeBookToLoad(session, path);

    // One hold of the lock from load to save, so that a writer in between cannot lose its work.
    addressbook::file::BookFileSession file(path);
    if (const int refused = loadToChange(options, file, *book, args[0]); refused != 0) return refused;
    if (book->persons().count() >= kMaxPersons) {
        std::cerr << "zabtool: " << args[0] << " already holds " << kMaxPersons << " destinations\n";
        return 1;
    }

    const auto person = book->createPerson();
    addressbook::FieldErrors errors;
    if (!person->setAll(formValues(given, session.nonJapanese), &errors)) return printRefusal(errors);
    if (!book->addPerson(person)) {
        std::cerr << "zabtool: the book refused the destination\n";
        return 1;
    }
    return saveChanged(file, *book, args[0]);
}

}  // namespace cli
