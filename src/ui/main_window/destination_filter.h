#pragma once
// What the find field of the main window searches in a destination.
#include <string>
#include <vector>

namespace addressbook {
class Person;
}

namespace ui {

// Name, readings, company, department, fax number, mail address, IP-fax address and device
// number, each as stored (an absent one empty).
std::vector<std::wstring> destinationSearchFields(const addressbook::Person& person);

}  // namespace ui
