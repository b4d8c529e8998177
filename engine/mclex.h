// The memory compressed lexicon (kind 4) over caller-owned tables. The byte
// layout of a segment and the segment scan are in engine/clexformat.h.
//
// The caller's tables are only read. A lookup decodes a segment once into a
// word table of the record's own (engine/clextable.h), so the record must be
// closed to free them; a table that cannot be allocated leaves the lookup to
// walk the segment as it would without one. Given restart points, the first
// lookups in a segment walk a short run from one of them instead, and the
// table comes once the segment is met often.
#ifndef ORTH_ENGINE_MCLEX_H
#define ORTH_ENGINE_MCLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/clex.h"
#include "engine/lexmethods.h"

#define MCLEX_MAGIC 0x0051FF82u

struct MclexRecord {
    uint32_t magic;
    uint16_t language;
    uint16_t charWidth;
    const char* const* simpleSuffixes;  // not owned
    const char* const* extSuffixes;     // not owned
    const SegmentEntry* segTbl;         // not owned, ascending by key
    int32_t numSegs;
    // How many strings the two suffix tables hold: a suffix number outside
    // its table ends the scan of a segment as if its data ended.
    int32_t numSimpleSuffixes;
    int32_t numExtSuffixes;
    // Nonzero when every segment key is above the one before it.
    int32_t keysAscend;
    // Owned: each segment's word table (engine/clextable.h), built on the
    // first lookup in it; null until then, and null as a whole until the
    // first lookup. Freed by MclexClose.
    const void** tables;
    // Owned: the segment keys by hash, made on the first lookup (null until
    // then, and for good once keyMapTried is set without one). Freed by
    // MclexClose.
    ClexKeyMap* keyMap;
    int32_t keyMapTried;
    // Not owned: restart points of the segments (engine/clexrestart.h),
    // ascending offsets from dataBase, which every segment's data lies
    // behind, and where each segment's lie among them; none while dataBase
    // is null.
    const ClexRestartPoint* restarts;
    const ClexRestartRange* restartRanges;
    const uint8_t* dataBase;
    // Owned: the lookups in each segment so far, counted from the first
    // lookup that starts from restart points; null until then. Freed by
    // MclexClose.
    uint32_t* lookups;
};
static_assert(std::is_trivially_copyable_v<MclexRecord>);

int16_t MclexInit(MclexRecord* lex, const SegmentEntry* segTbl, int32_t numSegs, uint16_t language,
                  uint16_t charWidth, const char* const* simpleSuffixes, int32_t numSimpleSuffixes,
                  const char* const* extSuffixes, int32_t numExtSuffixes);
// Lets lookups start from restart points (for a record whose segments all
// lie in one block at dataBase and were found sound, restarts included):
// a segment is then searched from its restarts until it has been met often
// enough that its word table pays, and only then gets one.
void MclexUseRestarts(MclexRecord* lex, const uint8_t* dataBase, const ClexRestartPoint* restarts,
                      const ClexRestartRange* ranges);
// The lexicon operations. The dispatch reaches them through kMclexMethods;
// the memory-file compressed lexicon calls them directly on its tables.
int16_t MclexClose(MclexRecord* lex);
int16_t MclexLookupWord(MclexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                        int32_t size);
int16_t MclexFindMatches(MclexRecord* lex, const char* pattern, int16_t caseSensitive,
                         SuggestionSet* matches);
int16_t MclexSuggest(MclexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                     SuggestionSet* suggestions);
int32_t MclexGetLanguage(MclexRecord* lex);
// Matching and suggesting with the index that the embedding record keeps in
// `*index` (engine/keyscan.h); the operations above keep none, since this
// kind allocates nothing.
int16_t MclexFindMatchesIndexed(MclexRecord* lex, KeyScan** index, const char* pattern,
                                int16_t caseSensitive, SuggestionSet* matches);
int16_t MclexSuggestIndexed(MclexRecord* lex, KeyScan** index, const char* word, int32_t depth,
                            WordComparator cb, SuggestionSet* suggestions);

// The lexicon operations of kind 4.
extern const LexiconMethods kMclexMethods;

#endif
