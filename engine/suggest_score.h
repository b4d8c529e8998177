// The similarity score that the exported suggest gives each suggestion: the
// longest common subsequence of the caller's word and the suggestion. The
// shared libraries and the command all score with these two functions.
#ifndef ORTH_ENGINE_SUGGEST_SCORE_H
#define ORTH_ENGINE_SUGGEST_SCORE_H

#include <stdint.h>

// Texts of at most 99 characters; longer ones are compared on their first 99.
int32_t LcsLength(const char* a, const char* b);
// An integer percentage, 0 to 100; 0 when either text is null or empty.
uint16_t SuggestScore(const char* word, const char* suggestion);

#endif
