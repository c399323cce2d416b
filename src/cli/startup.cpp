/*
 * Sets the per-process state a command relies on and builds its Session. dispatch calls
 * applyCodePage and applyLockWait before running any command: the first writes or validates
 * ZAB_ANSI_CODEPAGE, the second fixes how long the book lock waits. startSession then loads the
 * catalogue from the data folder and settles the language and the line set.
 */
#include "cli/startup.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "addressbook/file/named_mutex.h"
#include "cli/command_line.h"
#include "platform/codepage.h"
#include "platform/environment.h"
#include "platform/utf16.h"

namespace cli {

void applyLockWait(const Options& options) {
    const double seconds = options.lockWaitSeconds.value_or(kDefaultLockWaitSeconds);
    addressbook::file::BookLockWait wait;
    // Seconds are rounded to whole milliseconds: 2.5 gives 2500, and 0.0004 gives 0.
    wait.limit = std::chrono::milliseconds(std::llround(seconds * 1000));
    addressbook::file::setBookLockWait(wait);
}

void applyCodePage(const Options& options) {
    if (options.codePage) {
        if (!platform::isUsableCodePage(*options.codePage)) throw UsageError("unknown code page " + *options.codePage);
        ::setenv("ZAB_ANSI_CODEPAGE", options.codePage->c_str(), 1);
        return;
    }
    // Another code page in its place would accept and write texts the driver reads differently.
    if (const std::string unusable = platform::unusableAnsiCodePageSetting(); !unusable.empty()) {
        throw UsageError("unknown code page " + unusable + " in ZAB_ANSI_CODEPAGE");
    }
}

bool internationalLinesFromMarker(const std::string& markerPath) {
    std::ifstream marker(markerPath, std::ios::binary);
    std::string firstLine;
    if (!marker || !std::getline(marker, firstLine)) return true;
    // A case-sensitive substring test: a first line "DOMESTIC" gives false, while "domestic" gives
    // true, as does a missing or empty file.
    return firstLine.find("DOM") == std::string::npos;
}

Session startSession(const Options& options) {
    const std::string folder = platform::dataDir();
    Session session;
    session.lang = std::make_shared<Lang>(platform::fromUtf8(folder + "/wording/"));
    session.language = options.language ? *options.language : session.lang->language();
    // Only the exact text "japanese" turns Japanese mode on; "Japanese" does not.
    session.nonJapanese = session.language != L"japanese";
    session.internationalLines =
        options.internationalLines ? *options.internationalLines : internationalLinesFromMarker(folder + "/destination");
    return session;
}

}  // namespace cli
