// The seal of a compressed lexicon file: a 64-bit hash over the bytes from
// the data origin to the seal's own value, which the compressor writes last.
// A reader that finds the seal unbroken knows the segments, index and
// restart points are as the compressor wrote them, every segment sound, and
// may spare itself the walk that checks them; a file without a seal, or
// with a broken one, is checked as before.
//
// The hash is taken in two parts, so that a reader can hash the data as it
// reads it and the sections after it as it parses them: the data section's
// body, then everything after it up to the seal's value (the index and
// restart sections and the seal section's type and length).
#ifndef ORTH_ENGINE_CLEXSEAL_H
#define ORTH_ENGINE_CLEXSEAL_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

// A hash over bytes fed in pieces of any size; the same bytes give the same
// hash however they are cut.
struct ClexHasher {
    uint64_t lanes[4];
    uint64_t total;
    uint8_t pending[32];
    uint32_t pendingBytes;
};
static_assert(std::is_trivially_copyable_v<ClexHasher>);

void ClexHashStart(ClexHasher* hasher);
void ClexHashAdd(ClexHasher* hasher, const void* bytes, size_t count);
uint64_t ClexHashEnd(const ClexHasher* hasher);

// The seal from the two parts' hashes.
uint64_t ClexSeal(uint64_t dataHash, uint64_t afterDataHash);

#endif
