// A second process for the book file tests: saves books while the test kills it or competes
// with it.
//   cycle TARGET A B      loads A and B, then saves them to TARGET in turn for ever; prints
//                         "ready" once the first save has finished
//   copy TARGET SOURCE N  loads SOURCE and saves it to TARGET N times; exits with the last code
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addressbook/create_book.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "platform/utf16.h"

namespace {

std::shared_ptr<addressbook::impl::Book> loaded(const char* path) {
    const std::wstring wide = platform::fromUtf8(path);
    auto book = std::dynamic_pointer_cast<addressbook::impl::Book>(addressbook::createBook(true, false, wide));
    if (addressbook::file::load(*book, wide) != 0) {
        std::fprintf(stderr, "cannot load %s\n", path);
        std::exit(90);
    }
    return book;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "cycle") == 0) {
        const std::wstring target = platform::fromUtf8(argv[2]);
        auto a = loaded(argv[3]);
        auto b = loaded(argv[4]);
        for (unsigned turn = 0;; ++turn) {
            if (addressbook::file::save(turn % 2 ? *b : *a, target) != 0) return 91;
            if (turn == 0) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    }
    if (argc == 5 && std::strcmp(argv[1], "copy") == 0) {
        const std::wstring target = platform::fromUtf8(argv[2]);
        auto book = loaded(argv[3]);
        int code = 0;
        for (int i = std::atoi(argv[4]); i > 0; --i) code = addressbook::file::save(*book, target);
        return code;
    }
    std::fprintf(stderr, "usage: book_file_helper cycle TARGET A B | copy TARGET SOURCE N\n");
    return 64;
}
