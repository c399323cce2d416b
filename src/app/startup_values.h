#pragma once
// The values start-up works out before the main dialog runs. Plain data work, no windowing system:
// the editor finds its companion files beside its own executable (installed: in the data folder
// relative to it), never through the current folder.
#include <cstdint>
#include <string>

class CMyCommandLineInfo;

namespace app {

// Folder of the companion files (platform::dataDir()), without a trailing slash.
std::wstring editorFolder();

// Folder part of an executable path: everything before the last '/'; a path without one is used
// whole.
std::wstring folderOfExecutable(const std::wstring& executablePath);

// File name of an executable path without its folder and extension ("AddressBookEditor").
std::wstring executableBaseName(const std::wstring& executablePath);

// editorFolder + "/wording/": where the catalogue lies.
std::wstring wordingFolder(const std::wstring& editorFolder);

// editorFolder + "/help/": where the help collections lie.
std::wstring helpFolder(const std::wstring& editorFolder);

// The help collection for a catalogue language: helpFolder + language + ".qhc", or the English
// one when that file is missing and the English one is not.
std::wstring helpFilePath(const std::wstring& editorFolder, const std::wstring& language);

// The resource set bundle for a catalogue language: "resource_jp.rcc" for exactly "japanese",
// "resource_other.rcc" for every other name.
std::wstring resourceSetFileName(const std::wstring& language);
std::wstring resourceSetPath(const std::wstring& editorFolder, const std::wstring& language);

// False only when the language is "japanese" and the Japanese set was registered: only that layout
// has the phonetic fields and the honorific.
bool westernLayout(const std::wstring& language, bool resourceSetRegistered);

// Started by the fax driver: both the parent window and the book were given.
bool driverLaunched(const CMyCommandLineInfo& commandLine);

// The book to open at start: the target when one was given, else the path given alone, made
// absolute against currentFolder and lexically normal (the recent-files list and the book's lock
// need one full spelling per file); empty for none.
std::wstring bookToOpen(const CMyCommandLineInfo& commandLine, const std::wstring& currentFolder);

// Parent window id from the hwnd text, read as unsigned hexadecimal by the C library's rules
// (leading blanks, optional 0x, reading stops at the first non-digit; no digits give 0). A text of
// at most 8 characters is read as a 32-bit number, a longer one as a 64-bit number.
std::uint64_t parentWindowId(const std::wstring& hwnd);

}  // namespace app
