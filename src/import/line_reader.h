#pragma once
// Reads a text file line by line as the CSV formats need it: LF or CR LF endings, each line
// decoded from the code page of the language the import runs in.
#include <fstream>
#include <cstdint>
#include <string>

class LineReader {
public:
    enum class Status {
        Line,         // a line was read
        End,          // no further line
        Undecodable,  // the line holds bytes that are invalid in the code page
        Failed,       // the file could not be read
    };

    explicit LineReader(std::string codePage);

    // False when path is not a regular file that can be opened for reading.
    bool open(const std::wstring& path);
    // The next line without its line end.
    Status next(std::wstring& line);

private:
    std::string codePage_;
    std::ifstream in_;
    std::string bytes_;
    char buffer_[1 << 16];
};

// Reads on to the header line of a list, passing over lines that are empty or start with '#'.
// Answers 0 with line holding the header, or the parse code to give up with: 1 when the file cannot
// be read, 2 for an undecodable line or a file without a header. lineNumber counts every line read.
int readHeaderLine(LineReader& reader, std::wstring& line, std::int32_t& lineNumber);
