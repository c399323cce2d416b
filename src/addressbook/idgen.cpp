#include "addressbook/idgen.h"

#include <random>

namespace addressbook {

namespace {

std::minstd_rand& generator()
{
    static std::minstd_rand engine;
    return engine;
}

// After this many random misses the set is nearly full; a scan from the last draw finds a free id
// in bounded time instead of drawing on.
constexpr int RandomAttempts = 64;

}  // namespace

void IdGen::seed(std::uint32_t value)
{
    generator().seed(value);
}

std::uint16_t IdGen::allocate(Holder* holder)
{
    if (drawableInUse_ >= DrawableIds)
        throw Exhausted();
    std::uniform_int_distribution<std::uint32_t> draw(0, DrawableIds - 1);
    std::uint32_t candidate = 0;
    for (int attempt = 0; attempt < RandomAttempts; ++attempt) {
        candidate = draw(generator());
        if (!inUse(static_cast<std::uint16_t>(candidate))) {
            insert(static_cast<std::uint16_t>(candidate), holder);
            return static_cast<std::uint16_t>(candidate);
        }
    }
    for (std::uint32_t step = 1; step < DrawableIds; ++step) {
        auto id = static_cast<std::uint16_t>((candidate + step) % DrawableIds);
        if (!inUse(id)) {
            insert(id, holder);
            return id;
        }
    }
    throw Exhausted();  // unreachable while drawableInUse_ is right
}

std::uint16_t IdGen::allocateAnywhere(Holder* holder)
{
    if (drawableInUse_ < DrawableIds)
        return allocate(holder);
    for (std::uint32_t id = DrawableIds; id <= 0xFFFF; ++id) {
        if (!inUse(static_cast<std::uint16_t>(id))) {
            insert(static_cast<std::uint16_t>(id), holder);
            return static_cast<std::uint16_t>(id);
        }
    }
    throw Exhausted();
}

void IdGen::release(std::uint16_t id)
{
    auto it = ids_.find(id);
    if (it != ids_.end())
        erase(it);
}

void IdGen::reserve(std::uint16_t id)
{
    if (!inUse(id))
        insert(id, nullptr);
}

void IdGen::reset()
{
    ids_.clear();
    drawableInUse_ = 0;
}

void IdGen::releaseIfHeldBy(std::uint16_t id, const Holder* holder)
{
    auto it = ids_.find(id);
    if (it != ids_.end() && holder != nullptr && it->second == holder)
        erase(it);
}

IdGen::Holder* IdGen::claim(std::uint16_t id, Holder* holder)
{
    auto it = ids_.find(id);
    if (it == ids_.end()) {
        insert(id, holder);
        return nullptr;
    }
    Holder* previous = it->second;
    it->second = holder;
    return previous;
}

IdGen::Holder* IdGen::holderOf(std::uint16_t id) const
{
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void IdGen::insert(std::uint16_t id, Holder* holder)
{
    ids_.emplace(id, holder);
    if (id < DrawableIds)
        ++drawableInUse_;
}

void IdGen::erase(std::map<std::uint16_t, Holder*>::iterator it)
{
    if (it->first < DrawableIds)
        --drawableInUse_;
    ids_.erase(it);
}

}  // namespace addressbook
