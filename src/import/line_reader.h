#pragma once
// Reads a text file line by line as the CSV formats need it: LF or CR LF endings, each line
// decoded from the code page of the language the import runs in.
#include <fstream>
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
