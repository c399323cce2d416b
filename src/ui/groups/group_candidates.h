#pragma once
// The book's addresses a group dialog offers for adding.
#include <string>
#include <vector>

namespace addressbook {
class Address;
class Book;
}  // namespace addressbook

namespace ui {

// The book's addresses of the given key whose destination's use-device value (401) equals
// useDevice, in the book's order. Linear in the number of addresses.
std::vector<addressbook::Address*> candidateAddresses(const addressbook::Book& book, int key,
                                                      const std::wstring& useDevice);

}  // namespace ui
