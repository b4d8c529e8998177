// Word normalisation (entity decoding, possessive stripping and restoring)
// and case matching.
#ifndef ORTH_ENGINE_NORMALIZE_H
#define ORTH_ENGINE_NORMALIZE_H

#include <stdint.h>

#include "orth_chars.h"

// An apostrophe as the character rules have it: the ASCII one or the right
// single quotation mark.
inline bool IsApostrophe(unsigned char c) {
    return orthchars::IsApostrophe(c);
}
inline bool IsLetterS(unsigned char c) {
    return c == 's' || c == 'S';
}

// Writes the normalised word (at most 80 characters) into `output` (at least
// 81 bytes) and returns its length.
int16_t NormalizeWord(const char* word, uint32_t options, char* output);
// Appends the raw word's possessive ending to `replacement` (size bytes).
void RestorePossessive(const char* rawWord, uint32_t options, char* replacement, int32_t size);
// Rewrites `target` in place so that its case follows `pattern`.
void MatchCase(const char* pattern, int16_t perCharacter, int16_t keepAccents, char* target);
// The character an entity name of the decoding table stands for (its first 6
// characters compared), or -1 when the name is not in the table.
int16_t EntityLookup(const char* name);
// Whether `name` is one of the 62 entity names or "#146", compared in full.
bool IsEntityName(const char* name);

#endif
