#pragma once
// Facts about the process and the user that the platform would otherwise provide.
#include <cstdint>
#include <string>

namespace platform {

// Windows language id of the user's default user-interface language: ZAB_UI_LANGID (for example
// "0x0411") when set, else derived from LC_ALL, LC_MESSAGES, LANG; 0x0409 when nothing matches.
std::uint16_t userUiLanguage();

// Language id for a locale name such as "ja_JP.UTF-8"; 0x0409 when unknown.
std::uint16_t languageIdForLocale(const std::string& locale);

// Folder of the running executable (from /proc/self/exe), without a trailing slash.
std::string executableDir();

// Folder of the programs' companion files (wording/, resource sets, help/, the marker file):
// dataDirFor(executableDir()).
std::string dataDir();

// A build tree keeps the companion files beside the executable; an installed tree keeps them in
// the data folder relative to it (../share/addressbookeditor). The folder beside the executable
// wins when it holds a wording/ folder, the installed one when it exists; otherwise the folder
// beside the executable, so that a bare copy looks for nothing elsewhere.
std::string dataDirFor(const std::string& executableFolder);

// The user's documents folder: XDG_DOCUMENTS_DIR, else $HOME/Documents.
std::string documentsDir();

}  // namespace platform
