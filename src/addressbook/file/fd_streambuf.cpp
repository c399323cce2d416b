/*
 * writeAll loops until a block is fully written. FdOutBuf collects output and hands it to writeAll
 * on overflow, on sync, or when a block exceeds the space left. HashingFdInBuf refills its buffer
 * with read() and hashes each chunk as it arrives, so the hash covers exactly the bytes delivered.
 */
#include "addressbook/file/fd_streambuf.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace addressbook::file {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero-byte write makes no progress; returning false avoids looping forever.
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

HashingFdInBuf::HashingFdInBuf(int fd, std::size_t bufferSize) : fd_(fd), buffer_(bufferSize) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

HashingFdInBuf::int_type HashingFdInBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file (n == 0) is not an error: only a failed read sets failed_, and it stays
            // set.
            failed_ = failed_ || n < 0;
            return traits_type::eof();
        }
        hash_.update(buffer_.data(), static_cast<std::size_t>(n));
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

bool HashingFdInBuf::readToEnd() {
    // What is left in the buffer was hashed when it was read.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    while (!traits_type::eq_int_type(underflow(), traits_type::eof())) setg(buffer_.data(), buffer_.data(), buffer_.data());
    return !failed_;
}

FdOutBuf::FdOutBuf(int fd, std::size_t bufferSize) : fd_(fd), buffer_(bufferSize) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The owner flushes and checks before closing; nothing is written on destruction.
FdOutBuf::~FdOutBuf() = default;

bool FdOutBuf::flushBuffer() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = writeAll(fd_, pbase(), pending);
    // The put area is reset even after a failed write, so unwritten bytes are dropped, not
    // retried.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok;
}

FdOutBuf::int_type FdOutBuf::overflow(int_type ch) {
    if (!flushBuffer()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int FdOutBuf::sync() { return flushBuffer() ? 0 : -1; }

std::streamsize FdOutBuf::xsputn(const char* s, std::streamsize n) {
    const std::size_t count = static_cast<std::size_t>(n);
    if (count <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, count);
        pbump(static_cast<int>(count));
        return n;
    }
    // Large blocks (member arrays) go straight to the file.
    if (!flushBuffer() || !writeAll(fd_, s, count)) return 0;
    return n;
}

}  // namespace addressbook::file
