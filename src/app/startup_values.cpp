/*
 * String and path helpers that start-up uses to name its companion files, the book to open and the
 * parent window. Folder joins go through joinFolder, which avoids a doubled slash. Only
 * helpFilePath touches the file system, and only to test whether two candidate files exist.
 * parentWindowId parses hexadecimal text and leaves errno as it found it.
 */
#include "app/startup_values.h"

#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "app/command_line.h"
#include "platform/environment.h"
#include "platform/utf16.h"

namespace app {

namespace {

// "/" with "help/" gives "/help/", and "/opt/zab" with "help/" gives "/opt/zab/help/"; an empty
// folder gives "/help/".
std::wstring joinFolder(const std::wstring& folder, const std::wstring& rest) {
    // The root folder already ends with its slash.
    if (!folder.empty() && folder.back() == L'/') return folder + rest;
    return folder + L"/" + rest;
}

}  // namespace

std::wstring editorFolder() {
    return platform::fromUtf8(platform::dataDir());
}

std::wstring folderOfExecutable(const std::wstring& executablePath) {
    const auto slash = executablePath.rfind(L'/');
    // "zab" has no slash and is returned whole, not as an empty folder.
    if (slash == std::wstring::npos) return executablePath;
    // "/usr/bin/zab" gives "/usr/bin", while "/zab" keeps the root as "/" rather than giving an
    // empty string.
    return slash == 0 ? std::wstring(L"/") : executablePath.substr(0, slash);
}

std::wstring executableBaseName(const std::wstring& executablePath) {
    const auto slash = executablePath.rfind(L'/');
    std::wstring name =
        slash == std::wstring::npos ? executablePath : executablePath.substr(slash + 1);
    // A leading dot names a hidden file, not an extension.
    const auto dot = name.rfind(L'.');
    // "zab.bin" gives "zab", "a.b.c" gives "a.b", and ".zabrc" stays whole because its dot is at
    // position 0.
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name;
}

std::wstring wordingFolder(const std::wstring& editorFolder) {
    return joinFolder(editorFolder, L"wording/");
}

std::wstring helpFolder(const std::wstring& editorFolder) {
    return joinFolder(editorFolder, L"help/");
}

std::wstring helpFilePath(const std::wstring& editorFolder, const std::wstring& language) {
    const std::wstring own = helpFolder(editorFolder) + language + L".qhc";
    const std::wstring english = helpFolder(editorFolder) + L"english.qhc";
    std::error_code error;
    // The error_code overload makes a missing or unreadable file count as absent instead of
    // throwing. The English file is chosen only when the own file is absent and English exists;
    // otherwise the own path is returned, even when it is missing too.
    if (!std::filesystem::is_regular_file(platform::toUtf8(own), error) &&
        std::filesystem::is_regular_file(platform::toUtf8(english), error))
        return english;
    return own;
}

std::wstring resourceSetFileName(const std::wstring& language) {
    // The comparison is exact and case-sensitive, so "Japanese" selects the other set.
    return language == L"japanese" ? L"resource_jp.rcc" : L"resource_other.rcc";
}

std::wstring resourceSetPath(const std::wstring& editorFolder, const std::wstring& language) {
    return joinFolder(editorFolder, resourceSetFileName(language));
}

bool westernLayout(const std::wstring& language, bool resourceSetRegistered) {
    return !(language == L"japanese" && resourceSetRegistered);
}

bool driverLaunched(const CMyCommandLineInfo& commandLine) {
    return !commandLine.hwnd.empty() && !commandLine.target.empty();
}

std::wstring bookToOpen(const CMyCommandLineInfo& commandLine, const std::wstring& currentFolder) {
    // A target wins even when a file name was also given, and it is returned without being
    // normalised.
    if (!commandLine.target.empty()) return commandLine.target;
    const std::wstring& path = commandLine.fileName;
    if (path.empty()) return path;
    // "a/../b.zab" and "b.zab" must name the same lock and the same recent-files entry.
    const std::wstring full = path.front() == L'/' ? path : joinFolder(currentFolder, path);
    // With currentFolder "/home/u", "a/../b.zab" becomes "/home/u/b.zab".
    return std::filesystem::path(full).lexically_normal().wstring();
}

std::uint64_t parentWindowId(const std::wstring& hwnd) {
    if (hwnd.empty()) return 0;
    // wcstoull sets errno to ERANGE on overflow; restoring it hides that from callers that check
    // errno.
    const int savedErrno = errno;
    // Out of range saturates, as the C library does.
    const unsigned long long value = std::wcstoull(hwnd.c_str(), nullptr, 16);
    errno = savedErrno;
    // Eight characters hold at most a 32-bit number; it widens without sign extension.
    if (platform::utf16Length(hwnd) <= 8) return static_cast<std::uint32_t>(value);
    return value;
}

}  // namespace app
