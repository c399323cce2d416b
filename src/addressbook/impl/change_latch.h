#pragma once
// The latch through which changes inside registered destinations and groups reach the book's
// modified flag: the first change sets the flag, later ones leave it alone until the latch is reset.
#include <memory>

namespace addressbook::impl {

class Book;

class ChangeLatch {
public:
    explicit ChangeLatch(std::weak_ptr<Book> book) : book_(std::move(book)) {}

    std::shared_ptr<Book> book() const { return book_.lock(); }
    // Marks the book modified once; later calls do nothing until resetLatch.
    void markChanged();
    void resetLatch() { changeSignalled_ = false; }
    bool changeSignalled() const { return changeSignalled_; }

private:
    std::weak_ptr<Book> book_;
    bool changeSignalled_ = false;
};

}  // namespace addressbook::impl
