// The file-based compressed lexicon (kind 6) and the compressed lexicon file
// format probe.
//
// File format (every integer big-endian, lengths, counts and offsets
// unsigned 32-bit):
//   57 00 05 01                         magic
//   then sections: type (4), length (4), body (length bytes)
//     1 language        one 32-bit value, low 16 bits the language id
//     2 char width      one 32-bit value; only 1 is read
//     3 suffixes        simple length (4), NUL-terminated simple suffixes,
//                       extended length (4), NUL-terminated extended suffixes
//     4 index           count (4, at most 65535), then count entries of
//                       key (3), offset from the data origin (4), size (4),
//                       ascending by key
//     5 data            the segments back to back; the data origin is the
//                       offset of its first byte
//   Unknown types are skipped by their length. A file without a width
//   section is read as width 1, one without a language section names no
//   language (0x7878), one without a suffix section has no suffixes.
//
// A segment holds the words that begin with its three-byte key, ascending;
// a one- or two-character word is its own key, padded with zero bytes (a
// short-word entry, found from the index alone). Each entry is a prefix byte
// P (characters kept from the previous word's tail, the part after the key),
// then code units: 0 ends the word, 1 n ends it with extended suffix n,
// 2..31 end it with simple suffix (code - 2), 32 and above are literal
// characters.
// Example: simple suffixes s, ed, ing; the segment "wal" of walk, walked,
// walking, walks is 00 6B 00 01 03 01 04 01 02; the word "wal" alone would be
// the entry 00 00.
//
// The segment data is read on demand, one segment at a time, and kept while
// the memory budget allows; beyond it the least recently used segments are
// dropped again. The file is opened again by name for every load.
#ifndef ORTH_ENGINE_FCLEX_H
#define ORTH_ENGINE_FCLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/compare.h"
#include "engine/suggset.h"
#include "support/sma.h"

#define FCLEX_MAGIC 0x0045066Bu
#define CLEX_FILE_MAGIC 0x57000501u

struct SegmentRecord {
    uint8_t* data;  // owned while loaded; null while not loaded
    uint32_t size;
    uint32_t offset;  // from the data origin
    uint32_t lastUse;
    uint8_t key[3];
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
    char fileName[516];
    Sma segAlloc;
    char* simpleSuffixPool;  // owned
    char* extSuffixPool;     // owned
    uint32_t simpleSuffixPoolSize;
    uint32_t extSuffixPoolSize;
    // Bytes of the data section that the file holds: a segment outside them
    // cannot be loaded.
    uint32_t dataSize;
};
static_assert(std::is_trivially_copyable_v<FclexRecord>);

extern "C" {
// Between file order (big-endian) and host order.
uint32_t SwapBigEndian32(uint32_t value);
uint16_t SwapBigEndian16(uint16_t value);

// 1: a compressed lexicon; 0: not one; -13: a refused foreign format;
// -4: the file cannot be opened. Logs nothing.
int16_t FclexProbe(const char* fileName);

// Reads the header, suffix tables and index of a compressed lexicon file.
// memoryLimit > 0 bounds the memory for loaded segment data. 0 or negative;
// a failure leaves the record closed and holding nothing.
int16_t FclexOpen(FclexRecord* lex, const char* fileName, int32_t memoryLimit);
int16_t FclexClose(FclexRecord* lex);
// Releases what a failed open had read.
void FclexDiscard(FclexRecord* lex);
// 105 when the lexicon holds the word, else -3. otherWord is never written.
int16_t FclexLookupWord(FclexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                        int32_t size);
// 0, or the negative result of a segment that could not be loaded.
int16_t FclexFindMatches(FclexRecord* lex, const char* pattern, int16_t caseSensitive,
                         SuggestionSet* matches);
int16_t FclexSuggest(FclexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                     SuggestionSet* suggestions);
int16_t FclexGetFileName(FclexRecord* lex, char* buffer, int32_t size);
int32_t FclexGetLanguage(FclexRecord* lex);
}

#endif
