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

#include "engine/compare.h"
#include "engine/suggset.h"

// The context of ClexMatchCallback and ClexSuggestCallback.
struct ClexContext {
    SuggestionSet* set;
    int16_t flag;  // caseSensitive for matching; not read when suggesting
    WordComparator comparator;
};
static_assert(std::is_trivially_copyable_v<ClexContext>);

// A scan callback: 0 stops the scan with result 1, a negative value stops it
// with result 0, a positive value lets it go on.
typedef int16_t (*ClexScanCallback)(const char* keyWord, const char* curWord, void* context);

// One compressed kind's segments as the shared walks see them.
struct ClexSegmentSource {
    void* owner;    // the kind's record
    int32_t count;  // segments, ascending by key
    // The three key bytes of segment `index`.
    const uint8_t* (*keyAt)(void* owner, int32_t index);
    // Looks `word` up in segment `index`: 1 found, 0 not found, negative when
    // the segment cannot be brought into memory.
    int16_t (*search)(void* owner, int32_t index, const char* word, int16_t exact);
    // Walks segment `index` with a callback: 0, or negative when the segment
    // cannot be brought into memory.
    int16_t (*scan)(void* owner, int32_t index, const char* keyWord, ClexScanCallback callback,
                    void* context);
};
static_assert(std::is_trivially_copyable_v<ClexSegmentSource>);

extern "C" {
// 0 when the two words are equal ignoring case, else 1.
int16_t ClexCheckCallback(const char* keyWord, const char* checkWord, void* context);
// Adds a word that matches the pattern; stops a case-sensitive walk at the
// first word beyond the pattern.
int16_t ClexMatchCallback(const char* pattern, const char* curWord, void* context);
// Adds every word that the context's comparator admits.
int16_t ClexSuggestCallback(const char* keyWord, const char* curWord, void* context);
}

// The segment key of a word: its first three bytes, padded with zero bytes.
void ClexMakeKey(const char* word, uint8_t key[3]);
// Compares two keys byte by byte as unsigned values: negative, 0, positive.
int ClexCompareKeys(const uint8_t a[3], const uint8_t b[3]);
inline bool ClexIsShortWordKey(const uint8_t key[3]) {
    return key[2] == 0;
}
// The key as a NUL-terminated text of at most three characters.
void ClexKeyText(const uint8_t key[3], char text[4]);
// The part of a word after its first three characters (the empty text at
// its end for a shorter word).
const char* ClexTail(const char* word);

// The index of the segment with this key, or -1; a binary search.
int32_t ClexFindSegment(const ClexSegmentSource* source, const uint8_t key[3]);

// The lookups, matching and suggesting shared by the compressed kinds.
// Lookup: 105 when found, -3 when not. The others: 0, or the negative result
// of a segment that could not be brought into memory. A find-matches walk
// stops as soon as `matches` is full when stopWhenFull is set.
int16_t ClexLookupWord(const ClexSegmentSource* source, const char* word, int16_t caseSensitive);
int16_t ClexFindMatches(const ClexSegmentSource* source, const char* pattern, int16_t caseSensitive,
                        SuggestionSet* matches, bool stopWhenFull);
int16_t ClexSuggest(const ClexSegmentSource* source, const char* word, int32_t depth,
                    WordComparator cb, SuggestionSet* suggestions);

#endif
