// What the three compressed lexicon kinds share: the scan callbacks that a
// segment walk hands each decoded word to, and the lookup, find-matches and
// suggest walks over a segment index, written once against a small view of
// the kind's segments (ClexSegmentSource).
//
// A segment is named by its three-byte key (the first three bytes of its
// words). A key whose third byte is 0 is a short-word entry: the key is the
// whole word, one or two characters, and its segment is never decoded.
#ifndef ORTH_ENGINE_CLEX_H
#define ORTH_ENGINE_CLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/clexformat.h"
#include "engine/clexrestart.h"
#include "engine/compare.h"
#include "engine/suggset.h"

struct KeyScan;  // engine/keyscan.h

// The context of ClexMatchCallback and ClexSuggestCallback.
struct ClexContext {
    SuggestionSet* set;
    int16_t flag;  // caseSensitive for matching; not read when suggesting
    WordComparator comparator;
};
static_assert(std::is_trivially_copyable_v<ClexContext>);

struct ClexKeyMap;  // engine/clexkeymap.h

// One compressed kind's segments as the shared walks see them.
struct ClexSegmentSource {
    void* owner;    // the kind's record
    int32_t count;  // segments, ascending by key
    // The three key bytes of segment `index`.
    const uint8_t* (*keyAt)(void* owner, int32_t index);
    // Brings segment `index` into memory and describes it: 0, or negative
    // when the segment cannot be brought into memory.
    int16_t (*segmentAt)(void* owner, int32_t index, ClexSegmentView* view);
    // The word table (engine/clextable.h) of segment `index`, which segmentAt
    // has just described as `view`, built on first use; null when the segment
    // has none, and a lookup then walks it. Building it may move the
    // segment's data: `view` is brought up to date.
    const void* (*tableAt)(void* owner, int32_t index, ClexSegmentView* view);
    // Nonzero when every key is above the one before it, as the open found
    // (a damaged file's need not be): the matching walk may then go straight
    // to the keys that share the pattern's fixed first characters.
    int32_t keysAscend;
    // The keys by hash (engine/clexkeymap.h), or null: the key search then
    // is a binary search.
    const ClexKeyMap* keyMap;
    // The record's slot for the index that spares the find-matches and
    // suggest walks most keys (engine/keyscan.h); null: walk every key.
    KeyScan** scan;
    // The restart points a lookup in segment `index` (described by segmentAt
    // as `view`) starts from instead of its word table; false when it takes
    // the table (or walks). Null: no restarts.
    bool (*restartsAt)(void* owner, int32_t index, const ClexSegmentView& view,
                       ClexRestarts* restarts);
};
static_assert(std::is_trivially_copyable_v<ClexSegmentSource>);

// 0 when the two words are equal ignoring case, else 1.
int16_t ClexCheckCallback(const char* keyWord, const char* checkWord, void* context);
// Adds a word that matches the pattern; stops a case-sensitive walk at the
// first word beyond the pattern.
int16_t ClexMatchCallback(const char* pattern, const char* curWord, void* context);
// Adds every word that the context's comparator admits.
int16_t ClexSuggestCallback(const char* keyWord, const char* curWord, void* context);

// The index of the segment with this key, or -1.
int32_t ClexFindSegment(const ClexSegmentSource* source, const uint8_t key[3]);

// The lookups, matching and suggesting shared by the compressed kinds.
// Lookup: KODA_ACTION_IGNORE when found, LEX_NOT_FOUND when not. The others: 0, or the negative
// result of a segment that could not be brought into memory. A find-matches walk stops as soon as
// `matches` is full when stopWhenFull is set.
int16_t ClexLookupWord(const ClexSegmentSource* source, const char* word, int16_t caseSensitive);
int16_t ClexFindMatches(const ClexSegmentSource* source, const char* pattern, int16_t caseSensitive,
                        SuggestionSet* matches, bool stopWhenFull);
int16_t ClexSuggest(const ClexSegmentSource* source, const char* word, int32_t depth,
                    WordComparator cb, SuggestionSet* suggestions);

// Checks a segment that holds words as a reader brings it into memory
// (ClexCheckSegment). A damaged one is logged, "<fileName>: damaged segment
// N ('key'): what (entry E)", and the reader treats it as holding nothing.
// True when the segment is sound.
bool ClexAcceptSegment(const char* fileName, int32_t index, const ClexSegmentView& view);
// ClexAcceptSegment, also telling whether the segment's restart points fit
// it (ClexCheckSegmentAndRestarts).
bool ClexAcceptSegmentAndRestarts(const char* fileName, int32_t index, const ClexSegmentView& view,
                                  const ClexRestarts& restarts, bool* restartsFit);

// Logs "<fileName>: out of memory" and answers KODA_ERR_NO_MEMORY.
int16_t ClexOutOfMemory(const char* fileName);
// Copies a compressed lexicon's file name into a caller's buffer: 0, or
// KODA_ERR_BUFFER_TOO_SMALL when the buffer has no room at all.
int16_t ClexCopyFileName(const char* fileName, char* buffer, int32_t size);

#endif
