#pragma once
// The edit interface of a destination.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/orderd_map.h"
#include "addressbook/person.h"
#include "addressbook/verdict.h"

namespace addressbook {

// (key, verdict) pairs reported by setAll.
using FieldError = std::pair<std::uint16_t, Verdict>;
using FieldErrors = std::vector<FieldError>;

// The pairs callers hand a whole destination over with.
using PersonValues = orderd_map<std::uint16_t, std::wstring>;

namespace editable {

class Person : public addressbook::Person, public std::enable_shared_from_this<Person> {
public:
    // Keys 100, 200, 300, 400 create, change or (with the empty text) remove that address; other
    // keys go to the property table (6 for a key this book does not define).
    virtual Verdict set(std::uint16_t key, const std::wstring& value) = 0;
    // Sets every pair, in order, on a copy and commits the copy when all pass and the address set
    // is complete. errors (optional) receives every refused key, every undefined key with 6 (not a
    // failure) and, when an address key or 401 was given, the keys found missing with 2.
    virtual bool setAll(const PersonValues& values, FieldErrors* errors = nullptr) = 0;
};

}  // namespace editable
}  // namespace addressbook
