#pragma once
// The field checks, chosen by rule number, and the predicates behind them.
#include <span>
#include <string>
#include <string_view>

#include "addressbook/check.h"

namespace addressbook {

// The check for a rule number under the book's two flags. Unknown numbers get a check that always
// answers NotAllowed. Never null.
Check ruleFor(int ruleNumber, bool nonJapanese, bool internationalLines);

// At most 64 bytes in the ANSI code page, every character representable. Empty passes.
bool fitsAnsi64(const std::wstring& text);
// Hiragana, the prolonged sound mark, printable ASCII and white space only. Empty passes.
bool isPhonetic(const std::wstring& text);
// Exact equality with one of the codes.
bool isOneOf(const std::wstring& text, std::span<const std::wstring_view> codes);
// Dialled number with optional P/W/S/I/U// options, judged against the fax line type.
bool isFaxNumber(const std::wstring& text, const std::wstring& lineType);
// Host (or bracketed address) with an optional "^" option part; IPv4-mapped IPv6 is refused.
bool isIpFaxAddress(const std::wstring& text);
// Dot-atom local part and dot-atom or literal domain; a lone dot-atom passes too.
bool isMailAddress(const std::wstring& text);
// 1 to 50000, up to five digits, leading zeros allowed.
bool isDeviceNumber(const std::wstring& text);

}  // namespace addressbook
