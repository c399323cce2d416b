#pragma once
// The start-up defaults zabtool shares with the editor: the catalogue language beside the
// executable, the marker file `destination` for the line set, and the ANSI code page.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "lang/lang.h"

namespace cli {

// What the options and the defaults decide for one run.
struct Session {
    std::shared_ptr<Lang> lang;   // the catalogue beside the executable (texts may be empty)
    std::wstring language;        // --language, else the catalogue's language
    bool nonJapanese = true;      // the language is not "japanese"
    bool internationalLines = true;
};

// Sets ZAB_ANSI_CODEPAGE from --codepage. Must run before anything converts text, because the
// code page is chosen once per process. UsageError when iconv does not know the name given, or,
// without --codepage, the one ZAB_ANSI_CODEPAGE names.
void applyCodePage(const Options& options);

// Bounds every wait for a book's lock: --lock-wait, else kDefaultLockWaitSeconds. A tool run from a
// script must not hang behind another program's lock.
void applyLockWait(const Options& options);

// Loads the catalogue from dataDir() + "/wording/" and fills in every default the options
// leave open.
Session startSession(const Options& options);

// The editor's marker rule: true (international) unless the file opens and its first line
// contains "DOM".
bool internationalLinesFromMarker(const std::string& markerPath);

}  // namespace cli
