// Word checking: whether a word is acceptable, and its replacement.
#ifndef ORTH_ENGINE_CHECK_H
#define ORTH_ENGINE_CHECK_H

#include <stdint.h>

#include "engine/lexicon.h"

// Every word is checked on at most its first 80 characters. A replacement
// buffer may be null (no replacement); every write into one stores at most
// size - 1 characters and a NUL. Lexicon lists are null-terminated arrays
// of records, asked in order; the first that knows a word answers.
// The check result bits of one word, 0 when it is acceptable. For a word
// checked part by part, the position of the part the result speaks of is
// added to *offset (when offset is not null).
int16_t CheckOneWord(const char* word, LexiconRecord** lexicons, uint32_t options,
                     char* replacement, int32_t replacementSize, int32_t* offset);
// Lexicon lookup with the case and accent fallbacks: 0, 1, 2 or 4.
int16_t LookupWord(const char* word, LexiconRecord** lexicons, uint32_t options, char* replacement,
                   int32_t replacementSize);
// The action of the first lexicon that knows the word, or -3. The
// replacement of an 'A' or 'C' entry takes the case of casePattern.
int16_t LookupLexicons(const char* word, const char* casePattern, LexiconRecord** lexicons,
                       uint32_t options, char* replacement, int32_t replacementSize);
// The check result of a lexicon action: 2 for a, A; 4 for c, C; 1 for e;
// 0 for anything else.
int16_t ActionResult(int16_t action);
// Whether an ignore rule of the options accepts the word without lookup.
bool IgnoreWord(const char* word, uint32_t options);
// Whether a letter after the first character differs in case from the
// first letter after the first character (McDonald, HEllo, iPhone).
bool HasMixedCase(const char* word);
// Position just after the first separator (or of the NUL); `part` (81
// bytes) receives the characters before it.
int32_t SplitSubWord(const char* word, uint32_t options, char* part);

#endif
