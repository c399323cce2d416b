#include <gtest/gtest.h>

#include <set>

#include "addressbook/idgen.h"

using addressbook::IdGen;

namespace {

struct TestHolder : IdGen::Holder {
    std::uint16_t id = 0;
    void moveToId(std::uint16_t newId) override { id = newId; }
};

}  // namespace

TEST(IdGen, DrawsEveryFreeIdOnceThenReportsExhaustion)
{
    IdGen::seed(12345);
    IdGen gen;
    gen.reserve(60000);  // stored ids above 32767 do not take a drawable id
    std::set<std::uint16_t> seen;
    for (std::uint32_t i = 0; i < IdGen::DrawableIds; ++i) {
        std::uint16_t id = gen.allocate();
        ASSERT_LT(id, IdGen::DrawableIds);
        ASSERT_TRUE(seen.insert(id).second) << "id " << id << " drawn twice";
    }
    EXPECT_THROW(gen.allocate(), IdGen::Exhausted);

    gen.release(4711);
    EXPECT_EQ(gen.allocate(), 4711);
    EXPECT_THROW(gen.allocate(), IdGen::Exhausted);

    // Beyond the drawable range the generator still finds room for a moved holder.
    TestHolder holder;
    std::uint16_t spare = gen.allocateAnywhere(&holder);
    EXPECT_GE(spare, IdGen::DrawableIds);
    EXPECT_NE(spare, 60000);
    EXPECT_EQ(gen.holderOf(spare), &holder);
}

TEST(IdGen, ReleaseByHolderOnlyWhileItStillHoldsTheId)
{
    IdGen gen;
    TestHolder first, second;
    std::uint16_t id = gen.allocate(&first);

    gen.releaseIfHeldBy(id, &second);  // not the holder
    EXPECT_TRUE(gen.inUse(id));

    gen.reset();
    gen.claim(id, &second);            // the id went to someone else after the reset
    gen.releaseIfHeldBy(id, &first);
    EXPECT_EQ(gen.holderOf(id), &second);

    gen.releaseIfHeldBy(id, &second);
    EXPECT_FALSE(gen.inUse(id));
    gen.reserve(id);                   // reserved without a holder: no holder can give it back
    gen.releaseIfHeldBy(id, &second);
    EXPECT_TRUE(gen.inUse(id));
}

TEST(IdGen, ClaimAnswersThePreviousHolder)
{
    IdGen gen;
    TestHolder first, second;
    EXPECT_EQ(gen.claim(7, &first), nullptr);
    EXPECT_EQ(gen.claim(7, &second), &first);
    EXPECT_EQ(gen.holderOf(7), &second);
    EXPECT_EQ(gen.size(), 1u);
}
