#include "addressbook/file/book_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include "addressbook/file/book_writer.h"
#include "addressbook/file/builder_exception.h"
#include "addressbook/file/file_replacement.h"
#include "addressbook/file/named_mutex.h"
#include "addressbook/impl/book.h"
#include "platform/utf16.h"

namespace addressbook::file {

namespace {

std::unique_ptr<platform::NamedLock> bookLock(const std::wstring& path) { return createLock(lockName(path, true)); }

bool isMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// An open book file with its size; not open for anything that is not a readable regular file.
class BookInput {
public:
    explicit BookInput(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        in_.rdbuf()->pubsetbuf(buffer_, sizeof buffer_);
        in_.open(path, std::ios::binary);
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        in_.seekg(0, std::ios::beg);
        if (end < 0 || !in_) return;
        size_ = static_cast<std::uint64_t>(end);
        open_ = true;
    }
    bool isOpen() const { return open_; }
    StreamReader reader() { return StreamReader(in_, size_); }

private:
    char buffer_[1 << 16];
    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool open_ = false;
};

}  // namespace

int load(impl::Book& book, const std::wstring& path, LoadReport& report) {
    report = LoadReport{};
    const std::string file = platform::toUtf8(path);
    if (isMissing(file)) return NotFound;
    try {
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return CannotAccess;
        book.clear();
        auto input = std::make_unique<BookInput>(file);
        if (!input->isOpen()) return CannotAccess;
        StreamReader reader = input->reader();
        readHeader(reader);
        return readBodyVersion0(reader, book, report) ? Ok : Damaged;
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
}

int load(impl::Book& book, const std::wstring& path) {
    LoadReport ignored;
    return load(book, path, ignored);
}

int save(impl::Book& book, const std::wstring& path) {
    try {
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return CannotAccess;
        return replaceFile(platform::toUtf8(path), [&book](std::ostream& out) { writeBook(out, book); });
    } catch (const BuilderException& e) {
        return e.code();
    } catch (...) {
        return Damaged;
    }
}

std::wstring readName(const std::wstring& path) noexcept {
    try {
        const std::string file = platform::toUtf8(path);
        if (isMissing(file)) return {};
        LockGuard guard(bookLock(path));
        if (!guard.acquired()) return {};
        auto input = std::make_unique<BookInput>(file);
        if (!input->isOpen()) return {};
        StreamReader reader = input->reader();
        readHeader(reader);
        return readBookName(reader);
    } catch (...) {
        return {};
    }
}

}  // namespace addressbook::file
