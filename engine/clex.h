// The scan callbacks shared by the compressed lexicon kinds.
#ifndef ORTH_ENGINE_CLEX_H
#define ORTH_ENGINE_CLEX_H

#include <stdint.h>

#include "engine/compare.h"
#include "engine/suggset.h"

struct ClexContext {
    SuggestionSet* set;
    int16_t flag;  // caseSensitive for matching; not read when suggesting
    WordComparator comparator;
};

extern "C" {
int16_t ClexCheckCallback(const char* keyWord, const char* checkWord, void* context);
int16_t ClexMatchCallback(const char* pattern, const char* curWord, void* context);
int16_t ClexSuggestCallback(const char* keyWord, const char* curWord, void* context);
}

#endif
