#include "engine/mfclex.h"

#include <assert.h>
#include <string.h>

#include "engine/clex.h"
#include "engine/clexseal.h"
#include "engine/fclex.h"
#include "engine/keyscan.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"
#include "support/port.h"

namespace {

// Whether every indexed segment lies inside the data that the file holds.
bool SegmentsInsideData(const FclexRecord* index, const char* fileName) {
    for (int32_t i = 0; i < index->numSegs; ++i) {
        // A segment that the file does not hold in its data section reads short.
        if (!FclexSegmentInsideData(index, index->segIndex[i])) {
            LogWrite("%s: read error", fileName);
            return false;
        }
    }
    return true;
}

// Reads the data section in one block, with one read, and points each
// segment entry into it.
int16_t ReadAllSegments(MfclexRecord* lex, const FclexRecord* index, const char* fileName) {
    lex->numSegs = index->numSegs;
    lex->segTbl = static_cast<SegmentEntry*>(
        KodaCalloc(static_cast<size_t>(lex->numSegs), sizeof(SegmentEntry)));
    if (lex->segTbl == nullptr) {
        LogWrite("%s: Out of memory", fileName);
        return KODA_ERR_NO_MEMORY;
    }
    if (!SegmentsInsideData(index, fileName)) return KODA_ERR_BAD_FORMAT;
    uint32_t size = index->dataSize;
    // Never an empty block: every entry's data points into it.
    lex->data = static_cast<uint8_t*>(KodaMalloc(size > 0 ? size : 1));
    if (lex->data == nullptr) return ClexOutOfMemory(fileName);
    lex->dataSize = size;
    if (size > 0) {
        PortFile* fid = PortOpen(fileName, PORT_MODE_READ);
        if (!PORT_IS_VALID_FILE_ID(fid)) {
            LogWrite("%s: can't open", fileName);
            return KODA_ERR_CREATE;
        }
        SegmentRecord whole = {};
        whole.size = size;
        int16_t result = FclexReadSegment(index, &whole, fid, lex->data);
        PortClose(fid);
        if (result < 0) return result;
    }
    for (int32_t i = 0; i < lex->numSegs; ++i) {
        const SegmentRecord* seg = index->segIndex[i];
        SegmentEntry* entry = &lex->segTbl[i];
        entry->data = lex->data + seg->offset;
        entry->size = seg->size;
        memcpy(entry->key, seg->key, sizeof entry->key);
    }
    return KODA_OK;
}

// Whether the file's seal holds over what the open read: the segments are
// then as the compressor wrote them.
bool SealHolds(const MfclexRecord* lex, const FclexRecord* index) {
    if (index->sealFound == 0) return false;
    ClexHasher data;
    ClexHashStart(&data);
    ClexHashAdd(&data, lex->data, lex->dataSize);
    return ClexSeal(ClexHashEnd(&data), index->sectionsHash) == index->seal;
}

// Where each segment's restarts lie, for a sealed file whose segments need
// no check; one pass when the segments' data ascend, as the compressor
// writes it.
void FindRestartRanges(const FclexRecord* index, ClexRestartRange* ranges) {
    int32_t next = 0;  // the first restart not below the last segment's start
    uint32_t lastStart = 0;
    for (int32_t i = 0; i < index->numSegs; ++i) {
        const SegmentRecord* seg = index->segIndex[i];
        if (seg->offset < lastStart) next = 0;  // out of order: search again
        lastStart = seg->offset;
        while (next < index->numRestarts && index->restarts[next].offset <= seg->offset) ++next;
        int32_t end = next;
        uint64_t limit = static_cast<uint64_t>(seg->offset) + seg->size;
        while (end < index->numRestarts && index->restarts[end].offset < limit) ++end;
        ranges[i] = {static_cast<uint32_t>(next), static_cast<uint32_t>(end - next)};
        next = end;
    }
}

// Every segment that holds words is checked once, here: a damaged one is
// logged and emptied, so that it holds nothing, as it would for the
// file-based kind. The same walk checks the restart points, noting where
// each segment's lie in `ranges` (when not null): lookups start from them
// only when every one fits.
void DropDamagedSegments(MfclexRecord* lex, const FclexRecord* index, const char* fileName,
                         ClexRestartRange* ranges, bool* restartsFit) {
    ClexSuffixes suffixes = {index->simpleSuffixes, index->numSimpleSuffixes, index->extSuffixes,
                             index->numExtSuffixes};
    *restartsFit = true;
    for (int32_t i = 0; i < lex->numSegs; ++i) {
        SegmentEntry* entry = &lex->segTbl[i];
        if (ranges != nullptr) ranges[i] = {0, 0};
        if (ClexIsShortWordKey(entry->key)) continue;
        ClexSegmentView view = {entry->data, entry->size, entry->key, index->charWidth, suffixes};
        ClexRestarts restarts = ClexRestartsWithin(index->restarts, index->numRestarts,
                                                   index->segIndex[i]->offset, entry->size);
        bool fit = true;
        if (ClexAcceptSegmentAndRestarts(fileName, i, view, restarts, &fit)) {
            if (!fit) *restartsFit = false;
            if (ranges != nullptr) {
                ranges[i] = {static_cast<uint32_t>(restarts.points - index->restarts),
                             static_cast<uint32_t>(restarts.count)};
            }
            continue;
        }
        entry->data = nullptr;
        entry->size = 0;
    }
}

// Copies one suffix table: its strings back to back in a new pool, and a
// table of pointers to them. An empty table gives an empty pool and table.
int16_t CopySuffixTable(const char* sourcePool, uint32_t poolSize, int32_t count, char** pool,
                        char*** table, const char* fileName) {
    *pool = static_cast<char*>(KodaMalloc(poolSize));
    if (*pool == nullptr) return ClexOutOfMemory(fileName);
    // With a size of 0 the copy is skipped, since memcpy needs valid pointers even for no bytes.
    if (poolSize > 0) memcpy(*pool, sourcePool, poolSize);
    // The pointer table is built over the new pool, not copied from the index, whose pointers
    // refer to the index's own pool. If this fails, the pool is already stored in the record and
    // MfclexFree releases it.
    if (!ClexIndexSuffixPool(*pool, count, table)) return ClexOutOfMemory(fileName);
    return KODA_OK;
}

int16_t CopySuffixes(MfclexRecord* lex, const FclexRecord* index, const char* fileName) {
    int16_t result = CopySuffixTable(index->simpleSuffixPool, index->simpleSuffixPoolSize,
                                     index->numSimpleSuffixes, &lex->simpleSuffixPool,
                                     &lex->simpleSuffixes, fileName);
    if (result < 0) return result;
    lex->numSimpleSuffixes = index->numSimpleSuffixes;
    result = CopySuffixTable(index->extSuffixPool, index->extSuffixPoolSize, index->numExtSuffixes,
                             &lex->extSuffixPool, &lex->extSuffixes, fileName);
    if (result < 0) return result;
    lex->numExtSuffixes = index->numExtSuffixes;
    return KODA_OK;
}

}  // namespace

int16_t MfclexOpen(MfclexRecord* lex, const char* fileName) {
    assert(lex != nullptr && fileName != nullptr);
    memset(lex, 0, sizeof *lex);
    // The file-based open reads and checks the header, suffixes and index.
    FclexRecord index;
    int16_t result = FclexOpenWithRestarts(&index, fileName);
    if (result < 0) return result;
    PortStrCopy(lex->fileName, KODA_FILE_NAME_BUFFER, fileName);

    result = ReadAllSegments(lex, &index, fileName);
    bool restartsFit = false;
    if (result == KODA_OK && index.numRestarts > 0) {
        lex->restartRanges = static_cast<ClexRestartRange*>(
            KodaMalloc(static_cast<size_t>(lex->numSegs) * sizeof(ClexRestartRange)));
        if (lex->restartRanges == nullptr) result = ClexOutOfMemory(fileName);
    }
    if (result == KODA_OK && SealHolds(lex, &index)) {
        if (lex->restartRanges != nullptr) FindRestartRanges(&index, lex->restartRanges);
        restartsFit = true;
    } else if (result == KODA_OK) {
        DropDamagedSegments(lex, &index, fileName, lex->restartRanges, &restartsFit);
    }
    if (result == KODA_OK) result = CopySuffixes(lex, &index, fileName);
    if (result < 0) {
        MfclexFree(lex);
        FclexClose(&index);
        return result;
    }
    MclexInit(&lex->mclex, lex->segTbl, lex->numSegs, index.language, index.charWidth,
              lex->simpleSuffixes, lex->numSimpleSuffixes, lex->extSuffixes, lex->numExtSuffixes);
    if (restartsFit && lex->restartRanges != nullptr) {
        // The record keeps them: the index is closed below.
        lex->restarts = index.restarts;
        lex->numRestarts = index.numRestarts;
        index.restarts = nullptr;
        index.numRestarts = 0;
        MclexUseRestarts(&lex->mclex, lex->data, lex->restarts, lex->restartRanges);
    }
    lex->magic = MFCLEX_MAGIC;
    FclexClose(&index);
    return KODA_OK;
}

void MfclexFree(MfclexRecord* lex) {
    assert(lex != nullptr);
    KeyScanFree(&lex->keyScan);
    KodaFree(lex->segTbl);
    KodaFree(lex->data);
    KodaFree(lex->restarts);
    KodaFree(lex->restartRanges);
    lex->restartRanges = nullptr;
    lex->data = nullptr;
    lex->dataSize = 0;
    lex->restarts = nullptr;
    lex->numRestarts = 0;
    KodaFree(lex->simpleSuffixes);
    KodaFree(lex->simpleSuffixPool);
    KodaFree(lex->extSuffixes);
    KodaFree(lex->extSuffixPool);
    lex->segTbl = nullptr;
    lex->numSegs = 0;
    lex->simpleSuffixes = nullptr;
    lex->simpleSuffixPool = nullptr;
    lex->extSuffixes = nullptr;
    lex->extSuffixPool = nullptr;
    lex->numSimpleSuffixes = 0;
    lex->numExtSuffixes = 0;
    lex->magic = 0;
}

namespace {

int16_t Close(MfclexRecord* lex) {
    assert(lex != nullptr);
    MclexClose(&lex->mclex);
    MfclexFree(lex);
    return KODA_OK;
}

int16_t LookupWord(MfclexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                   int32_t size) {
    assert(lex != nullptr && lex->magic == MFCLEX_MAGIC);
    return MclexLookupWord(&lex->mclex, word, caseSensitive, otherWord, size);
}

int16_t FindMatches(MfclexRecord* lex, const char* pattern, int16_t caseSensitive,
                    SuggestionSet* matches) {
    assert(lex != nullptr && lex->magic == MFCLEX_MAGIC);
    return MclexFindMatchesIndexed(&lex->mclex, &lex->keyScan, pattern, caseSensitive, matches);
}

int16_t Suggest(MfclexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                SuggestionSet* suggestions) {
    assert(lex != nullptr && lex->magic == MFCLEX_MAGIC);
    return MclexSuggestIndexed(&lex->mclex, &lex->keyScan, word, depth, cb, suggestions);
}

int16_t GetFileName(MfclexRecord* lex, char* buffer, int32_t size) {
    assert(lex != nullptr && lex->magic == MFCLEX_MAGIC && buffer != nullptr);
    return ClexCopyFileName(lex->fileName, buffer, size);
}

int32_t GetLanguage(MfclexRecord* lex) {
    assert(lex != nullptr && lex->magic == MFCLEX_MAGIC);
    return MclexGetLanguage(&lex->mclex);
}

}  // namespace

constexpr LexiconMethods kMfclexMethods = {
    .addWord = nullptr,
    .lookupWord = LexMethod<LookupWord>,
    .findMatches = LexMethod<FindMatches>,
    .suggest = LexMethod<Suggest>,
    .close = LexMethod<Close>,
    .getFileName = LexMethod<GetFileName>,
    .saveAs = nullptr,
    .clear = nullptr,
    .deleteWord = nullptr,
    .getWords = nullptr,
    .getWordsSize = nullptr,
    .getLanguage = LexMethod<GetLanguage>,
    .sync = nullptr,
};
