// Segment keys by hash (see engine/clexkeymap.h).
#include "engine/clexkeymap.h"

#include "engine/clexformat.h"
#include "support/alloc.h"

namespace {

// A slot holds a key's three bytes and this mark, or 0 when it is free.
constexpr uint32_t kTaken = 1u << 24;

struct Slot {
    uint32_t key;
    int32_t index;
};

uint32_t Packed(const uint8_t key[3]) {
    return (static_cast<uint32_t>(key[0]) << 16) | (static_cast<uint32_t>(key[1]) << 8) | key[2];
}

uint32_t FirstSlot(uint32_t packed, uint32_t mask) {
    return (packed * 0x9E3779B1u >> 8) & mask;
}

}  // namespace

// The head of the block; mask + 1 slots follow it.
struct ClexKeyMap {
    uint32_t mask;  // a power of two less one
    uint32_t keys;
};

namespace {

Slot* SlotsOf(ClexKeyMap* map) {
    return reinterpret_cast<Slot*>(map + 1);
}
const Slot* SlotsOf(const ClexKeyMap* map) {
    return reinterpret_cast<const Slot*>(map + 1);
}

}  // namespace

ClexKeyMap* ClexKeyMapBuild(void* owner, int32_t count,
                            const uint8_t* (*keyAt)(void* owner, int32_t index)) {
    if (count <= 0 || !ClexKeysAscend(owner, count, keyAt)) return nullptr;
    // Twice as many slots as keys: a probe seldom meets a taken one.
    uint32_t slots = 2;
    while (slots < 2 * static_cast<uint64_t>(count)) slots *= 2;
    size_t bytes = sizeof(ClexKeyMap) + sizeof(Slot) * static_cast<size_t>(slots);
    auto* map = static_cast<ClexKeyMap*>(KodaCalloc(1, bytes));
    if (map == nullptr) return nullptr;
    map->mask = slots - 1;
    map->keys = static_cast<uint32_t>(count);
    Slot* table = SlotsOf(map);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t packed = Packed(keyAt(owner, i));
        uint32_t at = FirstSlot(packed, map->mask);
        while (table[at].key != 0) at = (at + 1) & map->mask;
        table[at] = {packed | kTaken, i};
    }
    return map;
}

void ClexKeyMapFree(ClexKeyMap* map) {
    KodaFree(map);
}

int32_t ClexKeyMapFind(const ClexKeyMap* map, const uint8_t key[3]) {
    const Slot* table = SlotsOf(map);
    uint32_t wanted = Packed(key) | kTaken;
    for (uint32_t at = FirstSlot(wanted & ~kTaken, map->mask);; at = (at + 1) & map->mask) {
        const Slot& slot = table[at];
        if (slot.key == wanted) return slot.index;
        if (slot.key == 0) return -1;
    }
}
