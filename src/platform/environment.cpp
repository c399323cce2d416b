/*
 * Derives the user-interface language id from ZAB_UI_LANGID or the locale variables. It also finds
 * the executable's folder from /proc, the data folder, and the documents folder from environment
 * variables. dataDir composes executableDir with dataDirFor, which probes for a build-tree layout
 * before an installed one.
 */
#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>

// The data folder relative to the program folder in an installed tree; the build sets it from
// the install layout.
#ifndef ZAB_DATA_FROM_BIN
#define ZAB_DATA_FROM_BIN "../share/addressbookeditor"
#endif

namespace platform {

std::uint16_t languageIdForLocale(const std::string& locale) {
    // The codeset and modifier are cut off before lookup, so "de_DE.UTF-8" matches "de_DE".
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    static const std::map<std::string, std::uint16_t> byLocale = {
        {"ja_JP", 0x0411}, {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0c09}, {"en_CA", 0x1009},
        {"es_ES", 0x0c0a}, {"es_MX", 0x080a}, {"zh_CN", 0x0804}, {"zh_SG", 0x1004}, {"zh_TW", 0x0404},
        {"zh_HK", 0x0c04}, {"ko_KR", 0x0412}, {"de_DE", 0x0407}, {"de_AT", 0x0c07}, {"de_CH", 0x0807},
        {"fr_FR", 0x040c}, {"fr_CA", 0x0c0c}, {"fr_BE", 0x080c}, {"fr_CH", 0x100c}, {"it_IT", 0x0410},
        {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"ru_RU", 0x0419},
        {"pl_PL", 0x0415}, {"cs_CZ", 0x0405}, {"hu_HU", 0x040e}, {"sv_SE", 0x041d}, {"da_DK", 0x0406},
        {"fi_FI", 0x040b}, {"nb_NO", 0x0414}, {"tr_TR", 0x041f}, {"el_GR", 0x0408}, {"he_IL", 0x040d},
        {"ar_SA", 0x0401}, {"th_TH", 0x041e}, {"vi_VN", 0x042a}, {"uk_UA", 0x0422},
    };
    if (auto it = byLocale.find(name); it != byLocale.end()) return it->second;
    // A bare language ("ja", "de") takes the primary country's id.
    const std::string language = name.substr(0, name.find('_'));
    // std::map iterates in key order, so a bare language takes the alphabetically first key with
    // that prefix: "ja" gives 0x0411, "en" gives en_AU's 0x0c09, "de" gives de_AT's 0x0c07. "C"
    // matches nothing and falls to 0x0409.
    for (const auto& [key, id] : byLocale) {
        if (key.compare(0, language.size() + 1, language + "_") == 0) return id;
    }
    return 0x0409;
}

std::uint16_t userUiLanguage() {
    if (const char* forced = std::getenv("ZAB_UI_LANGID"); forced && *forced) {
        // With base 0, strtoul accepts "0x0411" as well as decimal "1041". Text that does not
        // parse gives 0, and the cast keeps only the low 16 bits.
        return static_cast<std::uint16_t>(std::strtoul(forced, nullptr, 0));
    }
    // LC_MESSAGES rather than LC_CTYPE is consulted, since this is the language of messages.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(var); value && *value) return languageIdForLocale(value);
    }
    return 0x0409;
}

std::string executableDir() {
    char buffer[PATH_MAX];
    // readlink does not write a terminating NUL, so the returned length n is used. Failure gives
    // ".".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    const std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string dataDirFor(const std::string& executableFolder) {
    if (isDirectory(executableFolder + "/wording")) return executableFolder;
    const std::string installed =
        std::filesystem::path(executableFolder + "/" ZAB_DATA_FROM_BIN).lexically_normal().string();
    if (isDirectory(installed)) {
        // A layout given with a trailing slash must not give "//" in the paths built on it.
        return installed.size() > 1 && installed.back() == '/' ? installed.substr(0, installed.size() - 1)
                                                                : installed;
    }
    return executableFolder;
}

std::string dataDir() { return dataDirFor(executableDir()); }

std::string documentsDir() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    // Without HOME the result is "/Documents".
    return std::string(home && *home ? home : "") + "/Documents";
}

}  // namespace platform
