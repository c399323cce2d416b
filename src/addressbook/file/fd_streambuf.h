#pragma once
// Buffered stream buffers over POSIX file descriptors: a save writes through an ordinary
// std::ostream and can still fsync and fchmod the very file it wrote; a load reads through an
// std::istream and hashes the very bytes it parsed, reading the file once.
#include <array>
#include <cstdint>
#include <streambuf>
#include <vector>

#include "platform/sha256.h"

namespace addressbook::file {

class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd, std::size_t bufferSize = 1 << 16);
    ~FdOutBuf() override;
    FdOutBuf(const FdOutBuf&) = delete;
    FdOutBuf& operator=(const FdOutBuf&) = delete;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool flushBuffer();

    int fd_;
    std::vector<char> buffer_;
};

// Reads fd from its present position, hashing every byte read.
class HashingFdInBuf : public std::streambuf {
public:
    explicit HashingFdInBuf(int fd, std::size_t bufferSize = 1 << 16);
    HashingFdInBuf(const HashingFdInBuf&) = delete;
    HashingFdInBuf& operator=(const HashingFdInBuf&) = delete;

    // Reads and hashes the rest of the file, whatever the reader left; false on a read error.
    bool readToEnd();
    // The SHA-256 of every byte read; call once, after readToEnd.
    std::array<std::uint8_t, 32> digest() { return hash_.finish(); }

protected:
    int_type underflow() override;

private:
    int fd_;
    std::vector<char> buffer_;
    platform::Sha256 hash_;
    bool failed_ = false;
};

// Writes all bytes, retrying on EINTR and short writes; false on any error.
bool writeAll(int fd, const char* data, std::size_t size);

}  // namespace addressbook::file
