/*
 * Turns the bytes of a mail-client CSV export into text and splits that text into records.
 * decodeMailCsvBytes picks the encoding, and detectDelimiter or declaredDelimiter picks the
 * separator. forEachMailCsvRow then reads the text once, tracking quotes, and hands each record to
 * a callback over buffers it reuses. readMailCsvTable copies those records into a table.
 */
#include "formats/mailcsv/mailcsv_text.h"

#include "platform/codepage.h"
#include "platform/utf16.h"

namespace {

std::wstring fromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The loop stops before a lone trailing byte. The callers refuse odd lengths first, and the
    // two-byte mark does not change the parity.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return platform::fromUtf16(units);
}

}  // namespace

std::optional<std::wstring> decodeMailCsvBytes(std::string_view bytes, const std::string& fallbackCodePage) {
    // A UTF-8 mark is only stripped; the rest still goes through UTF-8 validation. A marked file
    // with invalid bytes therefore falls back to the code page.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE")) {
        if (bytes.size() % 2 != 0) return std::nullopt;
        return fromUtf16Bytes(bytes.substr(2), false);
    } else if (bytes.starts_with("\xFE\xFF")) {
        if (bytes.size() % 2 != 0) return std::nullopt;
        return fromUtf16Bytes(bytes.substr(2), true);
    }
    bool ok = false;
    std::wstring text = platform::fromUtf8(std::string(bytes), &ok);
    if (ok) return text;
    return platform::decode(std::string(bytes), fallbackCodePage);
}

wchar_t detectDelimiter(std::wstring_view text) {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (wchar_t c : text) {
        if (c == L'"') quoted = !quoted;
        if (quoted) continue;
        if (c == L'\r' || c == L'\n') {
            // Only the first record is counted: the first line break after any separator ends the
            // scan. A line with no separator, blank or not, is passed over.
            if (commas + semicolons + tabs > 0) break;
            continue;  // leading blank lines
        }
        if (c == L',') ++commas;
        else if (c == L';') ++semicolons;
        else if (c == L'\t') ++tabs;
    }
    // Example: 3 tabs and 3 commas give ','; 2 tabs, 2 semicolons and 1 comma give a tab.
    if (tabs > commas && tabs >= semicolons) return L'\t';
    if (semicolons > commas && semicolons > tabs) return L';';
    return L',';
}

std::optional<wchar_t> declaredDelimiter(std::wstring_view text) {
    if (text.size() < 5 || (text[0] != L's' && text[0] != L'S') || (text[1] != L'e' && text[1] != L'E') ||
        (text[2] != L'p' && text[2] != L'P') || text[3] != L'=')
        return std::nullopt;
    // The declaration must stand alone on its line. Example: "sep=;\r\n" gives ';', while "sep=;x"
    // gives nothing.
    if (text.size() > 5 && text[5] != L'\r' && text[5] != L'\n') return std::nullopt;
    return text[4];
}

bool forEachMailCsvRow(std::wstring_view text, wchar_t delimiter, const MailCsvRowFn& onRow) {
    std::vector<std::wstring> row;  // cells 0..used-1 hold the current record
    std::size_t used = 0;
    std::wstring cell;
    std::int32_t line = 1;
    std::int32_t rowLine = 1;
    bool quoted = false;       // inside a quoted part of the cell
    bool cellStarted = false;  // the row has content (a cell, a quote or a separator)

    // Swapping keeps every buffer's capacity for the cells of later records.
    const auto endCell = [&] {
        if (used < row.size()) row[used].swap(cell);
        else row.push_back(std::move(cell));
        ++used;
        cell.clear();
    };
    const auto endRow = [&] {
        // A line with no characters gives no record. A line holding only a separator, a space or a
        // pair of quotes gives one, since each sets cellStarted.
        if (cellStarted) {
            endCell();
            onRow(std::span<const std::wstring>(row.data(), used), rowLine);
        }
        used = 0;
        cell.clear();
        cellStarted = false;
    };

    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const wchar_t c = text[i];
        if (quoted) {
            if (c == L'"') {
                if (i + 1 < size && text[i + 1] == L'"') {
                    cell.push_back(L'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A CRLF counts once, at its LF, and a lone CR or LF counts once. Later rows
                // therefore keep their physical line numbers even after breaks inside quotes.
                if (c == L'\n' || (c == L'\r' && (i + 1 >= size || text[i + 1] != L'\n'))) ++line;
                cell.push_back(c);
            }
            continue;
        }
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < size && text[i + 1] == L'\n') ++i;
            endRow();
            ++line;
            rowLine = line;
            continue;
        }
        if (!cellStarted) rowLine = line;
        cellStarted = true;
        if (c == delimiter) {
            endCell();
        } else if (c == L'"' && cell.empty()) {
            quoted = true;
        } else {
            cell.push_back(c);  // a quote inside an unquoted cell is text
        }
    }
    if (quoted) return false;
    endRow();
    return true;
}

bool readMailCsvTable(std::wstring_view text, wchar_t delimiter, MailCsvTable& table) {
    table.rows.clear();
    table.lines.clear();
    // Each record's cells are copied, because the span's storage is overwritten by the next
    // record.
    const bool complete = forEachMailCsvRow(text, delimiter, [&table](std::span<const std::wstring> cells, std::int32_t line) {
        table.rows.emplace_back(cells.begin(), cells.end());
        table.lines.push_back(line);
    });
    if (!complete) {
        table.rows.clear();
        table.lines.clear();
    }
    return complete;
}
