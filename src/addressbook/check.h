#pragma once
// A field check: judges one value, possibly reading other keys of the table it belongs to. Checks
// carry no state, so a plain function pointer is enough; a null Check means "no check".
#include <string>

#include "addressbook/verdict.h"

namespace addressbook {

class Property;

// table may be null (the book name has none); checks that need it answer NotAllowed without one.
using Check = Verdict (*)(const std::wstring& value, const Property* table);

}  // namespace addressbook
