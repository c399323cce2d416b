#pragma once
// Identifiers of addresses: 16-bit numbers, unique among the addresses of one book.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace addressbook {

class IdGen {
public:
    // Whoever holds an id can be told to move to another one. Holders register themselves when
    // they take an id and must give it back (releaseIfHeldBy) before they are destroyed.
    class Holder {
    public:
        virtual void moveToId(std::uint16_t id) = 0;

    protected:
        ~Holder() = default;
    };

    // Thrown by allocate when every id from 0 to 32767 is in use.
    class Exhausted : public std::runtime_error {
    public:
        Exhausted() : std::runtime_error("no free address id") {}
    };

    static constexpr std::uint32_t DrawableIds = 32768;

    // Seeds the program-wide pseudo-random generator the ids are drawn from.
    static void seed(std::uint32_t value);

    // A random id in 0..32767 that is not in use, now marked in use (by holder when given).
    std::uint16_t allocate(Holder* holder = nullptr);
    // Marks id unused, whoever holds it.
    void release(std::uint16_t id);
    // Marks id (any 16-bit value) in use when it is not yet.
    void reserve(std::uint16_t id);
    // Forgets every id.
    void reset();

    // Gives id back only when holder still holds it: a second release, or one after reset() let the
    // id go to someone else, changes nothing.
    void releaseIfHeldBy(std::uint16_t id, const Holder* holder);
    // Makes holder the holder of id (in use from now on) and answers the previous holder, if any.
    Holder* claim(std::uint16_t id, Holder* holder);
    // A free id, preferring a random one in 0..32767, else any free 16-bit value; throws Exhausted
    // when all 65536 are in use.
    std::uint16_t allocateAnywhere(Holder* holder);

    bool inUse(std::uint16_t id) const { return id < slots_.size() && slots_[id] != nullptr; }
    Holder* holderOf(std::uint16_t id) const;
    std::size_t size() const { return inUse_; }

private:
    void insert(std::uint16_t id, Holder* holder);
    void erase(std::uint16_t id);

    // One slot per 16-bit id, made at the first use: the holder of the id, the mark of an id in use
    // whose holder is not known, or null for a free id. Loading a book looks ids up thousands of
    // times, so a lookup is one index.
    std::vector<Holder*> slots_;
    std::size_t inUse_ = 0;
    std::uint32_t drawableInUse_ = 0;  // how many ids in use lie in 0..32767
};

}  // namespace addressbook
