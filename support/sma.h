// Sma: hands out small pieces carved from large heap chunks; pieces are never
// freed one by one, only all together with SmaFreeAll.
#ifndef ORTH_SUPPORT_SMA_H
#define ORTH_SUPPORT_SMA_H

#include <stdint.h>

#include <type_traits>

struct SmaChunk;  // a chunk node: the chunk's memory and the next older node

struct Sma {
    SmaChunk* chunks;  // newest first; null when empty
    uint8_t* next;     // next free byte in the newest chunk
    uint32_t remaining;
    uint32_t chunkSize;
};
static_assert(std::is_trivially_copyable_v<Sma>);

// 0, or -1 when the item size is too large. Obtains no memory yet.
int16_t SmaInit(Sma* sma, uint32_t itemSize, uint32_t itemCount);
// A new piece of at least `size` bytes (always rounded up past a multiple of
// 8), or null when memory runs out.
void* SmaAlloc(Sma* sma, uint32_t size);
void SmaFreeAll(Sma* sma);

#endif
