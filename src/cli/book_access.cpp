#include "cli/book_access.h"

#include "addressbook/create_book.h"
#include "addressbook/impl/book.h"

namespace cli {

namespace {

std::string reason(int code) {
    switch (code) {
        case 1: return "the file could not be locked, opened or written, or it is write-protected";
        case 2: return "not an address book file";
        case 3: return "unknown file version";
        case 4: return "the file is damaged or could not be read or written";
        case 5: return "the file does not exist";
        default: return "unexpected result";
    }
}

}  // namespace

std::shared_ptr<addressbook::impl::Book> makeBook(const Session& session, const std::wstring& path) {
    return std::dynamic_pointer_cast<addressbook::impl::Book>(
        addressbook::createBook(session.nonJapanese, session.internationalLines, path));
}

std::string loadFailureMessage(const std::string& book, int code) {
    return "zabtool: cannot load " + book + ": " + reason(code) + " (code " + std::to_string(code) + ")";
}

std::string saveFailureMessage(const std::string& book, int code) {
    return "zabtool: cannot save " + book + ": " + reason(code) + " (code " + std::to_string(code) + ")";
}

}  // namespace cli
