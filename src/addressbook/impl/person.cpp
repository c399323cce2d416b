/*
 * Implements a book's destination as a property table made from the context's rule plus a map from
 * address key (100, 200, 300, 400) to shared Address objects. get and set send address keys to
 * those objects and all other keys to the table. setAll edits a clone and commits it through
 * assign only when every value and the completeness test pass. While registered, setAddress keeps
 * the book's address lists in step; registerIn and unregister add or drop all addresses at once.
 * The file reader fills a new destination through restoreAddress, replaceAddressId and
 * drawMissingIds.
 */
#include "addressbook/impl/person.h"

#include <stdexcept>
#include <utility>

#include "addressbook/field_checks.h"
#include "addressbook/impl/address.h"
#include "addressbook/impl/book.h"

namespace addressbook::impl {

namespace {

// Keys whose change can make or break the address set's completeness.
bool touchesCompleteness(std::uint16_t key)
{
    // 401 decides which keys isComplete tests, and the address keys are the ones it tests.
    return Person::isAddressKey(key) || key == 401;
}

}  // namespace

Person::Person(std::shared_ptr<Context> context) : context_(std::move(context))
{
    if (!context_)
        throw std::invalid_argument("Invalid argument : context is NULL.");
    // The new table already holds the rule's defaults, 401 = "off" among them.
    table_ = context_->rule()->newProperty();
}

Person::~Person() = default;

std::wstring Person::get(std::uint16_t key) const
{
    if (isAddressKey(key)) {
        auto* address = addressOf(key);
        return address ? address->value() : std::wstring();
    }
    return table_->get(key);
}

std::shared_ptr<addressbook::Address> Person::address(int type) const
{
    auto it = addresses_.find(type);
    return it == addresses_.end() ? nullptr : it->second;
}

impl::Address* Person::addressOf(int type) const
{
    auto it = addresses_.find(type);
    return it == addresses_.end() ? nullptr : it->second.get();
}

bool Person::isValid() const
{
    std::vector<std::uint16_t> missing;
    // The missing keys are thrown away here. Because of &&, isComplete runs only when every rule
    // check passes.
    return context_->rule()->validateAll(table_.get()) && isComplete(missing);
}

bool Person::isComplete(std::vector<std::uint16_t>& missing) const
{
    // With 401 "on" only 400 counts; otherwise the first non-empty one of 100, 200, 300 wins.
    // Example: 100 empty and 200 set appends 100, then returns true. So missing can hold keys even
    // when the answer is true.
    if (get(401) == L"on") {
        if (!get(400).empty())
            return true;
        missing.push_back(400);
        return false;
    }
    for (std::uint16_t key : {100, 200, 300}) {
        if (!get(key).empty())
            return true;
        missing.push_back(key);
    }
    return false;
}

std::vector<std::uint16_t> Person::keys() const
{
    std::vector<std::uint16_t> result = table_->keys();
    // Address keys come from the ascending map, after all table keys.
    for (const auto& [type, address] : addresses_)
        result.push_back(static_cast<std::uint16_t>(type));
    return result;
}

Verdict Person::set(std::uint16_t key, const std::wstring& value)
{
    if (isAddressKey(key))
        return setAddress(key, value, false);
    return table_->set(key, value);
}

Verdict Person::setAddress(int type, const std::wstring& text, bool force)
{
    auto it = addresses_.find(type);
    if (it == addresses_.end()) {
        if (text.empty())
            return verdict::Ok;
        // createAddress gives the address a fresh id. It answers null for any failure, such as no
        // free id, which is reported as UnknownKey.
        auto address = context_->createAddress(type, table_, weak_from_this());
        if (!address)
            return verdict::UnknownKey;
        Verdict v = address->setValue(text, force);
        if (v != verdict::Ok)
            return v;  // the new address goes, and gives its id back
        addresses_.emplace(type, address);
        // An unregistered destination's addresses reach the book later, in registerIn.
        if (registered_) {
            if (auto book = context_->book())
                book->appendAddress(address.get());
        }
        return verdict::Ok;
    }
    // Changing the text in place keeps the object and its id.
    if (!text.empty())
        return it->second->setValue(text, force);
    // Keep the address alive until it has left every list that shows it.
    std::shared_ptr<impl::Address> leaving = it->second;
    if (registered_) {
        if (auto book = context_->book())
            book->forgetAddress(leaving.get());
    }
    leaving->releaseId();
    addresses_.erase(type);
    return verdict::Ok;
}

std::shared_ptr<editable::Person> Person::clone() const
{
    auto copy = context_->createPerson();
    // force skips the checks. The copy is unregistered, so each address is new and draws its own
    // id.
    copy->table_->copyValuesFrom(*table_);
    for (const auto& [type, address] : addresses_)
        copy->setAddress(type, address->value(), true);
    return copy;
}

bool Person::assign(const std::shared_ptr<addressbook::Person>& source)
{
    // The cast needs this implementation's Person. copyValuesFrom does nothing when the two
    // tables' rules differ.
    if (!source || !source->isValid())
        return false;
    auto* sourceImpl = dynamic_cast<const Person*>(source.get());
    if (sourceImpl == nullptr)
        return false;
    table_->copyValuesFrom(*sourceImpl->table_);
    // For each key: an empty source text removes, an existing address is changed in place, and a
    // new one is created.
    for (std::uint16_t key : AddressKeys) {
        if (addressOf(key) == nullptr && sourceImpl->addressOf(key) == nullptr)
            continue;
        if (setAddress(key, source->get(key), true) != verdict::Ok)
            return false;
    }
    if (registered_)
        context_->markChanged();
    return true;
}

bool Person::setAll(const PersonValues& values, FieldErrors* errors)
{
    if (errors)
        errors->clear();
    // clone builds through createPerson, so the object really is an impl::Person.
    auto copy = std::static_pointer_cast<Person>(clone());
    bool failed = false;
    bool completenessTouched = false;
    // Every change goes to the copy; this destination stays untouched until assign.
    for (const auto& [key, text] : values) {
        Verdict v = copy->set(key, text);
        // Unknown keys are reported but do not fail the call.
        if (v == verdict::UnknownKey) {
            if (errors)
                errors->emplace_back(key, v);
        } else if (v != verdict::Ok) {
            // Without an error list the first real failure ends the call. With one, every failure
            // is gathered first.
            if (!errors)
                return false;
            errors->emplace_back(key, v);
            failed = true;
        }
        if (touchesCompleteness(key))
            completenessTouched = true;
    }
    if (failed)
        return false;
    // Example: the only address is 200 and the values hold (200, ""). The copy loses 200, and 100,
    // 200, 300 are each reported Required. assign also tests isValid again, so an incomplete copy
    // fails even when no key here touched completeness.
    if (completenessTouched) {
        std::vector<std::uint16_t> missing;
        bool complete = copy->isComplete(missing);
        if (errors) {
            for (std::uint16_t key : missing)
                errors->emplace_back(key, verdict::Required);
        }
        if (!complete)
            return false;
    }
    return assign(copy);
}

void Person::replaceAddressId(int type, std::uint16_t newId)
{
    // Nothing happens when there is no address of that type.
    if (auto* address = addressOf(type))
        address->takeStoredId(newId);
}

void Person::restoreAddress(int type, const std::wstring& text)
{
    // A key repeated in the entry changes or removes the address as a second store would.
    if (text.empty() || addresses_.count(type) != 0 || registered_) {
        setAddress(type, text, true);
        return;
    }
    // No id is drawn here. A null result drops the text without a word, and setValue's verdict is
    // not looked at.
    auto address = context_->createAddress(type, table_, weak_from_this(), false);
    if (!address)
        return;
    address->setValue(text, true);
    addresses_.emplace(type, std::move(address));
}

void Person::drawMissingIds()
{
    // map::erase returns the next entry, so the loop steps forward only when nothing was erased.
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        if (!it->second->holdsId()) {
            try {
                it->second->takeFreshId();
            } catch (const IdGen::Exhausted&) {
                // Running out of ids drops that address instead of leaving it without an id.
                it = addresses_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Person::registerIn()
{
    // Calling it twice does nothing. With the book gone the destination stays unregistered.
    if (registered_)
        return;
    auto book = context_->book();
    if (!book)
        return;
    for (const auto& [type, address] : addresses_) {
        // Each address holds an id before the book is given it.
        address->ensureIdHeld();
        book->appendAddress(address.get());
    }
    registered_ = true;
}

void Person::unregister()
{
    if (!registered_)
        return;
    auto book = context_->book();
    // With the book gone the flag stays set.
    if (!book)
        return;
    for (const auto& [type, address] : addresses_)
        book->forgetAddress(address.get());
    registered_ = false;
}

// ---- Context

Person::Context::Context(bool nonJapanese, bool internationalLines, std::shared_ptr<IdGen> idGen,
                         std::weak_ptr<Book> book)
    : ChangeLatch(std::move(book)), nonJapanese_(nonJapanese), internationalLines_(internationalLines),
      idGen_(std::move(idGen))
{
    // The lambda picks each key's check by the book's language and line setting.
    auto check = [&](int ruleNumber) { return ruleFor(ruleNumber, nonJapanese, internationalLines); };
    rule_ = Property::Rule::create();
    rule_->define(0, check(0), L"")
        ->define(2, check(2), L"")
        ->define(4, check(4), L"")
        ->define(101, check(101), L"g3")
        ->define(201, check(201), L"off")
        ->define(301, check(301), L"h323")
        ->define(401, check(401), L"off");
    // Keys 1, 3 and 5 are defined only when nonJapanese is false.
    if (!nonJapanese)
        rule_->define(1, check(1), L"")->define(3, check(3), L"")->define(5, check(5), L"");
}

std::shared_ptr<Person> Person::Context::createPerson()
{
    // shared_from_this requires that the context is itself owned by a shared_ptr.
    return std::make_shared<Person>(shared_from_this());
}

std::shared_ptr<impl::Address> Person::Context::createAddress(int type, std::shared_ptr<Property> table,
                                                              std::weak_ptr<editable::Person> owner, bool withId)
{
    // Any exception from building the address or drawing its id becomes a null result.
    try {
        auto address = std::make_shared<impl::Address>(
            type, std::move(table), std::move(owner),
            ruleFor(type, nonJapanese_ != 0, internationalLines_ != 0), idGen_);
        if (withId)
            address->takeFreshId();
        return address;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace addressbook::impl
