// SuggestionSet: a bounded set of distinct candidate words kept in
// descending order of score. The owner supplies the storage.
#ifndef ORTH_ENGINE_SUGGSET_H
#define ORTH_ENGINE_SUGGSET_H

#include <stdint.h>

#include <type_traits>

#include "engine/koda.h"

struct SuggestionEntry {
    char word[KODA_WORD_BUFFER];
    int16_t score;
};
static_assert(std::is_trivially_copyable_v<SuggestionEntry>);

struct SuggestionSet {
    SuggestionEntry* entries;  // room for `capacity` entries (at least one)
    int32_t count;
    int32_t capacity;  // 0 or less: the set takes nothing
};
static_assert(std::is_trivially_copyable_v<SuggestionSet>);

void SuggestionSetAdd(SuggestionSet* set, const char* word, int16_t score);
void SuggestionSetRemove(SuggestionSet* set, const char* word);

// Orders entries by descending score (for a stable re-sort).
bool SuggestionEntryScoreGreater(const SuggestionEntry& a, const SuggestionEntry& b);

#endif
