// A segment's words decoded once into a compact table, so that a lookup in
// the segment costs a hash probe instead of a walk over its front-coded
// entries. The compressed kinds build one on the first lookup in a segment
// and keep it as long as they keep the segment.
//
// Table layout (one block, 4-byte aligned, host byte order):
//   head       slot count (4, a power of two), slot width (4: 2 or 4 bytes)
//   slots      one per slot: 0 for an empty one, else 1 + the offset of a
//              word in the text below; a word sits in the slot its hash
//              names or in the next free one after it (linear probing)
//   text       the words in segment order, each a length byte and its
//              characters (no NUL)
// The hash is taken over the word with its capitals folded to lower case
// (the fold of the case-insensitive compare), so that an exact and a
// case-insensitive lookup probe the same slots.
//
// A table holds exactly the words that a walk of the segment decodes: a walk
// ends at a damaged entry as if the data ended, and the table ends there
// too. A segment whose decoded words do not ascend gets no table: an exact
// walk stops at the first word above the one looked for, which a table could
// not reproduce; it is walked as before.
#ifndef ORTH_ENGINE_CLEXTABLE_H
#define ORTH_ENGINE_CLEXTABLE_H

#include <stdint.h>

#include "engine/clexformat.h"

// What a segment's table takes: found by one walk of the segment.
struct ClexWordTablePlan {
    uint32_t bytes;  // the whole block
    uint32_t words;
    uint32_t textBytes;
};

// Plans the table of a segment; false when it gets none (no data, no words,
// words out of order, or a table beyond 32-bit sizes).
bool ClexWordTablePlanFor(const ClexSegmentView& view, ClexWordTablePlan* plan);

// Builds the table of the segment into `block`, which holds plan.bytes and
// is 4-byte aligned: one more walk of the segment.
void ClexWordTableBuild(const ClexSegmentView& view, const ClexWordTablePlan& plan, void* block);

// Whether the table holds `word`: byte for byte when caseSensitive is
// non-zero, else as the case-insensitive compare finds equal.
bool ClexWordTableHolds(const void* table, const char* word, int16_t caseSensitive);

#endif
