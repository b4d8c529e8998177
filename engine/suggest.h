// The suggestion engine: candidates from edits of the word, tested with the
// checker, and from the lexicons, collected in a SuggestionSet.
#ifndef ORTH_ENGINE_SUGGEST_H
#define ORTH_ENGINE_SUGGEST_H

#include <stdint.h>

#include "engine/lexicon.h"
#include "engine/suggset.h"

void SuggestEngine(const char* word, int16_t depth, LexiconRecord** lexicons, uint32_t options,
                   SuggestionSet* set);

#endif
