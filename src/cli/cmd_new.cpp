// zabtool new BOOK [NAME]: an empty book, named NAME or the catalogue's default book name.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "addressbook/impl/book.h"
#include "cli/book_access.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/startup.h"
#include "platform/utf16.h"

namespace cli {

int runNew(const Options& options, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) throw UsageError("new takes BOOK [NAME]");
    const std::wstring path = bookPath(args[0]);
    const std::wstring givenName = args.size() == 2 ? argumentText(args[1]) : std::wstring();
    const Session session = startSession(options);
    const std::wstring name = args.size() == 2 ? givenName : session.lang->text(L"default_address_name");

    // Claiming the name first refuses an existing file even when another process creates one at
    // the same moment; the save then replaces the empty placeholder.
    const std::string file = platform::toUtf8(path);
    const int claim = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claim < 0) {
        if (errno == EEXIST) {
            std::cerr << "zabtool: " << args[0] << " already exists\n";
            return 1;
        }
        std::cerr << "zabtool: cannot create " << args[0] << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    ::close(claim);

    const auto book = makeBook(session, path);
    if (const int verdict = book->setName(name); verdict != 0) {
        ::unlink(file.c_str());
        std::cerr << "zabtool: the book name is not accepted (verdict " << verdict << ")\n";
        return 1;
    }
    if (const int code = book->save(); code != 0) {
        ::unlink(file.c_str());
        std::cerr << saveFailureMessage(args[0], code) << '\n';
        return 2;
    }
    return 0;
}

}  // namespace cli
