#include "formats/common/line_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "formats/import_result.h"
#include "platform/codepage.h"

namespace {

bool mapsAsciiToItself(const std::string& codePage) {
    static std::mutex guard;
    static std::unordered_map<std::string, bool> known;
    const std::lock_guard<std::mutex> lock(guard);
    auto [it, added] = known.try_emplace(codePage, false);
    if (added) {
        std::string ascii;
        for (int byte = 1; byte < 0x80; ++byte) ascii.push_back(static_cast<char>(byte));
        const auto decoded = platform::decode(ascii, codePage);
        it->second = decoded && decoded->size() == ascii.size() &&
                     std::equal(ascii.begin(), ascii.end(), decoded->begin(),
                                [](char byte, wchar_t ch) { return static_cast<wchar_t>(byte) == ch; });
    }
    return it->second;
}

// Where the line at the start of bytes ends, following the tokeniser's quoting so that a lone CR
// inside a quoted cell stays in the line. LF always ends a line, and so does CR LF: a quoted value
// never continues on the next line.
struct LineEnd {
    std::size_t length;      // bytes of the line
    std::size_t terminator;  // bytes of its line end: 0 at the end of the text, 1 or 2
};

LineEnd findLineEnd(std::string_view bytes) {
    enum { CellStart, Unquoted, Quoted, QuoteInQuoted } state = CellStart;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        switch (bytes[at]) {
        case '\n': return {at, 1};
        case '\r':
            if (at + 1 < bytes.size() && bytes[at + 1] == '\n') return {at, 2};
            if (state != Quoted) return {at, 1};
            break;
        case ',':
            if (state != Quoted) state = CellStart;
            break;
        case '"':
            if (state == CellStart || state == QuoteInQuoted) state = Quoted;
            else if (state == Quoted) state = QuoteInQuoted;
            break;
        default:
            if (state != Quoted) state = Unquoted;
            break;
        }
    }
    return {bytes.size(), 0};
}

// No early exit: the loop vectorises.
bool isAscii(std::string_view bytes) {
    unsigned char bits = 0;
    for (const char byte : bytes) bits |= static_cast<unsigned char>(byte);
    return bits < 0x80;
}

}  // namespace

LineReader::LineReader(std::string_view bytes, const std::string& codePage, bool release)
    : rest_(bytes),
      release_(release),
      released_(bytes.data()),
      codePage_(codePage),
      asciiIdentity_(mapsAsciiToItself(codePage)) {}

void LineReader::releaseBefore(const char* upTo) {
    // In steps of several pages, so that the calls stay few.
    constexpr std::uintptr_t kStep = std::uintptr_t{1} << 22;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(released_) + page - 1) / page * page;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(upTo) / page * page;
    if (to <= from || to - from < kStep) return;
    if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0)
        released_ = reinterpret_cast<const char*>(to);
}

LineReader::Status LineReader::nextRaw(std::string_view& bytes) {
    if (rest_.empty()) return Status::End;
    // Quoting matters only for a lone CR; a line without one ends at its LF.
    const auto* lf = static_cast<const char*>(std::memchr(rest_.data(), '\n', rest_.size()));
    const std::size_t lfAt = lf ? static_cast<std::size_t>(lf - rest_.data()) : rest_.size();
    const auto* cr = static_cast<const char*>(std::memchr(rest_.data(), '\r', lfAt));
    LineEnd end{lfAt, lf ? std::size_t{1} : std::size_t{0}};
    if (cr && lf && cr + 1 == lf) end = {lfAt - 1, 2};
    else if (cr) end = findLineEnd(rest_);
    bytes = rest_.substr(0, end.length);
    rest_.remove_prefix(end.length + end.terminator);
    if (release_) releaseBefore(bytes.data());
    if (bytes.size() > kMaxLineBytes) return Status::TooLong;
    return Status::Line;
}

LineReader::Status LineReader::next(std::wstring& line) {
    std::string_view bytes;
    const Status status = nextRaw(bytes);
    if (status != Status::Line) return status;

    // The driver cuts a stored text at a NUL, so a NUL byte is as undecodable as any other.
    if (!bytes.empty() && std::memchr(bytes.data(), '\0', bytes.size())) return Status::Undecodable;
    if (asciiIdentity_ && isAscii(bytes)) {
        // Widened in place: assigning the byte range would build a temporary string per line.
        line.resize(bytes.size());
        std::transform(bytes.begin(), bytes.end(), line.begin(), [](char byte) { return static_cast<wchar_t>(byte); });
        return Status::Line;
    }
    auto decoded = platform::decode(std::string(bytes), codePage_);
    if (!decoded || decoded->find(L'\0') != std::wstring::npos) return Status::Undecodable;
    line = std::move(*decoded);
    return Status::Line;
}

int readHeaderLine(LineReader& reader, std::wstring& line, std::int32_t& lineNumber) {
    LineReader::Status status;
    do {
        status = reader.next(line);
        ++lineNumber;
        if (status != LineReader::Status::Line && status != LineReader::Status::End) return lineFailure(status);
    } while (status == LineReader::Status::Line && (line.empty() || line.front() == L'#'));
    return status == LineReader::Status::End ? ParseIllegalFormat : 0;
}

int lineFailure(LineReader::Status status) { return status == LineReader::Status::Line ? ParseOk : ParseIllegalFormat; }
