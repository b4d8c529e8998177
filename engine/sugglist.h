// The suggestion-list writer: how KODA_Suggest hands a suggestion set to its
// caller.
#ifndef ORTH_ENGINE_SUGGLIST_H
#define ORTH_ENGINE_SUGGLIST_H

#include <stdint.h>

#include "engine/suggset.h"

// Writes the set's words into the caller's buffer as NUL-terminated texts
// ended by an empty text, and their scores in the same order. It never
// writes past `bufferSize`: a word that would leave no room for the final
// NUL stops the list with KODA_ERR_BUFFER_TOO_SMALL. Empty words are passed
// over, since an empty text would end the list early.
// At most `stored` entries of the set are listed.
int16_t SuggestionListWrite(const SuggestionSet& set, int32_t stored, char* suggestions,
                            int32_t bufferSize, uint16_t* scores);

#endif
