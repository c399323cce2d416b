#pragma once
// The edit interface of a group.
#include <cstdint>
#include <string>

#include "addressbook/group.h"
#include "addressbook/verdict.h"

namespace addressbook::editable {

class Group : public addressbook::Group {
public:
    // 2 for an empty name, 1 for one too long, 4 for the name of another group of the book,
    // 6 for a key this book does not define.
    virtual Verdict set(std::uint16_t key, const std::wstring& value) = 0;
};

}  // namespace addressbook::editable
