/*
 * Computes SHA-256 incrementally. update gathers input into 64-byte blocks and passes whole blocks
 * to compress, which runs either the processor's SHA instructions or a portable round function
 * over the eight-word state. finish feeds the padding and the bit length through update itself,
 * then writes the state out big-endian. sha256Hex wraps one such pass and spells the digest in
 * lower-case hex. Both compression paths must leave identical state for the same blocks.
 */
#include "platform/sha256.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
// Set only for x86-64 with GCC or Clang, where these intrinsics and cpuid helpers exist; elsewhere
// only the portable path is built.
#define ZAB_SHA_EXTENSIONS 1
#endif

namespace platform {
namespace {

// One constant is added per round; the SHA-instruction path loads them four at a time, so they
// must stay contiguous and in order.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Every call passes n from 2 to 25, so neither shift reaches 32 bits.
std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// One 64-byte block: 16 schedule words are read big-endian, 48 more are derived from earlier ones,
// then 64 rounds mix the eight working values, which are added onto state.
void compressPortable(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* p = block + 4 * i;
        w[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    auto [a, b, c, d, e, f, g, hh] = state;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    state[0] += a; state[1] += b; state[2] += c; state[3] += d;
    state[4] += e; state[5] += f; state[6] += g; state[7] += hh;
}


#ifdef ZAB_SHA_EXTENSIONS
// The processor's SHA instructions: a book of some megabytes is stamped in a fraction of the time.
__attribute__((target("sha,sse4.1"))) void compressWithShaExtensions(std::array<std::uint32_t, 8>& state,
                                                                      const std::uint8_t* blocks, std::size_t count) {
    // Shuffle mask that reverses the bytes within each 32-bit lane, so the block's big-endian
    // words load as native ones.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The rounds instruction takes the state split into ABEF and CDGH registers; these shuffles
    // build that split from state's eight words, and the lines after the loop undo it.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    // One block per pass: w[i] holds message words 4i to 4i+3, so 16 iterations of two double
    // rounds make the 64 rounds.
    for (; count > 0; --count, blocks += 64) {
        const __m128i savedAbef = abef;
        const __m128i savedCdgh = cdgh;
        __m128i w[16];
        for (int i = 0; i < 16; ++i) {
            if (i < 4) {
                w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byteSwap);
            } else {
                // From the fifth group on, the schedule is derived from the four previous groups,
                // as the portable loop does one word at a time.
                const __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]),
                                                  _mm_alignr_epi8(w[i - 1], w[i - 2], 4));
                w[i] = _mm_sha256msg2_epu32(sum, w[i - 1]);
            }
            __m128i message = _mm_add_epi32(w[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * i])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // The second double round needs the upper two words of the sum in the low half.
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// Asked of cpuid itself: not every compiler knows "sha" as a feature name of __builtin_cpu_supports.
bool haveShaExtensions() {
    // Worked out once and cached. SSE4.1 is required as well, because the compression also uses
    // its blend instruction.
    static const bool have = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1)) return false;
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
        return (b & (1u << 29)) != 0;  // SHA extensions
    }();
    return have;
}
#endif

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Chosen on each call, so both paths may serve one object.
void Sha256::compress(const std::uint8_t* blocks, std::size_t count) {
#ifdef ZAB_SHA_EXTENSIONS
    if (haveShaExtensions()) {
        compressWithShaExtensions(state_, blocks, count);
        return;
    }
#endif
    for (; count > 0; --count, blocks += 64) compressPortable(state_, blocks);
}

// totalBytes_ counts every byte passed in, including the padding that finish feeds through here.
void Sha256::update(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    totalBytes_ += size;
    while (size > 0) {
        // Nothing buffered: whole blocks are compressed straight from the caller's memory.
        // Example: with 10 bytes pending, 130 new bytes first complete and compress the buffer
        // with 54, then 64 go directly and 12 stay pending.
        if (pendingSize_ == 0 && size >= 64) {
            const std::size_t whole = size / 64;
            compress(bytes, whole);
            bytes += 64 * whole;
            size -= 64 * whole;
            continue;
        }
        const std::size_t take = std::min(size, 64 - pendingSize_);
        std::copy(bytes, bytes + take, pending_.begin() + static_cast<std::ptrdiff_t>(pendingSize_));
        pendingSize_ += take;
        bytes += take;
        size -= take;
        if (pendingSize_ == 64) {
            compress(pending_.data(), 1);
            pendingSize_ = 0;
        }
    }
}

std::array<std::uint8_t, 32> Sha256::finish() {
    // Taken before padding, because the padding below goes through update and raises totalBytes_.
    const std::uint64_t bitLength = totalBytes_ * 8;
    const std::uint8_t marker = 0x80;
    update(&marker, 1);
    const std::uint8_t zero = 0;
    while (pendingSize_ != 56) update(&zero, 1);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bitLength >> ((7 - i) * 8));
    update(length, sizeof length);
    std::array<std::uint8_t, 32> digest{};
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    }
    return digest;
}

std::string sha256Hex(const std::string& bytes) {
    Sha256 hash;
    hash.update(bytes.data(), bytes.size());
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // High nibble first, so byte 0xA5 gives "a5"; 32 bytes give 64 characters.
    for (std::uint8_t b : hash.finish()) {
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

}  // namespace platform
