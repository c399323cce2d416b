#pragma once
// Small books and a way to answer the modal dialogs the group dialogs open.
#include "support/ui_test_support.h"

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "ui/groups/group_dialog_context.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace grouptest {

inline std::shared_ptr<addressbook::Book> emptyBook(bool japanese, const std::wstring& path = L"/nonexistent/groups.zab") {
    return addressbook::createBook(!japanese, true, path);
}

struct Entry {
    std::wstring name;
    std::wstring reading = {};
    std::wstring company = {};
    std::wstring fax = {};
    std::wstring mail = {};
    std::wstring ipFax = {};
    std::wstring device = {};  // a device number turns use-device on
};

// Adds a destination through the model's own protocol; null when the model refused it.
inline addressbook::Person* addEntry(addressbook::Book& book, const Entry& e) {
    auto person = book.createPerson();
    addressbook::PersonValues values;
    values.add(0, e.name).add(2, e.company);
    if (!e.reading.empty()) values.add(1, e.reading);
    values.add(100, e.fax).add(200, e.mail).add(300, e.ipFax).add(400, e.device);
    values.add(401, e.device.empty() ? L"off" : L"on");
    if (!person->setAll(values) || !book.addPerson(person)) return nullptr;
    return person.get();
}

inline addressbook::Group* addGroup(addressbook::Book& book, const std::wstring& name, const std::wstring& reading = {}) {
    auto group = book.createGroup();
    if (group->set(1000, name) != 0) return nullptr;
    if (!reading.empty() && group->set(1001, reading) != 0) return nullptr;
    if (!book.addGroup(group)) return nullptr;
    return group.get();
}

inline addressbook::Group* findGroup(const addressbook::Book& book, const std::wstring& name) {
    for (addressbook::Group* group : book.groups()) {
        if (group->get(1000) == name) return group;
    }
    return nullptr;
}

// The members as (address text, destination type) in list order.
inline std::vector<std::pair<std::wstring, int>> memberList(const addressbook::Group& group) {
    std::vector<std::pair<std::wstring, int>> result;
    for (addressbook::Address* member : group.members()) result.emplace_back(member->value(), member->destinationType());
    return result;
}

// Scripted surroundings of a dialog: messages, help stack and help requests.
struct Surroundings {
    std::shared_ptr<uitest::ScriptedMessages> messages = std::make_shared<uitest::ScriptedMessages>();
    std::vector<int> helpContexts{0};
    std::vector<std::wstring> helpTopics;

    ui::GroupDialogContext context() {
        ui::GroupDialogContext c;
        c.helpContexts = &helpContexts;
        c.messages = messages;
        c.showHelp = [this](const std::wstring& topic) { helpTopics.push_back(topic); };
        c.codePage = "CP932";
        return c;
    }
    std::vector<QString> texts() const {
        std::vector<QString> result;
        for (const auto& shown : messages->shown) result.push_back(shown.text);
        return result;
    }
};

// Acts on the first modal dialog of type T that opens while the object lives; records whether
// one opened.
template <class T>
class WhenModal {
public:
    explicit WhenModal(std::function<void(T*)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer_.stop();
                opened_ = true;
                action_(dialog);
            }
        });
        timer_.start(5);
    }
    bool opened() const { return opened_; }

private:
    std::function<void(T*)> action_;
    QTimer timer_;
    bool opened_ = false;
};

}  // namespace grouptest
