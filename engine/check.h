// Word checking and word extraction from running text.
#ifndef ORTH_ENGINE_CHECK_H
#define ORTH_ENGINE_CHECK_H

#include <stdint.h>

#include "engine/lexicon.h"

// Every word is checked on at most its first 80 characters. A replacement
// buffer may be null (no replacement); every write into one stores at most
// size - 1 characters and a NUL. Lexicon lists are null-terminated arrays
// of records, asked in order; the first that knows a word answers.
extern "C" {
// With KODA_OPT_SINGLE_WORD checks the word at *cursor, else walks the text
// word by word and stops at the first finding. Never 0: 64 when there is
// nothing to report. After a finding in a word checked part by part, the
// cursor and the word buffer are moved to the part the finding speaks of.
int16_t CheckText(const char* text, LexiconRecord** lexicons, uint32_t options, int32_t* cursor,
                  char* wordBuffer, int32_t wordBufferSize, char* replacement,
                  int32_t replacementSize);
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

// Offset of the first character at or after the cursor that begins a word,
// the offset of the NUL when there is none, -3 for a negative cursor.
int32_t FindWordStart(const char* text, int32_t cursor, uint32_t options);
// Copies the word that starts at or after the cursor (at most size - 1
// characters) and returns its offset, or -3 when there is none.
int32_t ExtractWord(const char* text, int32_t cursor, uint32_t options, char* word, int32_t size);
// Offset of the word after the one at the cursor, or -3.
int32_t NextWord(const char* text, int32_t cursor, uint32_t options);
// Fills `word` with the word before the cursor, or the empty string.
void PreviousWord(const char* text, int32_t cursor, uint32_t options, char* word, int32_t size);
}

#endif
