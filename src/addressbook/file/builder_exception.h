#pragma once
// The exception used inside the book file reader and writer. It carries the result code it stands
// for and never leaves load or save.
#include <exception>

namespace addressbook::file {

class BuilderException : public std::exception {
public:
    explicit BuilderException(int code) noexcept : code_(code) {}
    int code() const noexcept { return code_; }
    const char* what() const noexcept override { return "address book file: builder error"; }

private:
    int code_;
};

}  // namespace addressbook::file
