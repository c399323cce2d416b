#pragma once
// UTF-16 at the edges. The core keeps text as std::wstring (UTF-32 on Linux); a lone surrogate is
// kept as its own code unit value so that it survives a round trip unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Number of UTF-16 units the text takes: characters above U+FFFF count 2.
std::size_t utf16Length(const std::wstring& text);

// UTF-16 units of text (pairs for characters above U+FFFF, lone surrogates as they are).
std::u16string toUtf16(const std::wstring& text);
// Combines valid surrogate pairs; lone surrogates stay single units.
std::wstring fromUtf16(std::u16string_view units);

// Whether a comes before b in the order of their UTF-16 units, as toUtf16(a) < toUtf16(b) does,
// without converting either in the usual case.
bool utf16Less(std::wstring_view a, std::wstring_view b);

// Little-endian byte forms used by the book file.
std::string toUtf16le(const std::wstring& text);
// bytes must hold an even number of bytes; a trailing odd byte is ignored.
std::wstring fromUtf16le(const std::string& bytes);

// UTF-8 for output. Lone surrogates, which UTF-8 cannot carry, are written as U+FFFD, or, with
// keepLoneSurrogates, in the three-byte form of other BMP characters so that distinct texts stay
// distinct.
std::string toUtf8(const std::wstring& text, bool keepLoneSurrogates = false);
// Strict UTF-8 decoding: nullopt-like empty result is ambiguous, so ok reports success.
std::wstring fromUtf8(const std::string& bytes, bool* ok = nullptr);

}  // namespace platform
