#pragma once
// Splits the bytes of a list into lines as the CSV formats need them: LF, CR LF and a lone CR end
// a line, except that a lone CR inside a quoted cell is part of the cell. Each line is decoded
// from the code page of the language the import runs in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LineReader {
public:
    enum class Status {
        Line,         // a line was read
        End,          // no further line
        Undecodable,  // the line holds a NUL byte or bytes that are invalid in the code page
        TooLong,      // the line is longer than any list line can be
    };

    // Lists hold short texts; a line this long is not a list line, and refusing it keeps the
    // memory of an import bounded.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    // bytes must outlive the reader. With release, the bytes belong to this reading alone: the
    // reader gives the memory of lines it has passed back to the system, so that a long list is
    // not held whole next to the records read from it. Those bytes read as zeros afterwards.
    LineReader(std::string_view bytes, const std::string& codePage, bool release = false);

    // The next line without its line end.
    Status next(std::wstring& line);
    // The same, with the raw bytes of the line (undecoded).
    Status nextRaw(std::string_view& bytes);

private:
    // Gives back the whole pages between what was given back before and upTo.
    void releaseBefore(const char* upTo);

    std::string_view rest_;
    bool release_;
    const char* released_;  // bytes before this were given back
    std::string codePage_;
    // The code page maps every byte below 0x80 to the same character, so such lines are widened
    // without the converter.
    bool asciiIdentity_;
};

// Reads on to the header line of a list, passing over lines that are empty or start with '#'.
// Answers 0 with line holding the header, or the parse code to give up with: 2 for an undecodable
// line or a file without a header. lineNumber counts every line read.
int readHeaderLine(LineReader& reader, std::wstring& line, std::int32_t& lineNumber);

// The parse code for a line that could not be read (undecodable or too long): 2.
int lineFailure(LineReader::Status status);
