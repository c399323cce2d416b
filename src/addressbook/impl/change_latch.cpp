/*
 * Sets the book's modified flag on the first change only; while the book is gone the latch stays
 * open, so a later call tries again.
 */
#include "addressbook/impl/change_latch.h"

#include "addressbook/impl/book.h"

namespace addressbook::impl {

void ChangeLatch::markChanged()
{
    if (changeSignalled_)
        return;
    if (auto book = book_.lock()) {
        book->setModified();
        changeSignalled_ = true;
    }
}

}  // namespace addressbook::impl
