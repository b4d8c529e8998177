#include "engine/fclex.h"

#include <assert.h>
#include <stdint.h>
#include <string.h>

#include "engine/clex.h"
#include "engine/clexseal.h"
#include "engine/clextable.h"
#include "engine/keyscan.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"
#include "support/port.h"

namespace {

constexpr uint32_t kSegmentsPerChunk = 1000;
constexpr int32_t kProbeLength = 260;
constexpr int32_t kProbeFieldOffset = 256;

// Internal result of a section reader: the file ends before the section
// does, so nothing can follow it. Not an error.
constexpr int16_t kEndOfSections = 1;

// The largest block that one allocation can ask for; a size read from a
// file beyond it is refused before anything is allocated.
constexpr uint64_t kLargestAllocation = SIZE_MAX;
bool ExceedsLargestAllocation(uint64_t bytes) {
    return bytes > kLargestAllocation;
}

// The open file and how far the open has read into it. The file's length
// bounds every size that the file claims, so a corrupt length never turns
// into a huge allocation.
// While `hasher` is set, every byte read is hashed for the seal, and a skip
// over anything but the data breaks it (sealBroken).
struct FileReader {
    PortFile* fid;
    uint32_t pos;
    uint32_t size;
    ClexHasher* hasher;
    bool sealBroken;

    uint32_t Remaining() const { return pos < size ? size - pos : 0; }

    bool Read(void* buffer, uint32_t count) {
        if (count > Remaining()) return false;
        int32_t got = PortRead(fid, buffer, static_cast<int32_t>(count));
        if (got > 0) pos += static_cast<uint32_t>(got);
        if (got != static_cast<int32_t>(count)) return false;
        if (hasher != nullptr) ClexHashAdd(hasher, buffer, count);
        return true;
    }

    bool ReadField32(uint32_t* value) {
        uint8_t bytes[CLEX_FIELD_SIZE];
        if (!Read(bytes, CLEX_FIELD_SIZE)) return false;
        *value = ClexLoad32(bytes);
        return true;
    }

    bool Skip(uint32_t count) {
        if (count > 0) sealBroken = true;
        return SkipData(count);
    }

    bool SkipData(uint32_t count) {
        if (count > Remaining()) return false;
        if (PortSeek(fid, static_cast<int32_t>(count), 1) != 0) return false;
        pos += count;
        return true;
    }
};

// The file's length, leaving the position just after the magic. A file
// whose length cannot be told is bounded by the largest offset instead.
uint32_t MeasureFile(PortFile* fid) {
    int32_t length = -1;
    if (PortSeek(fid, 0, 2) == 0) length = PortTell(fid);
    PortSeek(fid, static_cast<int32_t>(CLEX_FIELD_SIZE), 0);
    return length < 0 ? static_cast<uint32_t>(INT32_MAX) : static_cast<uint32_t>(length);
}

struct SectionsSeen {
    bool suffixes;
    bool index;
    bool data;
};

int16_t Invalid(const FclexRecord* lex) {
    LogWrite("%s invalid compressed lexicon", lex->fileName);
    return KODA_ERR_BAD_FORMAT;
}

int16_t OutOfMemory(const FclexRecord* lex) {
    return ClexOutOfMemory(lex->fileName);
}

// One suffix table: its length, then its NUL-terminated strings.
int16_t ReadSuffixTable(FclexRecord* lex, FileReader* reader, const char* tableName, char** pool,
                        uint32_t* poolSize, char*** table, int32_t* count) {
    uint32_t length;
    if (!reader->ReadField32(&length)) return Invalid(lex);
    if (ExceedsLargestAllocation(length)) {
        LogWrite("%s: %s suffix table too large (%lu)", lex->fileName, tableName,
                 static_cast<unsigned long>(length));
        return KODA_ERR_NO_MEMORY;
    }
    if (length == 0) return KODA_OK;
    if (length > reader->Remaining()) {
        LogWrite("%s: read error", lex->fileName);
        return KODA_ERR_READ;
    }
    *pool = static_cast<char*>(KodaMalloc(length));
    if (*pool == nullptr) return OutOfMemory(lex);
    *poolSize = length;
    if (!reader->Read(*pool, length)) {
        LogWrite("%s: read error", lex->fileName);
        return KODA_ERR_READ;
    }
    // Every string, the last one too, must end inside the table.
    if ((*pool)[length - 1] != '\0') return Invalid(lex);

    uint32_t strings = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if ((*pool)[i] == '\0') ++strings;
    }
    if (strings > CLEX_MAX_TABLE_STRINGS) return Invalid(lex);
    if (!ClexIndexSuffixPool(*pool, static_cast<int32_t>(strings), table)) return OutOfMemory(lex);
    *count = static_cast<int32_t>(strings);
    return KODA_OK;
}

int16_t FclexReadSuffixSection(FclexRecord* lex, FileReader* reader) {
    int16_t result =
        ReadSuffixTable(lex, reader, "simple", &lex->simpleSuffixPool, &lex->simpleSuffixPoolSize,
                        &lex->simpleSuffixes, &lex->numSimpleSuffixes);
    if (result < 0) return result;
    return ReadSuffixTable(lex, reader, "extended", &lex->extSuffixPool, &lex->extSuffixPoolSize,
                           &lex->extSuffixes, &lex->numExtSuffixes);
}

// Builds the segment records from the index section's bytes.
int16_t ParseIndex(FclexRecord* lex, const uint8_t* bytes, uint32_t length) {
    if (length < CLEX_FIELD_SIZE) return Invalid(lex);
    uint32_t count = ClexLoad32(bytes);
    if (count > CLEX_MAX_SEGMENTS) return Invalid(lex);
    if (CLEX_FIELD_SIZE + static_cast<uint64_t>(count) * CLEX_INDEX_ENTRY_SIZE > length)
        return Invalid(lex);
    if (ExceedsLargestAllocation(static_cast<uint64_t>(count) * sizeof(SegmentRecord*))) {
        LogWrite("%s: too many segments (%hu)", lex->fileName, static_cast<unsigned short>(count));
        return KODA_ERR_NO_MEMORY;
    }
    lex->segIndex = static_cast<SegmentRecord**>(KodaMalloc(count * sizeof(SegmentRecord*)));
    if (lex->segIndex == nullptr) return OutOfMemory(lex);
    lex->numSegs = 0;

    const uint8_t* entry = bytes + CLEX_FIELD_SIZE;
    for (uint32_t i = 0; i < count; ++i, entry += CLEX_INDEX_ENTRY_SIZE) {
        auto* seg = static_cast<SegmentRecord*>(SmaAlloc(&lex->segAlloc, sizeof(SegmentRecord)));
        if (seg == nullptr) return OutOfMemory(lex);
        seg->data = nullptr;
        memcpy(seg->key, entry, CLEX_KEY_LENGTH);
        seg->offset = ClexLoad32(entry + CLEX_KEY_LENGTH);
        seg->size = ClexLoad32(entry + CLEX_KEY_LENGTH + CLEX_FIELD_SIZE);
        seg->lastUse = 0;
        seg->held = 0;
        seg->tableOffset = 0;
        seg->tableBytes = 0;
        seg->damaged = 0;
        seg->noTable = 0;
        if (ExceedsLargestAllocation(seg->size)) {
            LogWrite("%s: segment size %lu > %lu", lex->fileName,
                     static_cast<unsigned long>(seg->size),
                     static_cast<unsigned long>(kLargestAllocation));
            return KODA_ERR_NO_MEMORY;
        }
        lex->segIndex[lex->numSegs++] = seg;
    }
    return KODA_OK;
}

int16_t FclexReadIndexSection(FclexRecord* lex, FileReader* reader, uint32_t length) {
    if (ExceedsLargestAllocation(length)) {
        LogWrite("%s: segment index table too large (%lu)", lex->fileName,
                 static_cast<unsigned long>(length));
        return KODA_ERR_NO_MEMORY;
    }
    if (length > reader->Remaining()) {
        LogWrite("%s: read error", lex->fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    auto* bytes = static_cast<uint8_t*>(KodaMalloc(length));
    if (bytes == nullptr) return OutOfMemory(lex);
    int16_t result;
    if (reader->Read(bytes, length)) {
        result = ParseIndex(lex, bytes, length);
    } else {
        LogWrite("%s: read error", lex->fileName);
        result = KODA_ERR_BAD_FORMAT;
    }
    KodaFree(bytes);
    return result;
}

// The restart points: kept when they ascend and lie inside the file, passed
// over otherwise (a reader without them walks from each segment's start).
int16_t ReadRestartSection(FclexRecord* lex, FileReader* reader, uint32_t length) {
    uint32_t count;
    if (lex->wantRestarts == 0 || lex->restarts != nullptr || length < CLEX_FIELD_SIZE ||
        length > reader->Remaining()) {
        return reader->Skip(length) ? KODA_OK : kEndOfSections;
    }
    if (!reader->ReadField32(&count)) return kEndOfSections;
    uint32_t rest = length - CLEX_FIELD_SIZE;
    if (count == 0 || count > rest / CLEX_RESTART_POINT_SIZE ||
        count > INT32_MAX / CLEX_RESTART_POINT_SIZE) {
        return reader->Skip(rest) ? KODA_OK : kEndOfSections;
    }
    uint32_t bytes = count * CLEX_RESTART_POINT_SIZE;
    static_assert(sizeof(ClexRestartPoint) == CLEX_RESTART_POINT_SIZE);
    auto* points = static_cast<ClexRestartPoint*>(KodaMalloc(bytes));
    if (points == nullptr) return OutOfMemory(lex);
    if (!reader->Read(points, bytes)) {
        KodaFree(points);
        LogWrite("%s: read error", lex->fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    // Converted in place, from file order to host order.
    bool ascending = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t field[CLEX_RESTART_POINT_SIZE];
        memcpy(field, &points[i], sizeof field);
        points[i] = {ClexLoad32(field), ClexLoad32(field + CLEX_FIELD_SIZE)};
        if (i > 0 && points[i - 1].offset >= points[i].offset) ascending = false;
    }
    if (!ascending) {
        KodaFree(points);
    } else {
        lex->restarts = points;
        lex->numRestarts = static_cast<int32_t>(count);
    }
    return reader->Skip(rest - bytes) ? KODA_OK : kEndOfSections;
}

// The seal ends what the open reads: what follows it is not covered.
int16_t ReadSealSection(FclexRecord* lex, FileReader* reader, uint32_t length) {
    if (reader->hasher == nullptr || reader->sealBroken || length != 8) {
        return reader->Skip(length) ? KODA_OK : kEndOfSections;
    }
    lex->sectionsHash = ClexHashEnd(reader->hasher);
    reader->hasher = nullptr;
    uint32_t high;
    uint32_t low;
    if (!reader->ReadField32(&high) || !reader->ReadField32(&low)) return kEndOfSections;
    lex->seal = (static_cast<uint64_t>(high) << 32) | low;
    lex->sealFound = 1;
    return kEndOfSections;
}

// A section whose body is one 32-bit value; the section length is not
// consulted, reading goes on right after the value.
int16_t ReadValueSection(FclexRecord* lex, FileReader* reader, uint32_t* value) {
    return reader->ReadField32(value) ? KODA_OK : Invalid(lex);
}

int16_t ReadSection(FclexRecord* lex, FileReader* reader, uint32_t type, uint32_t length,
                    SectionsSeen* seen) {
    uint32_t value;
    int16_t result;
    switch (type) {
        case CLEX_SECTION_LANGUAGE:
            result = ReadValueSection(lex, reader, &value);
            if (result == KODA_OK) lex->language = static_cast<uint16_t>(value & 0xFFFF);
            return result;
        case CLEX_SECTION_CHAR_WIDTH:
            result = ReadValueSection(lex, reader, &value);
            if (result != KODA_OK) return result;
            lex->charWidth = static_cast<uint16_t>(value & 0xFFFF);
            if (lex->charWidth == 2) {
                LogWrite("%s: Unicode lexicon not supported", lex->fileName);
                return KODA_ERR_UNSUPPORTED;
            }
            // No writer makes any other width: the field is damaged.
            if (lex->charWidth != 1) {
                LogWrite("%s: unknown width %lu", lex->fileName, static_cast<unsigned long>(value));
                return KODA_ERR_BAD_FORMAT;
            }
            return KODA_OK;
        case CLEX_SECTION_SUFFIXES:
            if (seen->suffixes) return Invalid(lex);
            seen->suffixes = true;
            return FclexReadSuffixSection(lex, reader);
        case CLEX_SECTION_INDEX:
            if (seen->index) return Invalid(lex);
            seen->index = true;
            return FclexReadIndexSection(lex, reader, length);
        case CLEX_SECTION_RESTARTS:
            return ReadRestartSection(lex, reader, length);
        case CLEX_SECTION_SEAL:
            return ReadSealSection(lex, reader, length);
        case CLEX_SECTION_DATA:
            seen->data = true;
            lex->dataOrigin = reader->pos;
            lex->dataSize = length < reader->Remaining() ? length : reader->Remaining();
            return reader->SkipData(length) ? KODA_OK : kEndOfSections;
        default:
            return reader->Skip(length) ? KODA_OK : kEndOfSections;
    }
}

// Reads sections until a section type cannot be read in full, which is the
// normal end of the file.
int16_t ReadSections(FclexRecord* lex, FileReader* reader, SectionsSeen* seen) {
    for (;;) {
        uint32_t type;
        if (!reader->ReadField32(&type)) return KODA_OK;
        uint32_t length;
        if (!reader->ReadField32(&length)) {
            LogWrite("%s: error reading section length", lex->fileName);
            return KODA_ERR_BAD_FORMAT;
        }
        int16_t result = ReadSection(lex, reader, type, length, seen);
        if (result == kEndOfSections) return KODA_OK;
        if (result < 0) return result;
    }
}

// Everything the open reads from the file, from the magic on.
int16_t ReadLexiconFile(FclexRecord* lex, PortFile* fid) {
    uint8_t magicBytes[CLEX_FIELD_SIZE];
    if (PortRead(fid, magicBytes, CLEX_FIELD_SIZE) != static_cast<int32_t>(CLEX_FIELD_SIZE)) {
        LogWrite("%s: error reading magic number", lex->fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    uint32_t magic = ClexLoad32(magicBytes);
    if (magic != CLEX_FILE_MAGIC) {
        LogWrite("%s: magic number 0x%lx != 0x%lx", lex->fileName,
                 static_cast<unsigned long>(magic), static_cast<unsigned long>(CLEX_FILE_MAGIC));
        return KODA_ERR_BAD_FORMAT;
    }
    if (SmaInit(&lex->segAlloc, sizeof(SegmentRecord), kSegmentsPerChunk) != 0) {
        return OutOfMemory(lex);
    }

    // Only the open that keeps the whole data takes the seal's hash.
    ClexHasher sections;
    ClexHashStart(&sections);
    FileReader reader = {fid, CLEX_FIELD_SIZE, MeasureFile(fid),
                         lex->wantRestarts != 0 ? &sections : nullptr, false};
    SectionsSeen seen = {false, false, false};
    int16_t result = ReadSections(lex, &reader, &seen);
    if (result < 0) return result;
    if (!seen.index || !seen.data || lex->numSegs == 0) return Invalid(lex);
    return KODA_OK;
}

// With a budget, no segment may be larger than the whole budget.
int16_t CheckBudget(const FclexRecord* lex) {
    if (lex->budget <= 0) return KODA_OK;
    for (int32_t i = 0; i < lex->numSegs; ++i) {
        const SegmentRecord* seg = lex->segIndex[i];
        if (seg->size > static_cast<uint32_t>(lex->budget)) {
            LogWrite("%s: segment size %lu > budget %lu", lex->fileName,
                     static_cast<unsigned long>(seg->size),
                     static_cast<unsigned long>(lex->budget));
            return KODA_ERR_NO_MEMORY;
        }
    }
    return KODA_OK;
}

void ReleaseEverything(FclexRecord* lex) {
    KeyScanFree(&lex->keyScan);
    KodaFree(lex->restarts);
    lex->restarts = nullptr;
    lex->numRestarts = 0;
    if (lex->segIndex != nullptr) {
        for (int32_t i = 0; i < lex->numSegs; ++i) KodaFree(lex->segIndex[i]->data);
        KodaFree(lex->segIndex);
    }
    lex->segIndex = nullptr;
    lex->numSegs = 0;
    ClexKeyMapFree(lex->keyMap);
    lex->keyMap = nullptr;
    lex->keyMapTried = 0;
    SmaFreeAll(&lex->segAlloc);
    KodaFree(lex->simpleSuffixes);
    KodaFree(lex->extSuffixes);
    KodaFree(lex->simpleSuffixPool);
    KodaFree(lex->extSuffixPool);
    lex->simpleSuffixes = nullptr;
    lex->extSuffixes = nullptr;
    lex->simpleSuffixPool = nullptr;
    lex->extSuffixPool = nullptr;
    lex->numSimpleSuffixes = 0;
    lex->numExtSuffixes = 0;
    lex->simpleSuffixPoolSize = 0;
    lex->extSuffixPoolSize = 0;
}

// Frees a loaded segment's block, its word table with it.
void Unload(SegmentRecord* seg) {
    KodaFree(seg->data);
    seg->data = nullptr;
    seg->held = 0;
    seg->tableOffset = 0;
}

// The loaded segment used longest ago (the first in index order among equal
// ones), or null when none is loaded.
SegmentRecord* LeastRecentlyUsed(const FclexRecord* lex) {
    SegmentRecord* oldest = nullptr;
    for (int32_t i = 0; i < lex->numSegs; ++i) {
        SegmentRecord* seg = lex->segIndex[i];
        if (seg->data != nullptr && (oldest == nullptr || seg->lastUse < oldest->lastUse)) {
            oldest = seg;
        }
    }
    return oldest;
}

// Drops loaded segments, least recently used first, until `size` more bytes
// fit the budget.
void MakeRoom(FclexRecord* lex, uint32_t size) {
    while (static_cast<int64_t>(lex->budgetLeft) < static_cast<int64_t>(size)) {
        SegmentRecord* victim = LeastRecentlyUsed(lex);
        if (victim == nullptr) return;
        lex->budgetLeft =
            static_cast<int32_t>(lex->budgetLeft + static_cast<int64_t>(victim->held));
        Unload(victim);
    }
}

// Reads a segment's bytes from the file into `block`; the file is opened
// again by name for every load.
int16_t ReadSegment(const FclexRecord* lex, const SegmentRecord* seg, uint8_t* block) {
    PortFile* fid = PortOpen(lex->fileName, PORT_MODE_READ);
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        LogWrite("%s: can't open", lex->fileName);
        return KODA_ERR_CREATE;
    }
    int16_t result = FclexReadSegment(lex, seg, fid, block);
    PortClose(fid);
    return result;
}

// Brings one segment's data into memory. Segments dropped to make room stay
// dropped when the load fails.
int16_t loadSeg(FclexRecord* lex, SegmentRecord* seg) {
    assert(lex != nullptr && lex->segIndex != nullptr && seg != nullptr);
    ++lex->useClock;
    if (seg->data != nullptr) {
        seg->lastUse = lex->useClock;
        return KODA_OK;
    }
    if (seg->size == 0) return KODA_ERR_BAD_ARGUMENT;  // nothing to load
    if (!FclexSegmentInsideData(lex, seg)) {
        LogWrite("%s: read error", lex->fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    if (lex->budget > 0) MakeRoom(lex, seg->size);

    auto* block = static_cast<uint8_t*>(KodaMalloc(seg->size));
    if (block == nullptr) {
        LogWrite("loadSeg: out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    int16_t result = ReadSegment(lex, seg, block);
    if (result < 0) {
        KodaFree(block);
        return result;
    }
    seg->data = block;
    seg->held = seg->size;
    seg->lastUse = lex->useClock;
    if (lex->budget > 0) lex->budgetLeft -= static_cast<int32_t>(seg->size);
    return KODA_OK;
}

FclexRecord* Record(void* owner) {
    return static_cast<FclexRecord*>(owner);
}

const uint8_t* KeyAt(void* owner, int32_t index) {
    return Record(owner)->segIndex[index]->key;
}

// Drops a segment that was found damaged: it holds nothing from now on.
void DropDamaged(FclexRecord* lex, SegmentRecord* seg) {
    seg->damaged = 1;
    if (seg->data == nullptr) return;
    if (lex->budget > 0) lex->budgetLeft += static_cast<int32_t>(seg->held);
    Unload(seg);
}

int16_t SegmentAt(void* owner, int32_t index, ClexSegmentView* view) {
    FclexRecord* lex = Record(owner);
    SegmentRecord* seg = lex->segIndex[index];
    ClexSuffixes suffixes = {lex->simpleSuffixes, lex->numSimpleSuffixes, lex->extSuffixes,
                             lex->numExtSuffixes};
    *view = {nullptr, 0, seg->key, lex->charWidth, suffixes};
    if (seg->damaged != 0) return KODA_OK;
    bool loaded = seg->data != nullptr;
    // A segment without data is damaged, not a failed load.
    int16_t result = seg->size == 0 ? KODA_OK : loadSeg(lex, seg);
    if (result < 0) return result;
    view->data = seg->data;
    view->size = seg->size;
    // Every segment read from the file is checked before it is used.
    if (!loaded && !ClexAcceptSegment(lex->fileName, index, *view)) {
        DropDamaged(lex, seg);
        *view = {nullptr, 0, seg->key, lex->charWidth, suffixes};
    }
    return KODA_OK;
}

// Where a segment's word table starts in its block: behind the data, on a
// 4-byte boundary.
uint64_t TableOffsetFor(uint32_t size) {
    return (static_cast<uint64_t>(size) + 3) & ~uint64_t{3};
}

bool BudgetHasRoom(const FclexRecord* lex, uint64_t bytes) {
    return lex->budget <= 0 ||
           (lex->budgetLeft > 0 && bytes <= static_cast<uint64_t>(lex->budgetLeft));
}

// Moves a loaded segment into a block that holds its word table behind its
// data. With a budget the table takes only room that is left: nothing is
// dropped for it, and without the room the segment is walked. A block that
// cannot be allocated leaves the segment as it was.
const void* TableAt(void* owner, int32_t index, ClexSegmentView* view) {
    FclexRecord* lex = Record(owner);
    SegmentRecord* seg = lex->segIndex[index];
    if (seg->data == nullptr || seg->size == 0 || seg->noTable != 0) return nullptr;
    if (seg->tableOffset != 0) return seg->data + seg->tableOffset;
    uint64_t offset = TableOffsetFor(seg->size);
    if (seg->tableBytes != 0 && !BudgetHasRoom(lex, offset + seg->tableBytes - seg->held)) {
        return nullptr;
    }
    ClexWordTablePlan plan;
    uint64_t held = 0;
    if (ClexWordTablePlanFor(*view, &plan)) held = offset + plan.bytes;
    if (held == 0 || held > UINT32_MAX) {
        seg->noTable = 1;
        return nullptr;
    }
    seg->tableBytes = plan.bytes;
    if (!BudgetHasRoom(lex, held - seg->held)) return nullptr;
    auto* block = static_cast<uint8_t*>(KodaMalloc(static_cast<size_t>(held)));
    if (block == nullptr) return nullptr;
    memcpy(block, seg->data, seg->size);
    view->data = block;
    ClexWordTableBuild(*view, plan, block + offset);
    if (lex->budget > 0) lex->budgetLeft -= static_cast<int32_t>(held - seg->held);
    KodaFree(seg->data);
    seg->data = block;
    seg->held = static_cast<uint32_t>(held);
    seg->tableOffset = static_cast<uint32_t>(offset);
    return block + offset;
}

ClexSegmentSource SourceOf(FclexRecord* lex) {
    return {lex,         lex->numSegs,  KeyAt,  SegmentAt, TableAt, lex->keysAscend,
            lex->keyMap, &lex->keyScan, nullptr};
}

// A lookup's source: with the key map, made on the first lookup.
ClexSegmentSource LookupSourceOf(FclexRecord* lex) {
    if (lex->keyMapTried == 0) {
        lex->keyMapTried = 1;
        lex->keyMap = ClexKeyMapBuild(lex, lex->numSegs, KeyAt);
    }
    return SourceOf(lex);
}

}  // namespace

bool FclexSegmentInsideData(const FclexRecord* lex, const SegmentRecord* seg) {
    return seg->offset <= lex->dataSize && seg->size <= lex->dataSize - seg->offset;
}

int16_t FclexReadSegment(const FclexRecord* lex, const SegmentRecord* seg, PortFile* fid,
                         uint8_t* block) {
    // Inside the data section, so the sum is at most the file's length.
    int32_t start = static_cast<int32_t>(lex->dataOrigin + seg->offset);
    if (PortSeek(fid, start, 0) != 0) {
        LogWrite("%s: seek error", lex->fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    if (PortRead(fid, block, static_cast<int32_t>(seg->size)) != static_cast<int32_t>(seg->size)) {
        LogWrite("%s: read error", lex->fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    return KODA_OK;
}

namespace {

// Reads the first `count` bytes of the file into `head`; the bytes read, or
// KODA_ERR_READ when fewer came than the file holds: a read that failed
// must not make a lexicon pass for another kind (a compressed one taken
// for a text list would be saved over as one).
int32_t ReadHead(const char* fileName, uint8_t* head, int32_t count) {
    PortFile* fid = PortOpen(fileName, PORT_MODE_READ);
    if (!PORT_IS_VALID_FILE_ID(fid)) return KODA_ERR_OPEN_FAILED;
    int32_t got = PortRead(fid, head, count);
    PortFileStamp stamp;
    PortGetOpenFileStamp(fid, &stamp);
    PortClose(fid);
    if (got < count && stamp.exists != 0 && stamp.size > got) {
        LogWrite("%s: read error", fileName);
        return KODA_ERR_READ;
    }
    return got;
}

}  // namespace

int16_t FclexProbe(const char* fileName) {
    assert(fileName != nullptr);
    // A folder is no compressed lexicon; the text kind refuses to open it.
    if (PortIsDirectory(fileName) == 1) return 0;
    uint8_t head[kProbeLength];
    int32_t got = ReadHead(fileName, head, static_cast<int32_t>(CLEX_FIELD_SIZE));
    if (got < 0) return static_cast<int16_t>(got);
    if (got == static_cast<int32_t>(CLEX_FIELD_SIZE) && ClexLoad32(head) == CLEX_FILE_MAGIC)
        return 1;

    got = ReadHead(fileName, head, kProbeLength);
    if (got < 0) return static_cast<int16_t>(got);
    if (got < kProbeLength) return 0;
    // Foreign lexicon formats carry their tag at offset 256, little-endian.
    const uint8_t* tag = head + kProbeFieldOffset;
    uint32_t value = static_cast<uint32_t>(tag[0]) | (static_cast<uint32_t>(tag[1]) << 8) |
                     (static_cast<uint32_t>(tag[2]) << 16) | (static_cast<uint32_t>(tag[3]) << 24);
    bool refused = (value >= 0x57000001u && value < 0x57000007u) ||
                   (value >= 0x57000400u && value < 0x57000403u);
    return refused ? KODA_ERR_UNSUPPORTED : 0;
}

namespace {

int16_t OpenLexiconFile(FclexRecord* lex, const char* fileName, int32_t memoryLimit,
                        bool wantRestarts) {
    assert(lex != nullptr && fileName != nullptr);
    memset(lex, 0, sizeof *lex);
    lex->wantRestarts = wantRestarts ? 1 : 0;
    if (strnlen(fileName, KODA_FILE_NAME_BUFFER) > KODA_MAX_FILE_NAME) {
        LogWrite("FclexOpen: file name longer than %d bytes", KODA_MAX_FILE_NAME);
        return KODA_ERR_BAD_ARGUMENT;
    }
    PortFile* fid = PortOpen(fileName, PORT_MODE_READ);
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        LogWrite("file open(%s) failed", fileName);
        return KODA_ERR_OPEN_FAILED;
    }
    PortStrCopy(lex->fileName, KODA_FILE_NAME_BUFFER, fileName);
    lex->language = KODA_NO_LANGUAGE;
    lex->charWidth = 1;

    int16_t result = ReadLexiconFile(lex, fid);
    // The file is not held open: every segment load opens it again by name.
    PortClose(fid);
    lex->budget = memoryLimit;
    lex->budgetLeft = memoryLimit;
    lex->useClock = 0;
    if (result == KODA_OK) result = CheckBudget(lex);
    // A reader that keeps the whole data orders the keys of its own table.
    if (result == KODA_OK && !wantRestarts) {
        lex->keysAscend = ClexKeysAscend(lex, lex->numSegs, KeyAt) ? 1 : 0;
    }
    if (result < 0) {
        FclexDiscard(lex);
        return result;
    }
    lex->magic = FCLEX_MAGIC;
    return KODA_OK;
}

}  // namespace

int16_t FclexOpen(FclexRecord* lex, const char* fileName, int32_t memoryLimit) {
    return OpenLexiconFile(lex, fileName, memoryLimit, false);
}

int16_t FclexOpenWithRestarts(FclexRecord* lex, const char* fileName) {
    return OpenLexiconFile(lex, fileName, 0, true);
}

int16_t FclexClose(FclexRecord* lex) {
    assert(lex != nullptr);
    ReleaseEverything(lex);
    lex->magic = 0;
    return KODA_OK;
}

void FclexDiscard(FclexRecord* lex) {
    assert(lex != nullptr);
    ReleaseEverything(lex);
}

namespace {

// KODA_ACTION_IGNORE when the lexicon holds the word, else LEX_NOT_FOUND.
// otherWord is never written.
int16_t LookupWord(FclexRecord* lex, const char* word, int16_t caseSensitive, char* /*otherWord*/,
                   int32_t /*size*/) {
    assert(lex != nullptr && lex->magic == FCLEX_MAGIC && word != nullptr);
    ClexSegmentSource source = LookupSourceOf(lex);
    return ClexLookupWord(&source, word, caseSensitive);
}

// 0, or the negative result of a segment that could not be loaded.
int16_t FindMatches(FclexRecord* lex, const char* pattern, int16_t caseSensitive,
                    SuggestionSet* matches) {
    assert(lex != nullptr && lex->magic == FCLEX_MAGIC && pattern != nullptr && matches != nullptr);
    // Every further segment would cost a load; a full set ends the walk.
    ClexSegmentSource source = SourceOf(lex);
    return ClexFindMatches(&source, pattern, caseSensitive, matches, true);
}

int16_t Suggest(FclexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                SuggestionSet* suggestions) {
    assert(lex != nullptr && lex->magic == FCLEX_MAGIC && word != nullptr && cb != nullptr);
    ClexSegmentSource source = SourceOf(lex);
    return ClexSuggest(&source, word, depth, cb, suggestions);
}

int16_t GetFileName(FclexRecord* lex, char* buffer, int32_t size) {
    assert(lex != nullptr && lex->magic == FCLEX_MAGIC && buffer != nullptr);
    return ClexCopyFileName(lex->fileName, buffer, size);
}

int32_t GetLanguage(FclexRecord* lex) {
    assert(lex != nullptr && lex->magic == FCLEX_MAGIC);
    return lex->language;
}

}  // namespace

constexpr LexiconMethods kFclexMethods = {
    .addWord = nullptr,
    .lookupWord = LexMethod<LookupWord>,
    .findMatches = LexMethod<FindMatches>,
    .suggest = LexMethod<Suggest>,
    .close = LexMethod<FclexClose>,
    .getFileName = LexMethod<GetFileName>,
    .saveAs = nullptr,
    .clear = nullptr,
    .deleteWord = nullptr,
    .getWords = nullptr,
    .getWordsSize = nullptr,
    .getLanguage = LexMethod<GetLanguage>,
    .sync = nullptr,
};
