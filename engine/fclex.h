// The file-based compressed lexicon (kind 6) and the compressed lexicon file
// format probe.
//
// The file format is described in engine/clexformat.h.
//
// The segment data is read on demand, one segment at a time, and kept while
// the memory budget allows; beyond it the least recently used segments are
// dropped again. The file is opened again by name for every load.
#ifndef ORTH_ENGINE_FCLEX_H
#define ORTH_ENGINE_FCLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/clexformat.h"
#include "engine/clexkeymap.h"
#include "engine/koda.h"
#include "engine/lexmethods.h"
#include "support/port.h"
#include "support/sma.h"

struct KeyScan;  // engine/keyscan.h

#define FCLEX_MAGIC 0x0045066Bu

// While loaded, a segment's block holds its data and, once a lookup has
// needed it, the segment's word table (engine/clextable.h) behind the data:
// the budget counts both, and both go when the segment is dropped.
struct SegmentRecord {
    uint8_t* data;  // owned while loaded; null while not loaded
    uint32_t size;
    uint32_t offset;  // from the data origin
    uint32_t lastUse;
    uint32_t held;         // bytes of the loaded block: size, plus the table's
    uint32_t tableOffset;  // where the table starts in the block; 0: none built
    // What the table takes, once measured (0 before): a segment that had no
    // room for its table under the budget is not measured again until there
    // is room.
    uint32_t tableBytes;
    uint8_t key[3];
    // Set once the segment was found damaged: it then holds nothing and is
    // neither read nor reported again.
    uint8_t damaged;
    // Set once the segment's words were found out of order: lookups walk it.
    uint8_t noTable;
};
static_assert(std::is_trivially_copyable_v<SegmentRecord>);

struct FclexRecord {
    uint32_t magic;
    SegmentRecord** segIndex;  // owned table; the records come from segAlloc
    int32_t numSegs;
    uint32_t dataOrigin;
    int32_t budget;  // 0 or less: no limit
    int32_t budgetLeft;
    uint32_t useClock;
    uint16_t language;
    uint16_t charWidth;
    char** simpleSuffixes;  // owned, pointing into simpleSuffixPool
    int32_t numSimpleSuffixes;
    char** extSuffixes;  // owned, pointing into extSuffixPool
    int32_t numExtSuffixes;
    char fileName[KODA_FILE_NAME_BUFFER];
    Sma segAlloc;
    char* simpleSuffixPool;  // owned
    char* extSuffixPool;     // owned
    uint32_t simpleSuffixPoolSize;
    uint32_t extSuffixPoolSize;
    // Bytes of the data section that the file holds: a segment outside them
    // cannot be loaded.
    uint32_t dataSize;
    // Nonzero when every segment key is above the one before it.
    int32_t keysAscend;
    // Owned: the segment keys by hash (engine/clexkeymap.h), made on the
    // first lookup; null until then, and for good once keyMapTried is set
    // without one.
    ClexKeyMap* keyMap;
    int32_t keyMapTried;
    KeyScan* keyScan;  // owned; the find-matches and suggest walks build it
    // Owned: the file's restart points (engine/clexrestart.h), offsets from
    // the data origin in host order, when the open was asked to read them and
    // the file lists them in order; null and 0 otherwise.
    ClexRestartPoint* restarts;
    int32_t numRestarts;
    int32_t wantRestarts;  // set by the open that reads them
    // That open's reading of the seal (engine/clexseal.h): sealFound once the
    // seal section was read, with the hash of the sections before it; the
    // data's hash is the reader's to take.
    int32_t sealFound;
    uint64_t seal;
    uint64_t sectionsHash;
};
static_assert(std::is_trivially_copyable_v<FclexRecord>);

// 1: a compressed lexicon; 0: not one (a folder included); -13: a refused
// foreign format; -4: the file cannot be opened (not logged); -22: the file
// could not be read (logged "%s: read error").
int16_t FclexProbe(const char* fileName);

// Reads the header, suffix tables and index of a compressed lexicon file.
// memoryLimit > 0 bounds the memory for loaded segment data. 0 or negative;
// a failure leaves the record closed and holding nothing.
int16_t FclexOpen(FclexRecord* lex, const char* fileName, int32_t memoryLimit);
// FclexOpen, reading the file's restart points too, for a reader that keeps
// the whole data in memory: it looks words up in its own table, so the
// record's keysAscend is left 0 (lookups through it walk every key).
int16_t FclexOpenWithRestarts(FclexRecord* lex, const char* fileName);
int16_t FclexClose(FclexRecord* lex);
// Releases what a failed open had read.
void FclexDiscard(FclexRecord* lex);

// The lexicon operations of kind 6.
extern const LexiconMethods kFclexMethods;

// Whether a segment lies inside the data section that the file holds; one
// outside it cannot be read.
bool FclexSegmentInsideData(const FclexRecord* lex, const SegmentRecord* seg);
// Reads one segment's `seg->size` bytes into `block` from the lexicon's file,
// open as `fid`: 0, or KODA_ERR_BAD_FORMAT after a seek or read error.
int16_t FclexReadSegment(const FclexRecord* lex, const SegmentRecord* seg, PortFile* fid,
                         uint8_t* block);

#endif
