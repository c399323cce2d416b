#pragma once
// The text layer of mail-client and spreadsheet CSV exports: their encodings (a byte-order mark,
// else UTF-8 when the bytes are valid UTF-8, else a legacy code page) and RFC 4180 records with
// quoted line breaks and doubled quotes, separated by commas, semicolons or tabs.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text of bytes: UTF-8, UTF-16LE or UTF-16BE by their byte-order mark, else UTF-8 when valid,
// else fallbackCodePage (an iconv name). Nothing when the bytes are invalid in the chosen encoding.
std::optional<std::wstring> decodeMailCsvBytes(std::string_view bytes, const std::string& fallbackCodePage);

// The separator the first record uses most outside quotes: ',' ';' or '\t' (',' on a tie or when
// none occurs).
wchar_t detectDelimiter(std::wstring_view text);

// The separator a spreadsheet declares on a first line of its own ("sep=;"), if any.
std::optional<wchar_t> declaredDelimiter(std::wstring_view text);

struct MailCsvTable {
    std::vector<std::vector<std::wstring>> rows;
    // Physical line on which each row starts, counting from 1.
    std::vector<std::int32_t> lines;
};

// Hands each record of text to onRow with the physical line it starts on (from 1); blank lines
// give no record. The cells are valid during the call only: their storage is reused, so reading a
// large file allocates little. False when a quote is left open at the end, which would otherwise
// swallow every later record into one cell; the records before it have been handed over then.
using MailCsvRowFn = std::function<void(std::span<const std::wstring> cells, std::int32_t line)>;
bool forEachMailCsvRow(std::wstring_view text, wchar_t delimiter, const MailCsvRowFn& onRow);

// Every record of text in a table; empty and false when a quote is left open at the end.
bool readMailCsvTable(std::wstring_view text, wchar_t delimiter, MailCsvTable& table);
