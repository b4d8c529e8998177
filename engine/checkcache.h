// A session's memory of recent word checks: the result, the part offset and
// the replacement text that checking a word gave, so that a word that comes
// back (most words of a text do) is answered without asking the lexicons
// again.
//
// Bounded: CHECK_CACHE_SETS sets of CHECK_CACHE_WAYS slots (about 800 KB,
// touched only as it fills), one word a slot; a new word takes the least
// recently used slot of the set its hash falls on. Each session has its
// own, allocated on its first check; a session whose cache could not be
// allocated checks uncached, with the same answers. Exact: a slot answers only
// the same word checked under the same option word with the same replacement buffer size, and is
// filled only by a check whose outcome can depend on nothing but the word, the options and the
// lexicons' contents:
// - never while a file-based compressed lexicon with a memory budget is in
//   the list (every lookup moves its choice of loaded segments);
// - never from a check that wrote to the diagnostic log (a segment that could
//   not be read, which a later check tries again).
// The session drops the cache whenever its lexicons, their contents or its
// options change (CheckCacheDrop), and frees it when it closes.
#ifndef ORTH_ENGINE_CHECKCACHE_H
#define ORTH_ENGINE_CHECKCACHE_H

#include <stdint.h>

#include <type_traits>

#include "engine/koda.h"
#include "engine/lexicon.h"

#define CHECK_CACHE_SETS 4096  // a power of two
#define CHECK_CACHE_WAYS 2     // slots a set: a word goes into its hash's set
// The longest word and replacement a slot keeps (longer ones go uncached).
#define CHECK_CACHE_MAX_WORD 47
#define CHECK_CACHE_MAX_REPLACEMENT 31

// One cache line: what a lookup compares and most answers need. A
// replacement other than the word itself lies apart, in the cache's
// replacement texts, so that the slots stay one line each.
struct alignas(64) CheckCacheSlot {
    uint32_t epoch;  // the slot is filled when this equals the cache's epoch
    uint32_t hash;
    int16_t offset;
    int16_t result;
    int16_t replacementSize;
    uint8_t replacementState;  // CHECK_CACHE_NO_REPLACEMENT, _AS_WORD or _OWN
    uint8_t wordLength;        // strlen(word)
    char word[CHECK_CACHE_MAX_WORD + 1];
};
static_assert(sizeof(CheckCacheSlot) == 64);
static_assert(std::is_trivially_copyable_v<CheckCacheSlot>);

#define CHECK_CACHE_NO_REPLACEMENT 0  // the check wrote no replacement
#define CHECK_CACHE_AS_WORD 1         // it wrote the word itself
#define CHECK_CACHE_OWN 2             // it wrote the slot's replacement text

// What a probe reads before any slot: a short tag of each way's word hash
// (the hash bits above the set's), and which way was used last, which makes
// the other the one a new word replaces. A tag only rules a slot out: a way
// whose tag matches is still compared in full, so a stale tag (of a slot
// from an earlier epoch) answers nothing.
struct CheckCacheTags {
    uint16_t tags[CHECK_CACHE_WAYS];
    uint8_t lastUsed;  // the way that answered or was filled last
    uint8_t unused[3];
};
static_assert(sizeof(CheckCacheTags) == 8);
static_assert(CHECK_CACHE_WAYS == 2, "a set's order of use is one way number");

struct CheckCache {
    // Each set's slots and beside each slot the replacement text it owns
    // (CHECK_CACHE_OWN); the sets' tags lie apart, so that a probe for a
    // word that is not kept touches one small line and no slot.
    CheckCacheSlot slots[CHECK_CACHE_SETS][CHECK_CACHE_WAYS];
    CheckCacheTags tags[CHECK_CACHE_SETS];
    char replacements[CHECK_CACHE_SETS][CHECK_CACHE_WAYS][CHECK_CACHE_MAX_REPLACEMENT + 1];
    uint32_t epoch;    // starts at 1; dropping the cache moves it on
    uint32_t options;  // the option word the filled slots were checked under
    void* block;       // the allocation the cache lies in, aligned within it
};
static_assert(std::is_trivially_copyable_v<CheckCache>);

// An empty cache for a session, from the allocation hook, or null when
// memory runs out (the session's checks then go uncached).
CheckCache* CheckCacheCreate(void);
// Frees a session's cache (null: nothing to do).
void CheckCacheFree(CheckCache* cache);
// Empties the cache (null: nothing to do).
void CheckCacheDrop(CheckCache* cache);

// CheckOneWord through the cache: the same result, offset and replacement
// text. `cache` may be null; *offset must be 0 on entry.
int16_t CheckCacheCheckWord(CheckCache* cache, const char* word, LexiconRecord** lexicons,
                            uint32_t options, char* replacement, int32_t replacementSize,
                            int32_t* offset);

#endif
