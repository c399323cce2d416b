/*
 * Turns a byte stream into vCard content lines. next() reads physical lines and keeps appending
 * them to the current content line while the following one is folded or a quoted-printable soft
 * break continues it. append() gathers the header up to the first colon outside quotes;
 * finishHeader() then splits it into name and parameters and asks the keep function whether to
 * copy the value. Per-line state is reset at each next() call, while pos_, the line count and the
 * dropped-line count run across the whole stream.
 */
#include "formats/vcard/vcard_lines.h"

#include <algorithm>

namespace vcard {
namespace {

// ASCII only; bytes of multi-byte characters pass through unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Encodings a 2.1 header may give as a bare word without ENCODING=.
bool isEncodingWord(std::string_view word) {
    for (std::string_view e : {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"}) {
        if (equalsNoCase(word, e)) return true;
    }
    return false;
}

// A soft break at the end of a card's last value must not swallow the card's end.
bool startsCard(std::string_view rest) {
    // substr clamps, so a rest shorter than the prefix simply fails to match.
    return equalsNoCase(rest.substr(0, 4), "END:") || equalsNoCase(rest.substr(0, 6), "BEGIN:");
}

// The parts of a header between semicolons that stand outside double quotes.
std::vector<std::string_view> splitHeader(std::string_view header) {
    // A semicolon inside quotes does not split: TEL;TYPE="a;b";X=1 gives three parts. At least one
    // part is always returned, which finishHeader relies on.
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == '"') quoted = !quoted;
        else if (header[i] == ';' && !quoted) {
            parts.push_back(header.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(header.substr(start));
    return parts;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// "TYPE=work,fax", "TYPE=\"work,fax\"", or a bare 2.1 word: "FAX" is a type, "QUOTED-PRINTABLE"
// an encoding.
VCardParam parseParam(std::string_view text) {
    VCardParam param;
    const std::size_t equals = text.find('=');
    std::string_view values;
    if (equals == std::string_view::npos) {
        // A bare listed encoding becomes ENCODING, any other bare word TYPE, so the 2.1 word "FAX"
        // reads as TYPE=FAX.
        param.name = isEncodingWord(trimmed(text)) ? "ENCODING" : "TYPE";
        values = text;
    } else {
        param.name = std::string(trimmed(text.substr(0, equals)));
        values = text.substr(equals + 1);
    }
    upperAscii(param.name);
    std::string value;
    auto flush = [&] {
        const std::string_view v = trimmed(value);
        if (!v.empty()) param.values.emplace_back(v);
        value.clear();
    };
    // Quotes are dropped wherever they stand and every comma splits, even one inside quotes; blank
    // items are left out.
    for (char c : values) {
        if (c == '"') continue;
        if (c == ',') flush();
        else value.push_back(c);
    }
    flush();
    return param;
}

}  // namespace

void upperAscii(std::string& text) {
    for (char& c : text) c = upper(c);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool VCardLine::hasParam(std::string_view paramName, std::string_view paramValue) const {
    for (const VCardParam& p : params) {
        // The name is compared exactly and only the value ignores case; parseParam stores names
        // upper-cased, so callers pass upper-case names.
        if (p.name != paramName) continue;
        for (const std::string& v : p.values) {
            if (equalsNoCase(v, paramValue)) return true;
        }
    }
    return false;
}

std::string VCardLine::param(std::string_view paramName) const {
    for (const VCardParam& p : params) {
        // A parameter with no values is passed over in favour of a later one of the same name.
        if (p.name == paramName && !p.values.empty()) return p.values.front();
    }
    return {};
}

VCardLineReader::VCardLineReader(std::string_view bytes, KeepFunction keep) : bytes_(bytes), keep_(keep) {}

std::string_view VCardLineReader::physicalLine() {
    const std::size_t start = pos_;
    const char* begin = bytes_.data() + start;
    const char* end = bytes_.data() + bytes_.size();
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
    pos_ = static_cast<std::size_t>(stop - bytes_.data());
    if (pos_ < bytes_.size()) {
        // CR LF counts as one line end, and a lone CR or LF ends the line too; at the end of the
        // data pos_ stays at the size.
        if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    ++lineNumber_;
    return std::string_view(begin, static_cast<std::size_t>(stop - begin));
}

void VCardLineReader::finishHeader(VCardLine& line) {
    headerDone_ = true;
    const std::vector<std::string_view> parts = splitHeader(header_);
    std::string_view name = trimmed(parts.front());
    // The group prefix goes: "item1.TEL" becomes TEL.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    line.name = std::string(name);
    upperAscii(line.name);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!trimmed(parts[i]).empty()) line.params.push_back(parseParam(parts[i]));
    }
    // A header with no name is junk and never returned; a named line the keep function rejects is
    // read through, but its value is not copied.
    junk_ = line.name.empty();
    skipping_ = junk_ || !keep_(line);
    quotedPrintable_ = line.quotedPrintable();
}

void VCardLineReader::append(std::string_view bytes, VCardLine& line) {
    if (!headerDone_) {
        std::size_t i = 0;
        for (; i < bytes.size(); ++i) {
            const char c = bytes[i];
            // inQuotes_ persists across folded physical lines, so a colon inside quotes split over
            // a fold still counts as quoted.
            if (c == '"') inQuotes_ = !inQuotes_;
            else if (c == ':' && !inQuotes_) break;
        }
        // An overlong header makes the whole content line junk; it is counted once and the rest of
        // its folds are skipped.
        if (header_.size() + i > kMaxKeptLine) {
            junk_ = skipping_ = headerDone_ = true;
            ++longLinesDropped_;
            return;
        }
        header_.append(bytes.substr(0, i));
        // No colon yet: the header continues on the next physical line.
        if (i == bytes.size()) return;
        finishHeader(line);
        bytes.remove_prefix(i + 1);
    }
    if (skipping_) return;
    // The value is freed as well as cleared, and the line becomes junk, so next() skips it instead
    // of returning a cut value.
    if (line.value.size() + bytes.size() > kMaxKeptLine) {
        line.value.clear();
        line.value.shrink_to_fit();
        junk_ = skipping_ = true;
        ++longLinesDropped_;
        return;
    }
    line.value.append(bytes);
}

bool VCardLineReader::next(VCardLine& line) {
    while (pos_ < bytes_.size()) {
        line.name.clear();
        line.params.clear();
        line.value.clear();
        header_.clear();
        headerDone_ = inQuotes_ = skipping_ = junk_ = quotedPrintable_ = false;

        // The number of the physical line about to be read, counting from 1.
        line.lineNumber = lineNumber_ + 1;
        std::string_view physical = physicalLine();
        bool softBreak = false;
        for (;;) {
            append(physical, line);
            // Quoted-printable marks a continued line with a final '='; the '=' goes.
            softBreak = quotedPrintable_ && !physical.empty() && physical.back() == '=';
            // The '=' is cut only from a copied value; quotedPrintable_ is known only once the
            // header is finished.
            if (softBreak && !skipping_ && !line.value.empty() && line.value.back() == '=') line.value.pop_back();
            if (pos_ >= bytes_.size()) break;
            const char first = bytes_[pos_];
            // A fold drops its first space or tab. After a soft break the next line joins unless
            // it is empty or starts with END: or BEGIN:.
            if (first == ' ' || first == '\t') {
                physical = physicalLine().substr(1);
            } else if (softBreak && first != '\r' && first != '\n' && !startsCard(bytes_.substr(pos_))) {
                physical = physicalLine();
            } else {
                break;
            }
        }
        // A content line that never reached a colon, or was junk, is not returned, and the loop
        // reads the next one.
        if (headerDone_ && !junk_) return true;
    }
    return false;
}

}  // namespace vcard
