#pragma once
// Content lines of a vCard stream: physical lines (CR LF, LF or CR) joined where folded (a
// following line that starts with a space or tab) and where quoted-printable ends a line with a
// soft break, all before any decoding, so that a fold inside a multi-byte character is undone.
// Values of properties the caller does not keep are never copied, whatever their size.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcard {

struct VCardParam {
    std::string name;                 // upper-case
    std::vector<std::string> values;  // quotes removed, split at commas
};

struct VCardLine {
    std::string name;  // upper-case, without its group prefix ("item1.")
    std::vector<VCardParam> params;
    std::string value;       // raw bytes; empty for a property that was not kept
    std::size_t lineNumber;  // physical line where the content line starts, from 1

    // Whether a parameter of that name holds the value (both compared without regard to case).
    bool hasParam(std::string_view paramName, std::string_view paramValue) const;
    // The first value of the named parameter, or empty.
    std::string param(std::string_view paramName) const;
    bool quotedPrintable() const { return hasParam("ENCODING", "QUOTED-PRINTABLE"); }
};

class VCardLineReader {
public:
    // Whether the value of a property is wanted; it sees the name and parameters.
    using KeepFunction = bool (*)(const VCardLine& line);

    // bytes must outlive the reader.
    VCardLineReader(std::string_view bytes, KeepFunction keep);

    // The next content line; false at the end. Lines without a name and colon (junk) are passed over.
    bool next(VCardLine& line);

    // A kept value longer than this is dropped: no name, address or group needs that much.
    static constexpr std::size_t kMaxKeptLine = 64 * 1024;
    // How many content lines were dropped so far for being over that limit.
    std::size_t longLinesDropped() const { return longLinesDropped_; }

private:
    // The physical line at pos_ (without its end), moving pos_ past its end.
    std::string_view physicalLine();
    // Appends a physical line's bytes to the content line being read.
    void append(std::string_view bytes, VCardLine& line);
    void finishHeader(VCardLine& line);

    std::string_view bytes_;
    KeepFunction keep_;
    std::size_t pos_ = 0;
    std::size_t lineNumber_ = 0;

    std::string header_;
    bool headerDone_ = false;
    bool inQuotes_ = false;
    bool skipping_ = false;
    bool junk_ = false;
    bool quotedPrintable_ = false;
    std::size_t longLinesDropped_ = 0;
};

// Upper-cases ASCII letters in place.
void upperAscii(std::string& text);
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace vcard
