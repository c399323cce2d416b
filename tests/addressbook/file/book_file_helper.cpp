// A second process for the book file tests: saves books while the test kills it or competes
// with it.
//   cycle TARGET A B      loads A and B, then saves them to TARGET in turn for ever; prints
//                         "ready" once the first save has finished
//   copy TARGET SOURCE N  loads SOURCE and saves it to TARGET N times; exits with the last code
//   make TARGET NAME N    saves a book named NAME with N destinations (and N/2 groups) to TARGET
//   check TARGET A B      loads TARGET (putting back what an interrupted save began) and exits 0
//                         when it then holds the bytes of A or B, 1 when it holds anything else;
//                         prints "rolled back" when the load put an old book back
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "addressbook/create_book.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "large_book.h"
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
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) {
        const std::wstring target = platform::fromUtf8(argv[2]);
        const int persons = std::atoi(argv[4]);
        auto book = filetest::buildLargeBook(target, platform::fromUtf8(argv[3]), persons, persons / 2, 10);
        return addressbook::file::save(*book, target);
    }
    if (argc == 5 && std::strcmp(argv[1], "check") == 0) {
        const auto bytes = [](const char* path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::wstring target = platform::fromUtf8(argv[2]);
        auto book = std::dynamic_pointer_cast<addressbook::impl::Book>(addressbook::createBook(true, false, target));
        addressbook::file::LoadReport report;
        const int code = addressbook::file::load(*book, target, report);
        if (report.interruptedSaveRolledBack) std::puts("rolled back");
        const std::string now = bytes(argv[2]);
        return code == 0 && (now == bytes(argv[3]) || now == bytes(argv[4])) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: book_file_helper cycle TARGET A B | copy TARGET SOURCE N | make TARGET NAME N | check TARGET A B\n");
    return 64;
}
