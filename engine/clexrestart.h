// Lookups that start part way into a segment. A compressed lexicon file may
// list restart points (engine/clexformat.h): entries that keep at most four
// characters of the word before them, with their words' heads, which hold
// those characters, so that they decode without the word before them. A
// lookup then finds the last restart at or below the word by a binary search
// over the heads (decoding a restart's word only when its head ties) and
// walks on from there, a short run, instead of decoding the whole segment.
//
// Only for segments that were found sound (ClexCheckSegment): their words
// ascend, which the search relies on.
#ifndef ORTH_ENGINE_CLEXRESTART_H
#define ORTH_ENGINE_CLEXRESTART_H

#include <stdint.h>

#include <type_traits>

#include "engine/clexformat.h"

// The restart points of one segment: points[0 .. count) ascending, each
// offset `base` more than the byte of the segment it names.
struct ClexRestarts {
    const ClexRestartPoint* points;
    int32_t count;
    uint32_t base;
};
static_assert(std::is_trivially_copyable_v<ClexRestarts>);

// Where one segment's restarts lie in the lexicon's list of them.
struct ClexRestartRange {
    uint32_t first;
    uint32_t count;
};
static_assert(std::is_trivially_copyable_v<ClexRestartRange>);

// The restarts of the segment whose bytes are [start, start + size) among
// all of a lexicon's, `all[0 .. count)` ascending.
ClexRestarts ClexRestartsWithin(const ClexRestartPoint* all, int32_t count, uint32_t start,
                                uint32_t size);

// Whether the segment holds `word`: byte for byte when caseSensitive is
// non-zero, else as the case-insensitive compare finds equal (the word's key
// then being one of the case variants of the segment's).
bool ClexRestartHolds(const ClexSegmentView& view, const ClexRestarts& restarts, const char* word,
                      int16_t caseSensitive);

#endif
