#pragma once
// The ANSI code page: the legacy single- or double-byte encoding the fax driver uses, chosen once
// per process. Conversions are strict: a character the code page cannot represent is reported,
// never replaced by a look-alike.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// iconv name of the process's ANSI code page: ZAB_ANSI_CODEPAGE when set, else from the locale's
// language (ja -> CP932, ..., everything else CP1252). Computed once.
const std::string& ansiCodePage();

// iconv name of the code page a locale name ("ja_JP.UTF-8", "de_DE", "C") maps to.
std::string codePageForLocale(const std::string& locale);

// iconv name of the code page belonging to a catalogue language name ("japanese" CP932,
// "english" CP1252, anything else the ANSI code page).
std::string codePageForLanguage(const std::wstring& language);

// True when iconv converts both ways between the code page and the core's text.
bool isUsableCodePage(const std::string& codePage);

// The value of ZAB_ANSI_CODEPAGE when iconv knows no such code page; empty when unset or usable.
// Such a setting is refused at start-up rather than replaced by another code page.
std::string unusableAnsiCodePageSetting();

// Encodes text in the given code page; nullopt when any character cannot be represented exactly,
// that is when the bytes would not decode to the same text (or the code page is unknown to iconv).
std::optional<std::string> encode(const std::wstring& text, const std::string& codePage);
std::optional<std::string> toAnsi(const std::wstring& text);

// Encodes text, writing the code page's default character ('?') for every character it cannot
// represent.
std::string encodeLossy(const std::wstring& text, const std::string& codePage);

// Decodes bytes in the given code page; nullopt on a byte sequence that is invalid there.
std::optional<std::wstring> decode(const std::string& bytes, const std::string& codePage);
std::optional<std::wstring> fromAnsi(const std::string& bytes);

// Byte length of text in the ANSI code page, counting only representable characters.
std::size_t ansiByteLength(const std::wstring& text);

// True when every character of text is representable in the ANSI code page and the encoding
// takes at most maxBytes bytes.
bool fitsAnsi(const std::wstring& text, std::size_t maxBytes);

// True when the single character is representable in the ANSI code page.
bool isAnsiRepresentable(wchar_t ch);

// text without the characters the ANSI code page cannot represent.
std::wstring filterAnsi(const std::wstring& text);

}  // namespace platform
