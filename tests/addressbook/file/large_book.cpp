/*
 * Builds a book of the requested size through the model's own calls: first the persons, each given
 * four numbered values derived from its index, then the groups, whose members are drawn in turn
 * from every address the persons produced. Any refusal by the model throws std::runtime_error.
 */
#include "large_book.h"

#include <stdexcept>
#include <vector>

#include "addressbook/address.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"

namespace filetest {

std::shared_ptr<addressbook::impl::Book> buildLargeBook(const std::wstring& path, const std::wstring& name,
                                                        int persons, int groups, int membersPerGroup) {
    auto book = std::dynamic_pointer_cast<addressbook::impl::Book>(addressbook::createBook(true, false, path));
    if (book->setName(name) != 0) throw std::runtime_error("book name refused");
    for (int i = 0; i < persons; ++i) {
        auto person = book->createPerson();
        const std::wstring n = std::to_wstring(i);
        addressbook::PersonValues values;
        // For i = 7, the values are "Person 7", "Company 7" and "03-1000007".
        values.add(0, L"Person " + n).add(2, L"Company " + n).add(100, L"03-" + std::to_wstring(1000000 + i));
        values.add(200, L"person" + n + L"@example.com");
        if (!person->setAll(values) || !book->addPerson(person)) throw std::runtime_error("destination refused");
    }
    std::vector<addressbook::Address*> addresses;
    for (addressbook::Address* address : book->addresses()) addresses.push_back(address);
    std::size_t next = 0;
    for (int g = 0; g < groups; ++g) {
        auto group = book->createGroup();
        if (group->set(1000, L"Group " + std::to_wstring(g)) != 0) throw std::runtime_error("group name refused");
        // next wraps around with modulo, so with 5 addresses and 3 members per group, group 0
        // takes 0, 1 and 2 and group 1 takes 3, 4 and 0. Members at m = 0, 3, 6 … are added with
        // 300, the rest with 0. With no addresses, no members are added.
        for (int m = 0; m < membersPerGroup && !addresses.empty(); ++m) {
            group->addMember(addresses[next], m % 3 == 0 ? 300 : 0);
            next = (next + 1) % addresses.size();
        }
        if (!book->addGroup(group)) throw std::runtime_error("group refused");
    }
    return book;
}

}  // namespace filetest
