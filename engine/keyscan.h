// What the find-matches and suggest walks of a compressed lexicon keep
// between calls so that they need not visit every segment key: the keys
// grouped by the two bytes that remain fixed when the third is a wildcard,
// the scores of every key against recent word heads, and, for each segment
// once it has been decoded, the lengths of its words, a filter of their
// tails and one of their tails with a character left out. A compressed lexicon's keys and segments
// never change while it is open, so all of it is built once, when first needed.
//
// Every answer is either exact or a "maybe": a walk that uses it visits the
// same segments in the same order as the walk over every key and adds the
// same words. When memory runs out the walks go on without it.
#ifndef ORTH_ENGINE_KEYSCAN_H
#define ORTH_ENGINE_KEYSCAN_H

#include <stdint.h>

#include "engine/clexformat.h"
#include "engine/compare.h"

struct KeyScan;

// The index of a lexicon's `count` segments, whose keys `keyAt` gives, built
// at the first call (the record's `slot` holds it from then on); null when
// memory runs out, or when there is no slot.
KeyScan* KeyScanOf(KeyScan** slot, void* owner, int32_t count,
                   const uint8_t* (*keyAt)(void* owner, int32_t index));
// Releases a record's index; the slot is left null.
void KeyScanFree(KeyScan** slot);

// True when some key holds the byte '?', which a pattern's wildcard would
// take for itself: the walks then keep to every key.
bool KeyScanKeysHoldWildcard(const KeyScan* scan);

// The ascending indices of the keys of three bytes (not short-word entries)
// whose bytes other than `position` (0, 1 or 2) equal `head`'s there:
// `*indices` points at their count.
int32_t KeyScanKeysAround(const KeyScan* scan, int position, const uint8_t head[3],
                          const uint16_t** indices);

// The score that `comparator` gives every key's text against `head` (a
// key's own text for a short-word entry is not scored: 0), from a small
// cache of recent heads: exact where it is `least` or more, elsewhere some
// score below `least`.
const int16_t* KeyScanHeadScores(KeyScan* scan, WordComparator comparator, const char head[4],
                                 int16_t least);

// Walks segment `index`, whose words `view` describes, with the match
// callback of a find-matches walk for `pattern` (of three characters or
// more), as the walk over every word would, but passing over words that
// cannot match: none when no word has a tail (the part after the first
// three characters) as long as the pattern's, or, case-sensitive, when none
// can equal it (but at the tail's one wildcard, when it has one); otherwise
// from the first words that can. False when it did not walk (the caller
// walks every word). The segment's summary is made from the view the first
// time (and again if its data moved).
bool KeyScanMatch(KeyScan* scan, int32_t index, const ClexSegmentView& view, const char* pattern,
                  bool caseSensitive, ClexScanCallback callback, void* context);

#endif
