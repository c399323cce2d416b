/*
 * Stands in for the address book during a merge: each person it creates checks every value handed
 * to setAll against a script of refusals keyed by destination and matched on the exact value. It
 * appends those values to the book's shared calls list and stores them only when no refusal is
 * more than a notice. The book keeps the persons added to it and offers no groups or addresses,
 * and its other edits do nothing. Persons hold references to the book's script and calls, so they
 * must not outlive the book that made them.
 */
#pragma once
// A book whose destinations refuse values by a script, to drive the merge's repair passes
// through every kind of refusal, including ones the real rules rarely give.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"

namespace scripted {

// key -> (value refused, verdict given for it).
using Script = std::map<std::uint16_t, std::pair<std::wstring, addressbook::Verdict>>;
using Values = std::map<std::uint16_t, std::wstring>;

class Person : public addressbook::editable::Person {
public:
    Person(const Script& script, std::vector<Values>& calls) : script_(script), calls_(calls) {}

    // Only values from an accepted setAll are held, so a person whose every call failed reads
    // empty for every key.
    std::wstring get(std::uint16_t key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::wstring() : it->second;
    }
    std::shared_ptr<addressbook::Address> address(int) const override { return nullptr; }
    bool isValid() const override { return true; }
    std::shared_ptr<addressbook::editable::Person> clone() const override { return nullptr; }
    bool assign(const std::shared_ptr<addressbook::Person>&) override { return false; }
    addressbook::Verdict set(std::uint16_t, const std::wstring&) override { return 0; }

    // Reports every scripted refusal; fails unless all of them are notices (6).
    bool setAll(const addressbook::PersonValues& values, addressbook::FieldErrors* errors) override {
        // The call is logged before any check, so refused attempts are also counted and compared.
        Values given;
        for (const auto& [key, value] : values) given[key] = value;
        calls_.push_back(given);
        bool ok = true;
        for (const auto& [key, value] : values) {
            auto rule = script_.find(key);
            // A rule fires only on an exact value match at its key, so a repaired value at the
            // same key passes on the next call.
            if (rule == script_.end() || rule->second.first != value) continue;
            if (errors) errors->emplace_back(key, rule->second.second);
            if (rule->second.second != 6) ok = false;
        }
        // Accepted values replace the whole stored set, not just the keys given.
        if (ok) values_ = given;
        return ok;
    }

private:
    const Script& script_;
    std::vector<Values>& calls_;
    Values values_;
};

class Book : public addressbook::Book {
public:
    explicit Book(Script script) : script_(std::move(script)) {}

    std::wstring name() const override { return L"scripted"; }
    addressbook::Verdict setName(const std::wstring&) override { return 0; }
    int load() override { return 0; }
    int save() override { return 0; }
    addressbook::Range<addressbook::Address> addresses() const override { return addressbook::Range<addressbook::Address>(noAddresses_); }
    addressbook::Range<addressbook::Person> persons() const override { return addressbook::Range<addressbook::Person>(persons_); }
    std::shared_ptr<addressbook::editable::Person> createPerson() override {
        // Each person shares this book's script and calls list, which is how every attempt across
        // all persons ends up in one ordered log.
        return std::make_shared<Person>(script_, calls);
    }
    bool addGroup(const std::shared_ptr<addressbook::editable::Group>&) override { return false; }
    bool addPerson(const std::shared_ptr<addressbook::editable::Person>& person) override {
        persons_.push_back(person);
        return true;
    }
    void removeGroup(addressbook::Group*) override {}
    void removePerson(addressbook::Person*) override {}
    addressbook::Range<addressbook::Group> groups() const override { return addressbook::Range<addressbook::Group>(noGroups_); }
    std::shared_ptr<addressbook::editable::Group> createGroup() override { return nullptr; }
    bool isModified() const override { return false; }

    // The values of every setAll call, in order.
    std::vector<Values> calls;

private:
    Script script_;
    std::vector<std::shared_ptr<addressbook::editable::Person>> persons_;
    std::vector<addressbook::Address*> noAddresses_;
    std::vector<addressbook::Group*> noGroups_;
};

}  // namespace scripted
