#pragma once
// A main window on a book file, with what the document tests do to it: changes made as the user
// makes them, another program's write, and the book's content written out in full.
#include "support/main_dialog_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <sstream>

#include "support/book_bytes.h"
#include "support/test_files.h"
#include "addressbook/address.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "formats/parser_driver.h"

namespace doctest {

inline std::string bytesOf(const std::wstring& path) {
    return filetest::readFile(QString::fromStdWString(path).toStdString());
}

// Everything the file keeps of a book: name, destinations with their properties and address ids,
// groups with their properties and members (id, address kind, type it is used as), in order.
inline std::wstring dump(const addressbook::Book& book) {
    std::wostringstream out;
    out << L"name=" << book.name() << L"\n";
    static const std::uint16_t kPersonKeys[] = {0, 1, 2, 3, 4, 5, 101, 201, 301, 401};
    for (const addressbook::Person* person : book.persons()) {
        out << L"person";
        for (std::uint16_t key : kPersonKeys) out << L" " << key << L"=" << person->get(key);
        for (std::uint16_t key : {100, 200, 300, 400}) {
            if (const auto a = person->address(key)) out << L" @" << key << L":" << a->id() << L"=" << a->value();
        }
        out << L"\n";
    }
    for (const addressbook::Group* group : book.groups()) {
        out << L"group " << group->get(1000) << L"/" << group->get(1001) << L":";
        for (const addressbook::Address* member : group->members()) {
            out << L" " << member->id() << L"," << member->type() << L"," << member->destinationType();
        }
        out << L"\n";
    }
    return out.str();
}

// The book in a file as a fresh load reads it.
inline std::wstring dumpFile(const std::wstring& path, bool japanese = false) {
    auto book = addressbook::createBook(!japanese, true, path);
    if (book->load() != 0) return L"(unreadable)";
    return dump(*book);
}

inline std::vector<std::wstring> namesIn(const std::wstring& path) {
    auto book = addressbook::createBook(true, true, path);
    std::vector<std::wstring> names;
    if (book->load() != 0) return names;
    for (const addressbook::Person* person : book->persons()) names.push_back(person->get(0));
    return names;
}

inline bool holds(const std::vector<std::wstring>& names, const std::wstring& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

inline std::vector<std::wstring> namesIn(const addressbook::Book& book) {
    std::vector<std::wstring> names;
    for (const addressbook::Person* person : book.persons()) names.push_back(person->get(0));
    return names;
}

// Another program adds a destination to the book file, in this process.
inline void addElsewhere(const std::wstring& path, const std::wstring& name, const std::wstring& fax = L"0999") {
    auto book = addressbook::createBook(true, true, path);
    ASSERT_EQ(book->load(), 0);
    ASSERT_TRUE(uitest::addEntry(*book, uitest::Entry{.name = name, .fax = fax}));
    ASSERT_EQ(book->save(), 0);
}

// A book with a destination and a group named in kanji, which a Western code page cannot carry,
// beside one of each it can.
inline std::wstring writeBookWithUnreadableEntries(const std::wstring& path) {
    filetest::BookBytes bytes;
    bytes.header(u"Book").u32(2);
    bytes.properties(filetest::personEntry(u"東京支社", {{100, u"0123"}})).references({{100, 1}});
    bytes.properties(filetest::personEntry(u"Taro", {{100, u"0456"}})).references({{100, 2}});
    bytes.u32(2);
    bytes.properties({{1000, u"東京"}}).references({{0, 1}});
    bytes.properties({{1000, u"Sales"}}).references({{0, 2}});
    filetest::writeFile(QString::fromStdWString(path).toStdString(), bytes.str());
    return path;
}

// Adds a destination through the form, as the user does.
inline void addInWindow(CAddressBookEditorDlg& d, const QString& name, const QString& fax) {
    d.controls().destinationList->selectRow(0);
    uitest::typeOver(d.controls().nameEdit, name);
    uitest::typeOver(d.controls().faxEdit, fax);
    d.addDestination();
}

// Selects the destination of this name in the list.
inline bool selectInWindow(CAddressBookEditorDlg& d, const std::wstring& name) {
    for (int row = 1; row < d.listModel()->rowCount(); ++row) {
        if (d.listModel()->index(row, 0).data().toString().toStdWString() == name) {
            d.controls().destinationList->selectRow(row);
            return d.selectedDestination() != nullptr;
        }
    }
    return false;
}

// Runs step once a modal dialog of type T is in front (the window's commands open them with
// exec); gives up after a while so that a missing dialog fails the test rather than hangs it.
template <class T>
void whenShown(std::function<void(T&)> step, int triesLeft = 200) {
    QTimer::singleShot(10, [step = std::move(step), triesLeft] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(*dialog);
        } else if (triesLeft > 0) {
            whenShown<T>(step, triesLeft - 1);
        } else {
            ADD_FAILURE() << "no dialog came up";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
        }
    });
}

// A legacy CSV holding these destinations.
inline void writeCsv(const Lang* lang, const std::wstring& path, const std::vector<uitest::Entry>& entries) {
    auto book = uitest::emptyBook(false);
    for (const uitest::Entry& e : entries) uitest::addEntry(*book, e);
    ParserDriver driver(0, lang);
    ASSERT_LE(driver.collect(*book), 1);
    ASSERT_TRUE(driver.write(path));
}

}  // namespace doctest
