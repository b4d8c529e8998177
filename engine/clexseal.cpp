// The compressed lexicon's seal (see engine/clexseal.h).
#include "engine/clexseal.h"

#include <assert.h>
#include <string.h>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
// Must equal the size of ClexHasher::pending, which holds a block until it is full.
constexpr uint32_t kBlock = 32;  // four 8-byte lanes

uint64_t RotateLeft(uint64_t value, int bits) {
    // `bits` must lie in 1 .. 63: at 0 the right shift would be by 64, which is undefined.
    return (value << bits) | (value >> (64 - bits));
}

uint64_t Load64(const uint8_t* bytes) {
    uint64_t value;
    // Copied rather than cast, since a block may start at any address; the lanes take the bytes in
    // host order.
    memcpy(&value, bytes, sizeof value);
    return value;
}

// Four independent lanes, so that the multiplications of a block overlap.
void AddBlock(ClexHasher* hasher, const uint8_t* block) {
    for (int lane = 0; lane < 4; ++lane) {
        uint64_t value = hasher->lanes[lane] + Load64(block + 8 * lane) * kPrime2;
        hasher->lanes[lane] = RotateLeft(value, 31) * kPrime1;
    }
}

uint64_t Mix(uint64_t h) {
    // Multiplying carries bits only upward, so each shift brings high bits back down to the low
    // ones.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

}  // namespace

void ClexHashStart(ClexHasher* hasher) {
    assert(hasher != nullptr);
    hasher->lanes[0] = kPrime1 + kPrime2;
    hasher->lanes[1] = kPrime2;
    hasher->lanes[2] = 0;
    hasher->lanes[3] = 0 - kPrime1;
    hasher->total = 0;
    hasher->pendingBytes = 0;
}

void ClexHashAdd(ClexHasher* hasher, const void* bytes, size_t count) {
    assert(hasher != nullptr && (bytes != nullptr || count == 0));
    const auto* at = static_cast<const uint8_t*>(bytes);
    hasher->total += count;
    if (hasher->pendingBytes > 0) {
        // Tops up the kept block first, so that blocks fall at the same places however the input
        // is cut: with 20 bytes kept and 50 added, 12 complete the block, 32 go straight in and 6
        // are kept.
        size_t take = kBlock - hasher->pendingBytes;
        if (take > count) take = count;
        memcpy(hasher->pending + hasher->pendingBytes, at, take);
        hasher->pendingBytes += static_cast<uint32_t>(take);
        at += take;
        count -= take;
        // Still short of a block: going on would reset pendingBytes to 0 and lose what is kept.
        if (hasher->pendingBytes < kBlock) return;
        AddBlock(hasher, hasher->pending);
        hasher->pendingBytes = 0;
    }
    for (; count >= kBlock; at += kBlock, count -= kBlock) AddBlock(hasher, at);
    memcpy(hasher->pending, at, count);
    hasher->pendingBytes = static_cast<uint32_t>(count);
}

uint64_t ClexHashEnd(const ClexHasher* hasher) {
    assert(hasher != nullptr);
    uint64_t h = hasher->total * kPrime3;
    for (int lane = 0; lane < 4; ++lane) h = RotateLeft(h ^ Mix(hasher->lanes[lane]), 27) * kPrime1;
    // The lanes hold whole blocks only, so the 0 to 31 bytes left over go in singly. The hasher
    // itself stays unchanged.
    for (uint32_t i = 0; i < hasher->pendingBytes; ++i) {
        h = RotateLeft(h ^ (hasher->pending[i] * kPrime1), 11) * kPrime2;
    }
    return Mix(h);
}

uint64_t ClexSeal(uint64_t dataHash, uint64_t afterDataHash) {
    // Only the second hash is rotated and multiplied, so the two parts are not interchangeable.
    return Mix(dataHash ^ RotateLeft(afterDataHash, 17) * kPrime3);
}
