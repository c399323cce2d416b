/*
 * Converts between the core's wide text and legacy code pages through iconv, and picks the
 * process's ANSI code page from ZAB_ANSI_CODEPAGE or the locale variables. encode and decode use
 * per-thread cached Converter objects with UTF-32LE as the wide side. encode also decodes its own
 * output and rejects any text that does not come back unchanged. The ANSI helpers all go through
 * encode, with the code page fixed once by ansiCodePage.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

namespace platform {
namespace {

// iconv descriptors are costly to open and validation converts many short texts, so each thread
// keeps one per direction and code page.
class Converter {
public:
    Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; false on any character the target cannot represent exactly, or an
    // invalid or incomplete sequence in the source.
    bool convert(const char* in, std::size_t inLen, std::string& out) {
        // Calling iconv with all-null arguments returns a cached descriptor to its initial shift
        // state, which an earlier failed call may have left changed.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char buffer[1024];
        char* src = const_cast<char*>(in);
        std::size_t left = inLen;
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, dst - buffer);
            // E2BIG only means the 1024-byte buffer filled; what was written is already appended
            // and the loop goes on. EILSEQ or EINVAL end the conversion as a failure.
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
            // A non-error result counts irreversible conversions, so any nonzero count means some
            // character was replaced.
            if (rc != static_cast<std::size_t>(-1) && rc != 0) return false;  // an inexact mapping
        }
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &room);  // ends any shift state
        out.append(buffer, dst - buffer);
        return true;
    }

private:
    iconv_t cd_;
};

Converter& converter(const std::string& to, const std::string& from) {
    // Keyed by (to, from) and kept per thread, since a descriptor carries conversion state between
    // calls. A descriptor that failed to open is cached too, which is why callers check valid().
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> cache;
    auto& slot = cache[{to, from}];
    if (!slot) slot = std::make_unique<Converter>(to, from);
    return *slot;
}

const char* const kWide = "UTF-32LE";

std::string languageOf(const std::string& locale) {
    // Cuts off the codeset and modifier: "ja_JP.UTF-8" gives "ja_JP", "sr_RS@latin" gives "sr_RS".
    std::string lang = locale.substr(0, locale.find_first_of(".@"));
    return lang;
}

}  // namespace

std::string codePageForLocale(const std::string& locale) {
    const std::string full = languageOf(locale);
    const std::string lang = full.substr(0, full.find('_'));
    if (lang == "ja") return "CP932";
    // Chinese is decided by territory: "zh_TW" gives CP950, while a bare "zh" or an unlisted
    // territory falls through to CP936.
    if (full == "zh_CN" || full == "zh_SG") return "CP936";
    if (full == "zh_TW" || full == "zh_HK" || full == "zh_MO") return "CP950";
    if (lang == "zh") return "CP936";
    if (lang == "ko") return "CP949";
    if (lang == "th") return "CP874";
    static const std::map<std::string, std::string> byLanguage = {
        {"cs", "CP1250"}, {"hu", "CP1250"}, {"pl", "CP1250"}, {"ro", "CP1250"}, {"sk", "CP1250"},
        {"sl", "CP1250"}, {"hr", "CP1250"}, {"bs", "CP1250"}, {"sq", "CP1250"},
        {"ru", "CP1251"}, {"uk", "CP1251"}, {"be", "CP1251"}, {"bg", "CP1251"}, {"mk", "CP1251"},
        {"sr", "CP1251"}, {"kk", "CP1251"}, {"ky", "CP1251"}, {"tt", "CP1251"}, {"mn", "CP1251"},
        {"el", "CP1253"}, {"tr", "CP1254"}, {"az", "CP1254"}, {"he", "CP1255"}, {"iw", "CP1255"},
        {"ar", "CP1256"}, {"fa", "CP1256"}, {"ur", "CP1256"},
        {"et", "CP1257"}, {"lv", "CP1257"}, {"lt", "CP1257"}, {"vi", "CP1258"},
    };
    auto it = byLanguage.find(lang);
    // Any language not listed, including "en", "C" and "POSIX", falls back to CP1252.
    return it != byLanguage.end() ? it->second : "CP1252";
}

const std::string& ansiCodePage() {
    // Computed on the first call only; later changes to the environment have no effect.
    static const std::string chosen = [] {
        // A forced value is taken unchecked; unusableAnsiCodePageSetting exists so start-up can
        // refuse it.
        if (const char* forced = std::getenv("ZAB_ANSI_CODEPAGE"); forced && *forced) return std::string(forced);
        // LC_ALL overrides LC_CTYPE, which overrides LANG; the first non-empty one decides.
        for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            if (const char* value = std::getenv(var); value && *value) return codePageForLocale(value);
        }
        return std::string("CP1252");
    }();
    return chosen;
}

std::string codePageForLanguage(const std::wstring& language) {
    if (language == L"japanese") return "CP932";
    if (language == L"english") return "CP1252";
    return ansiCodePage();
}

std::optional<std::string> encode(const std::wstring& text, const std::string& codePage) {
    Converter& c = converter(codePage, kWide);
    if (!c.valid()) return std::nullopt;
    std::string out;
    // The wide string's storage is handed to iconv as raw bytes in the UTF-32LE layout.
    if (!c.convert(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t), out)) return std::nullopt;
    // iconv maps some characters to a look-alike without reporting it (CP932 takes U+301C for
    // U+FF5E, U+2212 for U+FF0D, ...); only bytes that decode to the very same text carry it.
    if (decode(out, codePage) != text) return std::nullopt;
    return out;
}

bool isUsableCodePage(const std::string& codePage) {
    // Both directions are required because encode checks its result by decoding it.
    return !codePage.empty() && converter(codePage, kWide).valid() && converter(kWide, codePage).valid();
}

std::string unusableAnsiCodePageSetting() {
    const char* forced = std::getenv("ZAB_ANSI_CODEPAGE");
    if (!forced || !*forced || isUsableCodePage(forced)) return {};
    return forced;
}

std::optional<std::string> toAnsi(const std::wstring& text) { return encode(text, ansiCodePage()); }

std::string encodeLossy(const std::wstring& text, const std::string& codePage) {
    // The whole text is tried first; only when it fails is each character encoded alone. In
    // CP1252, "a☃b" gives "a?b".
    if (auto whole = encode(text, codePage)) return *whole;
    std::string out;
    for (wchar_t ch : text) {
        if (auto one = encode(std::wstring(1, ch), codePage)) out += *one;
        else out += '?';
    }
    return out;
}

std::optional<std::wstring> decode(const std::string& bytes, const std::string& codePage) {
    Converter& c = converter(kWide, codePage);
    if (!c.valid()) return std::nullopt;
    std::string out;
    if (!c.convert(bytes.data(), bytes.size(), out)) return std::nullopt;
    std::wstring text(out.size() / sizeof(wchar_t), L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(out.data()) + i * 4;
        // Each four-byte group is assembled little-endian, matching UTF-32LE whatever the host
        // byte order.
        text[i] = static_cast<wchar_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
    }
    return text;
}

std::optional<std::wstring> fromAnsi(const std::string& bytes) { return decode(bytes, ansiCodePage()); }

bool isAnsiRepresentable(wchar_t ch) { return encode(std::wstring(1, ch), ansiCodePage()).has_value(); }

std::size_t ansiByteLength(const std::wstring& text) {
    // When the whole text fails, representable characters are summed one by one and the others
    // count zero: "aé☃" in CP1252 gives 2.
    if (auto whole = toAnsi(text)) return whole->size();
    std::size_t total = 0;
    for (wchar_t ch : text) {
        if (auto one = toAnsi(std::wstring(1, ch))) total += one->size();
    }
    return total;
}

namespace {

// Whether the ANSI code page writes every ASCII character but NUL as that very byte, which lets
// plain ASCII texts be measured without converting them.
bool ansiKeepsAscii() {
    // Encodes 0x01 to 0x7F in one call and compares the result byte for byte, once per process.
    static const bool keeps = [] {
        std::wstring ascii;
        std::string bytes;
        for (int ch = 1; ch < 0x80; ++ch) {
            ascii += static_cast<wchar_t>(ch);
            bytes += static_cast<char>(ch);
        }
        const auto encoded = toAnsi(ascii);
        return encoded && *encoded == bytes;
    }();
    return keeps;
}

bool plainAscii(const std::wstring& text) {
    for (wchar_t ch : text) {
        // NUL is excluded, so a text holding it always goes through the full conversion.
        if (ch <= 0 || ch >= 0x80) return false;
    }
    return true;
}

}  // namespace

bool fitsAnsi(const std::wstring& text, std::size_t maxBytes) {
    // No character takes fewer than one byte, so a longer text cannot fit; this keeps huge texts cheap.
    if (text.size() > maxBytes) return false;
    // For pure ASCII in such a code page the byte count equals the character count, which was
    // already checked above.
    if (plainAscii(text) && ansiKeepsAscii()) return true;
    auto encoded = toAnsi(text);
    return encoded && encoded->size() <= maxBytes;
}

std::wstring filterAnsi(const std::wstring& text) {
    // A text that encodes whole is returned unchanged, skipping the per-character pass.
    if (toAnsi(text)) return text;
    std::wstring kept;
    for (wchar_t ch : text) {
        if (isAnsiRepresentable(ch)) kept += ch;
    }
    return kept;
}

}  // namespace platform
