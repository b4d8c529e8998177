#include "engine/mfclex.h"

#include <assert.h>
#include <string.h>

#include "engine/clex.h"
#include "engine/fclex.h"
#include "engine/keyscan.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"
#include "support/port.h"

namespace {

// Reads the data of one segment that the file-based open has indexed.
int16_t ReadSegment(const FclexRecord* index, const SegmentRecord* seg, PortFile* fid,
                    SegmentEntry* entry, const char* fileName) {
    entry->size = seg->size;
    memcpy(entry->key, seg->key, sizeof entry->key);
    // A segment that the file does not hold in its data section reads short.
    if (!FclexSegmentInsideData(index, seg)) {
        LogWrite("%s: read error", fileName);
        return KODA_ERR_BAD_FORMAT;
    }
    auto* block = static_cast<uint8_t*>(KodaMalloc(seg->size));
    if (block == nullptr) return ClexOutOfMemory(fileName);
    entry->data = block;
    return FclexReadSegment(index, seg, fid, block);
}

int16_t ReadAllSegments(MfclexRecord* lex, const FclexRecord* index, const char* fileName) {
    lex->numSegs = index->numSegs;
    lex->segTbl = static_cast<SegmentEntry*>(
        KodaCalloc(static_cast<size_t>(lex->numSegs), sizeof(SegmentEntry)));
    if (lex->segTbl == nullptr) {
        LogWrite("%s: Out of memory", fileName);
        return KODA_ERR_NO_MEMORY;
    }
    PortFile* fid = PortOpen(fileName, PORT_MODE_READ);
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        LogWrite("%s: can't open", fileName);
        return KODA_ERR_CREATE;
    }
    int16_t result = KODA_OK;
    for (int32_t i = 0; i < lex->numSegs && result == KODA_OK; ++i) {
        result = ReadSegment(index, index->segIndex[i], fid, &lex->segTbl[i], fileName);
    }
    PortClose(fid);
    return result;
}

// Every segment that holds words is checked once, here: a damaged one is
// logged and emptied, so that it holds nothing, as it would for the
// file-based kind.
void DropDamagedSegments(MfclexRecord* lex, const FclexRecord* index, const char* fileName) {
    ClexSuffixes suffixes = {index->simpleSuffixes, index->numSimpleSuffixes, index->extSuffixes,
                             index->numExtSuffixes};
    for (int32_t i = 0; i < lex->numSegs; ++i) {
        SegmentEntry* entry = &lex->segTbl[i];
        if (ClexIsShortWordKey(entry->key)) continue;
        ClexSegmentView view = {entry->data, entry->size, entry->key, index->charWidth, suffixes};
        if (ClexAcceptSegment(fileName, i, view)) continue;
        KodaFree(const_cast<uint8_t*>(entry->data));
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
    if (poolSize > 0) memcpy(*pool, sourcePool, poolSize);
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
    int16_t result = FclexOpen(&index, fileName, 0);
    if (result < 0) return result;
    PortStrCopy(lex->fileName, KODA_FILE_NAME_BUFFER, fileName);

    result = ReadAllSegments(lex, &index, fileName);
    if (result == KODA_OK) DropDamagedSegments(lex, &index, fileName);
    if (result == KODA_OK) result = CopySuffixes(lex, &index, fileName);
    if (result < 0) {
        MfclexFree(lex);
        FclexClose(&index);
        return result;
    }
    MclexInit(&lex->mclex, lex->segTbl, lex->numSegs, index.language, index.charWidth,
              lex->simpleSuffixes, lex->numSimpleSuffixes, lex->extSuffixes, lex->numExtSuffixes);
    lex->magic = MFCLEX_MAGIC;
    FclexClose(&index);
    return KODA_OK;
}

void MfclexFree(MfclexRecord* lex) {
    assert(lex != nullptr);
    KeyScanFree(&lex->keyScan);
    if (lex->segTbl != nullptr) {
        // Entries not reached yet are all zero.
        for (int32_t i = 0; i < lex->numSegs; ++i)
            KodaFree(const_cast<uint8_t*>(lex->segTbl[i].data));
        KodaFree(lex->segTbl);
    }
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
