// Word comparators and the phonetic code. A comparator scores a candidate
// against a word or wildcard pattern; 0 rejects the candidate.
#ifndef ORTH_ENGINE_COMPARE_H
#define ORTH_ENGINE_COMPARE_H

#include <stdint.h>

typedef int16_t (*WordComparator)(const char* word, const char* candidate);

int16_t TypographicComparator(const char* word, const char* candidate);
int16_t PhoneticComparator(const char* word, const char* candidate);
int16_t WildcardComparator(const char* pattern, const char* candidate);
int16_t WildcardComparatorNoCase(const char* pattern, const char* candidate);
// Writes the phonetic code of a lower-case word into `code`, which holds at
// least twice the word's length plus 1 bytes.
void PhoneticCode(const char* word, char* code);

#endif
