// A segment's words as a hash table (see engine/clextable.h).
#include "engine/clextable.h"

#include <assert.h>
#include <string.h>

#include "engine/chartab.h"
#include "engine/koda.h"

namespace {

struct TableHead {
    uint32_t slotCount;  // a power of two
    uint32_t slotWidth;  // 2 or 4 bytes
};

constexpr uint32_t kHeadBytes = sizeof(TableHead);
// A text this long still fits a 2-byte slot (1 + the offset of its last word).
constexpr uint64_t kNarrowTextLimit = 0xFFFF;

// FNV-1a over the word with capitals folded, its bits mixed at the end so
// that the low ones, which pick the slot, depend on every character.
uint32_t FoldedHash(const char* word, uint32_t length) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < length; ++i) {
        h = (h ^ CharToLower(static_cast<unsigned char>(word[i]))) * 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

bool SameWord(const char* a, const char* b, uint32_t length, int16_t caseSensitive) {
    if (caseSensitive != 0) return memcmp(a, b, length) == 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (CharToLower(static_cast<unsigned char>(a[i])) !=
            CharToLower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

uint32_t SlotCountFor(uint32_t words) {
    uint32_t slots = 2;
    while (slots < 2 * static_cast<uint64_t>(words)) slots *= 2;
    return slots;
}

// Twice as many slots as words, so that a probe meets few taken slots; a
// slot as narrow as the text allows.
TableHead HeadFor(uint32_t words, uint64_t textBytes) {
    return {SlotCountFor(words), textBytes < kNarrowTextLimit ? 2u : 4u};
}

uint64_t SlotBytes(const TableHead& head) {
    // Rounded up so that the text starts where a 4-byte slot could.
    return (static_cast<uint64_t>(head.slotCount) * head.slotWidth + 3) & ~uint64_t{3};
}

// What the measuring walk learns of a segment.
struct Census {
    uint32_t words;
    uint64_t textBytes;
    bool ascending;
    char previous[KODA_WORD_BUFFER];
};

int16_t CountWord(const char* /*keyWord*/, const char* word, void* context) {
    Census* census = static_cast<Census*>(context);
    if (census->words > 0 && strcmp(census->previous, word) > 0) {
        census->ascending = false;
        return -1;
    }
    size_t length = strlen(word);
    memcpy(census->previous, word, length + 1);
    ++census->words;
    census->textBytes += 1 + length;
    return 1;
}

// The building walk: where the words go.
struct Builder {
    uint8_t* slots;
    uint32_t slotMask;
    uint32_t slotWidth;
    char* text;
    uint32_t textUsed;
    uint32_t textBytes;
};

uint32_t SlotAt(const uint8_t* slots, uint32_t slotWidth, uint32_t index) {
    if (slotWidth == 2) {
        uint16_t value;
        memcpy(&value, slots + 2 * static_cast<size_t>(index), sizeof value);
        return value;
    }
    uint32_t value;
    memcpy(&value, slots + 4 * static_cast<size_t>(index), sizeof value);
    return value;
}

void SetSlot(uint8_t* slots, uint32_t slotWidth, uint32_t index, uint32_t value) {
    if (slotWidth == 2) {
        auto narrow = static_cast<uint16_t>(value);
        memcpy(slots + 2 * static_cast<size_t>(index), &narrow, sizeof narrow);
    } else {
        memcpy(slots + 4 * static_cast<size_t>(index), &value, sizeof value);
    }
}

int16_t AddWord(const char* /*keyWord*/, const char* word, void* context) {
    Builder* builder = static_cast<Builder*>(context);
    auto length = static_cast<uint32_t>(strlen(word));
    // The measuring walk saw the same words; the bound only guards the block.
    if (length > 255 || builder->textBytes - builder->textUsed < 1 + length) return -1;
    uint32_t at = builder->textUsed;
    builder->text[at] = static_cast<char>(length);
    memcpy(builder->text + at + 1, word, length);
    builder->textUsed += 1 + length;

    uint32_t index = FoldedHash(word, length) & builder->slotMask;
    while (SlotAt(builder->slots, builder->slotWidth, index) != 0) {
        index = (index + 1) & builder->slotMask;
    }
    SetSlot(builder->slots, builder->slotWidth, index, at + 1);
    return 1;
}

}  // namespace

bool ClexWordTablePlanFor(const ClexSegmentView& view, ClexWordTablePlan* plan) {
    if (view.data == nullptr || view.size == 0) return false;
    Census census;
    census.words = 0;
    census.textBytes = 0;
    census.ascending = true;
    census.previous[0] = '\0';
    ClexScanSegment(view.data, view.size, view.key, view.charWidth, &view.suffixes, "", CountWord,
                    &census);
    if (!census.ascending || census.words == 0) return false;
    TableHead head = HeadFor(census.words, census.textBytes);
    uint64_t bytes = kHeadBytes + SlotBytes(head) + census.textBytes;
    if (bytes > UINT32_MAX) return false;
    *plan = {static_cast<uint32_t>(bytes), census.words, static_cast<uint32_t>(census.textBytes)};
    return true;
}

void ClexWordTableBuild(const ClexSegmentView& view, const ClexWordTablePlan& plan, void* block) {
    assert(view.data != nullptr && block != nullptr && plan.bytes > kHeadBytes);
    auto* base = static_cast<uint8_t*>(block);
    TableHead head = HeadFor(plan.words, plan.textBytes);
    memcpy(base, &head, sizeof head);
    memset(base + kHeadBytes, 0, SlotBytes(head));  // every slot empty
    Builder builder = {base + kHeadBytes,
                       head.slotCount - 1,
                       head.slotWidth,
                       reinterpret_cast<char*>(base + kHeadBytes + SlotBytes(head)),
                       0,
                       plan.textBytes};
    ClexScanSegment(view.data, view.size, view.key, view.charWidth, &view.suffixes, "", AddWord,
                    &builder);
}

bool ClexWordTableHolds(const void* table, const char* word, int16_t caseSensitive) {
    assert(table != nullptr && word != nullptr);
    const auto* base = static_cast<const uint8_t*>(table);
    TableHead head;
    memcpy(&head, base, sizeof head);
    size_t length = strnlen(word, 256);
    if (length > 255) return false;  // no decoded word is this long
    const uint8_t* slots = base + kHeadBytes;
    const char* text = reinterpret_cast<const char*>(slots + SlotBytes(head));
    uint32_t mask = head.slotCount - 1;
    uint32_t index = FoldedHash(word, static_cast<uint32_t>(length)) & mask;
    for (uint32_t probes = 0; probes < head.slotCount; ++probes) {
        uint32_t slot = SlotAt(slots, head.slotWidth, index);
        if (slot == 0) return false;
        const char* entry = text + (slot - 1);
        if (static_cast<unsigned char>(entry[0]) == length &&
            SameWord(entry + 1, word, static_cast<uint32_t>(length), caseSensitive)) {
            return true;
        }
        index = (index + 1) & mask;
    }
    return false;
}
