#pragma once
// A buffered output stream buffer over a POSIX file descriptor, so that a save can write through an
// ordinary std::ostream and still fsync and fchmod the very file it wrote.
#include <streambuf>
#include <vector>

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

// Writes all bytes, retrying on EINTR and short writes; false on any error.
bool writeAll(int fd, const char* data, std::size_t size);

}  // namespace addressbook::file
