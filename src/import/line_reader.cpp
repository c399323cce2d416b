/*
 * Opens only regular files, then hands out one decoded line per call by reading up to each LF
 * through a 64 KiB stream buffer; readHeaderLine uses it to skip ahead to a list's header.
 */
#include "import/line_reader.h"

#include "import/import_result.h"

#include <sys/stat.h>

#include "platform/codepage.h"
#include "platform/utf16.h"

LineReader::LineReader(std::string codePage) : codePage_(std::move(codePage)) {}

bool LineReader::open(const std::wstring& path) {
    const std::string native = platform::toUtf8(path);
    struct stat info {};
    // A folder opens as a stream on Linux but yields no line; it is a file that cannot be opened.
    if (::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    in_.rdbuf()->pubsetbuf(buffer_, sizeof buffer_);
    in_.open(native, std::ios::in | std::ios::binary);
    return in_.is_open();
}

LineReader::Status LineReader::next(std::wstring& line) {
    // A last line without LF is still returned; a failed read at end of input gives End, and a bad
    // stream gives Failed.
    if (!std::getline(in_, bytes_)) return in_.bad() ? Status::Failed : Status::End;
    // One CR is stripped, so CR LF and LF endings read alike.
    if (!bytes_.empty() && bytes_.back() == '\r') bytes_.pop_back();
    auto decoded = platform::decode(bytes_, codePage_);
    // In this case line keeps its previous text.
    if (!decoded) return Status::Undecodable;
    line = std::move(*decoded);
    return Status::Line;
}

int readHeaderLine(LineReader& reader, std::wstring& line, std::int32_t& lineNumber) {
    LineReader::Status status;
    do {
        status = reader.next(line);
        // Counts even the failed or final read.
        ++lineNumber;
        if (status == LineReader::Status::Failed) return ParseCannotOpen;
        if (status == LineReader::Status::Undecodable) return ParseIllegalFormat;
    } while (status == LineReader::Status::Line && (line.empty() || line.front() == L'#'));
    return status == LineReader::Status::End ? ParseIllegalFormat : 0;
}

