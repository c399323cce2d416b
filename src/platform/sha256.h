#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// SHA-256 over data given in pieces, so that a file can be hashed without holding it in memory.
class Sha256 {
public:
    Sha256();
    void update(const void* data, std::size_t size);
    // The digest; the object must not be updated afterwards.
    std::array<std::uint8_t, 32> finish();

private:
    // Runs the compression over count whole blocks.
    void compress(const std::uint8_t* blocks, std::size_t count);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t totalBytes_ = 0;
};

// Lower-case hexadecimal SHA-256 of bytes.
std::string sha256Hex(const std::string& bytes);

}  // namespace platform
