/*
 * Tests the addresses of a destination and the pool of retargeted copies. An address gives its own
 * type and value and answers any other key from its owner's table. A copy from
 * DestTypedAddressPool keeps the base's type, id and value but reports another destination type.
 * Pool entries are keyed by type and id and counted, so each obtain needs a matching release. Both
 * kinds are also checked once their destination is gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "addressbook/impl/dest_typed_address.h"
#include "addressbook/impl/dest_typed_address_pool.h"
#include "model_fixture.h"

using namespace model_test;
using addressbook::impl::DestTypedAddressPool;

namespace {

// The message of the std::invalid_argument that f throws.
template <class F>
std::string invalidArgumentText(F f)
{
    // Gives the message of a thrown std::invalid_argument, or "no exception" when f returns; any
    // other exception escapes and fails the test.
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(Address, AnswersForItselfAndItsOwner)
{
    auto book = makeBook();
    auto person = makePerson(*book, PersonValues().add(0, L"Taro").add(2, L"Acme").add(101, L"g4").add(100, L"0312"));
    auto* address = dynamic_cast<meta::Address*>(fax(*person));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->type(), 100);
    EXPECT_EQ(address->destinationType(), 100);
    EXPECT_EQ(address->isTyped(), 0);
    EXPECT_EQ(address->value(), L"0312");
    // Keys 0, 2 and 101 are not the address's own, yet property() answers them from the same table
    // that properties() returns.
    EXPECT_EQ(address->property(0), L"Taro");
    EXPECT_EQ(address->property(2), L"Acme");
    EXPECT_EQ(address->property(100), L"0312");
    EXPECT_EQ(address->property(101), L"g4");
    EXPECT_EQ(address->owner().get(), person.get());
    EXPECT_EQ(address->properties(), person->table());
}

TEST(Address, SetValueChecksUnlessForced)
{
    auto book = makeBook();
    auto person = makePerson(*book, PersonValues().add(0, L"Taro").add(100, L"0312"));
    auto* address = person->addressOf(100);
    // Unforced, -12 is refused with 1 and the value is kept; forced, it is stored and 0 is
    // returned.
    EXPECT_EQ(address->setValue(L"-12", false), 1);
    EXPECT_EQ(address->value(), L"0312");
    EXPECT_EQ(address->setValue(L"-12", true), 0);
    EXPECT_EQ(address->value(), L"-12");
    EXPECT_EQ(address->setValue(L"-12", false), 1) << "an equal text is checked again";
}

TEST(Address, OwnerIsNullOnceTheDestinationIsGone)
{
    auto book = makeBook();
    auto person = makePerson(*book, PersonValues().add(0, L"Taro").add(100, L"0312"));
    std::shared_ptr<Address> kept = person->address(100);
    person.reset();
    // The shared_ptr keeps the address usable after its destination is reset: owner() is null
    // while the value still reads.
    EXPECT_EQ(kept->owner(), nullptr);
    EXPECT_EQ(kept->value(), L"0312");
}

TEST(DestTypedAddressPool, KeysPutTheTypeAboveTheId)
{
    // The type sits above the 16-bit id: 200 * 65536 + 5 = 13107205 and 100 * 65536 + 5 = 6553605.
    EXPECT_EQ(DestTypedAddressPool::keyOf(200, 5), 13107205u);
    EXPECT_EQ(DestTypedAddressPool::keyOf(100, 5), 6553605u);
}

TEST(DestTypedAddressPool, SharesOneEntryPerAddressAndTypeUntilReleasedAsOftenAsObtained)
{
    auto book = makeBook();
    auto person = makePerson(*book, PersonValues().add(0, L"Taro").add(100, L"03-1234-5678"));
    Address* base = fax(*person);
    DestTypedAddressPool pool;

    Address* typed = pool.obtain(base, 200);
    // The same base and type give back the same entry and raise its count, here to 2; another type
    // gets an entry of its own.
    EXPECT_EQ(pool.obtain(base, 200), typed);
    EXPECT_NE(pool.obtain(base, 300), typed);
    const auto key = DestTypedAddressPool::keyOf(200, base->id());
    EXPECT_EQ(pool.countOf(key), 2);

    EXPECT_EQ(typed->isTyped(), 1);
    EXPECT_EQ(typed->type(), 100);
    EXPECT_EQ(typed->destinationType(), 200);
    EXPECT_EQ(typed->value(), L"03-1234-5678");
    EXPECT_EQ(typed->id(), base->id());
    EXPECT_EQ(typed->property(0), L"Taro");
    EXPECT_EQ(typed->owner().get(), person.get());

    // The first release lowers the count to 1 and the entry stays findable; only the second
    // release, matching the second obtain, removes it.
    pool.release(typed);
    EXPECT_EQ(pool.find(key), typed);
    pool.release(typed);
    EXPECT_EQ(pool.find(key), nullptr);
    EXPECT_EQ(pool.size(), 1u);  // the entry for type 300
}

TEST(DestTypedAddressPool, RefusesMissingOrTypedBases)
{
    auto book = makeBook();
    auto person = makePerson(*book, PersonValues().add(0, L"Taro").add(100, L"0312"));
    DestTypedAddressPool pool;
    Address* typed = pool.obtain(fax(*person), 200);

    EXPECT_EQ(invalidArgumentText([&] { pool.obtain(nullptr, 200); }), "Invalid Argument : original is NULL.");
    EXPECT_THROW(pool.obtain(typed, 300), std::invalid_argument);
    pool.release(nullptr);
    pool.release(fax(*person));  // not an entry of the pool
    EXPECT_EQ(pool.size(), 1u);
}

TEST(DestTypedAddressPool, AnEntryLeftFromAGoneAddressIsNotHandedToANewOneWithTheSameId)
{
    auto book = makeBook();
    auto first = makePerson(*book, PersonValues().add(0, L"A").add(100, L"0312"));
    DestTypedAddressPool pool;
    Address* stale = pool.obtain(fax(*first), 200);
    const std::uint16_t id = fax(*first)->id();
    first.reset();  // the address is gone, its id free again

    auto second = book->newPerson();
    ASSERT_EQ(second->set(100, L"0999"), 0);
    // This puts the new address on the freed id, so its key equals the one left from first; a
    // count of 1 shows that a new entry took the key instead of the stale entry's count rising.
    second->replaceAddressId(100, id);
    Address* fresh = pool.obtain(fax(*second), 200);
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(fresh->value(), L"0999");
    EXPECT_EQ(pool.countOf(DestTypedAddressPool::keyOf(200, id)), 1);
}

TEST(DestTypedAddress, OutlivesItsBaseSafely)
{
    auto book = makeBook();
    auto person = makePerson(*book, PersonValues().add(0, L"Taro").add(100, L"0312"));
    auto typed = std::make_shared<impl::DestTypedAddress>(std::static_pointer_cast<impl::Address>(person->address(100)), 300);
    // Unlike the directly kept address in OwnerIsNullOnceTheDestinationIsGone, which still gives
    // its value, this copy answers an empty value and a null owner and properties once its
    // destination is gone; only its two types remain.
    person.reset();
    EXPECT_EQ(typed->type(), 100);
    EXPECT_EQ(typed->destinationType(), 300);
    EXPECT_EQ(typed->value(), L"");
    EXPECT_EQ(typed->owner(), nullptr);
    EXPECT_EQ(typed->property(0), L"");
    EXPECT_EQ(typed->properties(), nullptr);
}
