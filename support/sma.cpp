#include "support/sma.h"

#include <assert.h>
#include <stdint.h>

#include "support/alloc.h"
#include "support/result.h"

struct SmaChunk {
    uint8_t* memory;  // owned
    SmaChunk* older;
};

namespace {

constexpr uint32_t kLargestChunk = 0xFFFFFFBFu;
constexpr uint32_t kDefaultItemSize = 16;
constexpr uint32_t kDefaultItemCount = 256;
constexpr uint32_t kPieceGrain = 8;

// Every piece is rounded up past the next multiple of 8, so even a request
// that is already a multiple gets 8 more bytes. False when that does not fit
// in 32 bits.
bool RoundedPieceSize(uint32_t size, uint32_t* rounded) {
    if (size > UINT32_MAX - kPieceGrain) return false;
    *rounded = size + (kPieceGrain - size % kPieceGrain);
    return true;
}

// Starts a new newest chunk big enough for `pieceSize`; the rest of the old
// newest chunk is abandoned. On failure the Sma is left as it was.
bool StartChunk(Sma* sma, uint32_t pieceSize) {
    SmaChunk* node = static_cast<SmaChunk*>(KodaMalloc(sizeof(SmaChunk)));
    if (node == nullptr) return false;
    // A piece larger than the chunk size raises it for every later chunk.
    uint32_t chunkSize = pieceSize > sma->chunkSize ? pieceSize : sma->chunkSize;
    node->memory = static_cast<uint8_t*>(KodaMalloc(chunkSize));
    if (node->memory == nullptr) {
        KodaFree(node);
        return false;
    }
    node->older = sma->chunks;
    sma->chunks = node;
    sma->chunkSize = chunkSize;
    sma->next = node->memory;
    sma->remaining = chunkSize;
    return true;
}

}  // namespace

int16_t SmaInit(Sma* sma, uint32_t itemSize, uint32_t itemCount) {
    assert(sma != nullptr);
    sma->chunks = nullptr;
    sma->next = nullptr;
    sma->remaining = 0;

    if (itemSize == 0) itemSize = kDefaultItemSize;
    if (itemSize > kLargestChunk) return KODA_ERR_FAILED;
    if (itemCount == 0) itemCount = kDefaultItemCount;
    // The product is taken in 64 bits so that a count which would wrap in
    // 32 bits is cut down as well.
    if (static_cast<uint64_t>(itemSize) * itemCount > kLargestChunk) {
        itemCount = kLargestChunk / itemSize;
    }
    sma->chunkSize = itemSize * itemCount;
    return KODA_OK;
}

void* SmaAlloc(Sma* sma, uint32_t size) {
    assert(sma != nullptr);
    uint32_t pieceSize = 0;
    if (!RoundedPieceSize(size, &pieceSize)) return nullptr;
    if (pieceSize > sma->remaining && !StartChunk(sma, pieceSize)) return nullptr;

    uint8_t* piece = sma->next;
    sma->next += pieceSize;
    sma->remaining -= pieceSize;
    return piece;
}

void SmaFreeAll(Sma* sma) {
    assert(sma != nullptr);
    SmaChunk* node = sma->chunks;
    while (node != nullptr) {
        SmaChunk* older = node->older;
        KodaFree(node->memory);
        KodaFree(node);
        node = older;
    }
    sma->chunks = nullptr;
    sma->next = nullptr;
    sma->remaining = 0;
}
