// libFuzzer target: the mail-client CSV reader on arbitrary bytes, in memory, in both languages,
// and the records it yields added to a book that already holds an entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_person.h"
#include "formats/merge/book_add.h"
#include "formats/mailcsv/mailcsv_reader.h"

namespace {

void readAndAdd(std::string_view bytes, const wchar_t* language, bool unknownHeaders) {
    MailCsvParser parser;
    parser.setLanguage(language);
    parser.allowUnknownHeaders(unknownHeaders);
    parser.setHeaderField(L"x", MailField::Groups);
    const int result = parser.parseBytes(bytes);
    if (result < 0 || result > 3) std::abort();
    if (result != 0) {
        if (!parser.persons().empty() || !parser.groups().empty()) std::abort();
        return;
    }
    if (parser.columns().size() != parser.headers().size()) std::abort();
    // Every column read as a mail column: another mapping over the same rows.
    parser.remap(std::vector<MailColumn>(parser.headers().size(), MailColumn{MailField::Mail, 0}));
    parser.remap(parser.columns());
    if (parser.persons().size() > 64) return;  // the model's checks are not what is fuzzed here

    auto book = addressbook::createBook(language[0] != L'j', false, L"/nonexistent/fuzz.zab");
    auto held = book->createPerson();
    addressbook::PersonValues values;
    values.add(0, L"a").add(100, L"0");
    if (held->setAll(values, nullptr)) book->addPerson(held);
    const ImportErrors errors = addRecords(parser, *book, 2000, 2000);
    if (book->persons().count() > parser.persons().size() + 1) std::abort();
    (void)errors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAndAdd(bytes, L"japanese", false);
    readAndAdd(bytes, L"english", true);
    return 0;
}
