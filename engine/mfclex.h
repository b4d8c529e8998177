// The memory-file compressed lexicon (kind 5): a compressed lexicon file
// read wholly into memory at the open and then served as a memory
// compressed lexicon; the file is not touched again. The open checks every
// segment unless the file's seal holds (engine/clexseal.h), and lookups
// start from the file's restart points when it lists them.
#ifndef ORTH_ENGINE_MFCLEX_H
#define ORTH_ENGINE_MFCLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/koda.h"
#include "engine/lexmethods.h"
#include "engine/mclex.h"

#define MFCLEX_MAGIC 0x006166A0u

struct MfclexRecord {
    uint32_t magic;
    char fileName[KODA_FILE_NAME_BUFFER];
    MclexRecord mclex;     // set up over the tables below
    SegmentEntry* segTbl;  // owned; each entry's data points into `data`
    int32_t numSegs;
    char** simpleSuffixes;  // owned, pointing into simpleSuffixPool
    char* simpleSuffixPool;
    char** extSuffixes;  // owned, pointing into extSuffixPool
    char* extSuffixPool;
    int32_t numSimpleSuffixes;
    int32_t numExtSuffixes;
    KeyScan* keyScan;  // owned; the find-matches and suggest walks build it
    uint8_t* data;     // owned: the data section, read whole
    uint32_t dataSize;
    // Owned: the file's restart points, when they fit every segment; null
    // otherwise.
    ClexRestartPoint* restarts;
    int32_t numRestarts;
    ClexRestartRange* restartRanges;  // owned, one per segment, with restarts
};
static_assert(std::is_trivially_copyable_v<MfclexRecord>);

int16_t MfclexOpen(MfclexRecord* lex, const char* fileName);
void MfclexFree(MfclexRecord* lex);

// The lexicon operations of kind 5.
extern const LexiconMethods kMfclexMethods;

#endif
