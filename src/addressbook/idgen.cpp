#include "addressbook/idgen.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace addressbook {

namespace {

// One generator for the program; the main window reads its first book on a worker thread while
// the GUI thread may make another.
struct SharedGenerator {
    std::mutex mutex;
    std::minstd_rand engine;
};

SharedGenerator& generator()
{
    static SharedGenerator shared;
    return shared;
}

std::uint32_t drawDrawable()
{
    std::uniform_int_distribution<std::uint32_t> draw(0, IdGen::DrawableIds - 1);
    SharedGenerator& shared = generator();
    const std::lock_guard<std::mutex> hold(shared.mutex);
    return draw(shared.engine);
}

// After this many random misses the set is nearly full; a scan from the last draw finds a free id
// in bounded time instead of drawing on.
constexpr int RandomAttempts = 64;

// Marks an id in use whose holder is not known (reserve, or a claim without holder).
class NoKnownHolder final : public IdGen::Holder {
public:
    void moveToId(std::uint16_t) override {}
};
NoKnownHolder noKnownHolder;

IdGen::Holder* known(IdGen::Holder* holder)
{
    return holder == &noKnownHolder ? nullptr : holder;
}

}  // namespace

void IdGen::seed(std::uint32_t value)
{
    SharedGenerator& shared = generator();
    const std::lock_guard<std::mutex> hold(shared.mutex);
    shared.engine.seed(value);
}

std::uint16_t IdGen::allocate(Holder* holder)
{
    if (drawableInUse_ >= DrawableIds)
        throw Exhausted();
    std::uint32_t candidate = 0;
    for (int attempt = 0; attempt < RandomAttempts; ++attempt) {
        candidate = drawDrawable();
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
    if (inUse(id))
        erase(id);
}

void IdGen::reserve(std::uint16_t id)
{
    if (!inUse(id))
        insert(id, nullptr);
}

void IdGen::reset()
{
    std::fill(slots_.begin(), slots_.end(), nullptr);
    inUse_ = 0;
    drawableInUse_ = 0;
}

void IdGen::releaseIfHeldBy(std::uint16_t id, const Holder* holder)
{
    if (holder != nullptr && inUse(id) && slots_[id] == holder)
        erase(id);
}

IdGen::Holder* IdGen::claim(std::uint16_t id, Holder* holder)
{
    if (!inUse(id)) {
        insert(id, holder);
        return nullptr;
    }
    Holder* previous = known(slots_[id]);
    slots_[id] = holder != nullptr ? holder : &noKnownHolder;
    return previous;
}

IdGen::Holder* IdGen::holderOf(std::uint16_t id) const
{
    return inUse(id) ? known(slots_[id]) : nullptr;
}

void IdGen::insert(std::uint16_t id, Holder* holder)
{
    if (slots_.empty())
        slots_.resize(std::size_t{0xFFFF} + 1, nullptr);
    slots_[id] = holder != nullptr ? holder : &noKnownHolder;
    ++inUse_;
    if (id < DrawableIds)
        ++drawableInUse_;
}

void IdGen::erase(std::uint16_t id)
{
    slots_[id] = nullptr;
    --inUse_;
    if (id < DrawableIds)
        --drawableInUse_;
}

}  // namespace addressbook
