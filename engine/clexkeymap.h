// A compressed lexicon's segment keys in a small hash table: the segment of
// a key in a probe or two, in place of a binary search over the index, which
// a case-insensitive lookup runs for up to eight case variants of a key.
//
// Made only over keys that ascend, where it answers exactly as the binary
// search does; a lexicon whose index is out of order (a damaged file) goes
// on searching.
#ifndef ORTH_ENGINE_CLEXKEYMAP_H
#define ORTH_ENGINE_CLEXKEYMAP_H

#include <stdint.h>

struct ClexKeyMap;

// The map of segments 0 .. count - 1, from KodaMalloc, or null when the keys
// do not ascend or memory runs out. ClexKeyMapFree frees it (null: nothing).
ClexKeyMap* ClexKeyMapBuild(void* owner, int32_t count,
                            const uint8_t* (*keyAt)(void* owner, int32_t index));
void ClexKeyMapFree(ClexKeyMap* map);

// The index of the segment with this key, or -1.
int32_t ClexKeyMapFind(const ClexKeyMap* map, const uint8_t key[3]);

#endif
