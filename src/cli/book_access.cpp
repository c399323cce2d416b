#include "cli/book_access.h"

#include <iostream>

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

bool refuseLeftOut(const Options& options, const std::string& book, const addressbook::file::LoadReport& report,
                   const std::string& consequence) {
    if (report.personsLeftOut + report.groupsLeftOut == 0 || options.dropUnreadable) return false;
    std::cerr << "zabtool: " << report.personsLeftOut << " destination(s) and " << report.groupsLeftOut
              << " group(s) of " << book << " break their rules under the present settings and could not be read; "
              << consequence << " (give --drop-unreadable to go on)\n";
    return true;
}

std::string loadFailureMessage(const std::string& book, int code) {
    return "zabtool: cannot load " + book + ": " + reason(code) + " (code " + std::to_string(code) + ")";
}

std::string saveFailureMessage(const std::string& book, int code) {
    return "zabtool: cannot save " + book + ": " + reason(code) + " (code " + std::to_string(code) + ")";
}

}  // namespace cli
