// Word comparators and the phonetic code. A comparator scores a candidate
// against a word or wildcard pattern; 0 rejects the candidate.
#ifndef ORTH_ENGINE_COMPARE_H
#define ORTH_ENGINE_COMPARE_H

#include <stdint.h>

typedef int16_t (*WordComparator)(const char* word, const char* candidate);

int16_t TypographicComparator(const char* word, const char* candidate);

// A word prepared once for the typographic comparison with many candidates:
// its first 80 characters and their base letters, 0 past its end.
struct TypographicWord {
    int32_t length;
    unsigned char text[81];
    unsigned char base[82];
};
void TypographicPrepare(const char* word, TypographicWord* prepared);
// TypographicComparator(word, candidate) for the prepared word.
int16_t TypographicCompare(const TypographicWord& word, const char* candidate);

// Where the typographic walk stands: the positions in the word and the
// candidate, the score so far and the positions counted.
struct TypographicWalkState {
    int32_t i;
    int32_t j;
    int32_t score;
    int32_t count;
};
// One word compared with a run of candidates, each of which often begins as
// the one before it did (as the words of a segment do): the walk takes the
// steps that read only those first characters from the last comparison.
struct TypographicRun {
    const TypographicWord* word;
    TypographicWord candidate;  // the last one
    int32_t steps;              // the steps of its walk: states[k] stood before step k
    TypographicWalkState states[2 * 81 + 1];
};
void TypographicRunStart(TypographicRun* run, const TypographicWord* word);
// TypographicCompare(*run->word, candidate).
int16_t TypographicRunCompare(TypographicRun* run, const char* candidate);
// The same when that score is above `floor`; otherwise 0 or a score not
// above it (the walk stops once it cannot end above it).
int16_t TypographicRunCompareAbove(TypographicRun* run, const char* candidate, int16_t floor);

// A word prepared for the phonetic comparison: also its phonetic code.
struct PhoneticWord {
    TypographicWord typographic;
    char code[2 * 81];
};
void PhoneticPrepare(const char* word, PhoneticWord* prepared);
// PhoneticComparator(word, candidate) for the prepared word.
int16_t PhoneticCompare(const PhoneticWord& word, const char* candidate);
int16_t PhoneticComparator(const char* word, const char* candidate);
int16_t WildcardComparator(const char* pattern, const char* candidate);
int16_t WildcardComparatorNoCase(const char* pattern, const char* candidate);
// Writes the phonetic code of a lower-case word into `code`, which holds at
// least twice the word's length plus 1 bytes.
void PhoneticCode(const char* word, char* code);

#endif
