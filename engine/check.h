// Word checking and word extraction from running text.
#ifndef ORTH_ENGINE_CHECK_H
#define ORTH_ENGINE_CHECK_H

#include <stdint.h>

#include "engine/lexicon.h"

extern "C" {
// With KODA_OPT_SINGLE_WORD checks the word at *cursor, else walks the text
// word by word and stops at the first finding. Never 0: 64 when there is
// nothing to report.
int16_t CheckText(const char* text, LexiconRecord** lexicons, uint32_t options, int32_t* cursor,
                  char* wordBuffer, int32_t wordBufferSize, char* replacement,
                  int32_t replacementSize);
int16_t CheckOneWord(const char* word, LexiconRecord** lexicons, uint32_t options, char* replacement,
                     int32_t replacementSize, int32_t* offset);
int16_t LookupWord(const char* word, LexiconRecord** lexicons, uint32_t options, char* replacement,
                   int32_t replacementSize);
int16_t LookupLexicons(const char* word, const char* casePattern, LexiconRecord** lexicons,
                       uint32_t options, char* replacement, int32_t replacementSize);
int16_t ActionResult(int16_t action);
bool IgnoreWord(const char* word, uint32_t options);
bool HasMixedCase(const char* word);
// Position just after the first separator (or of the NUL); `part` (81
// bytes) receives the characters before it.
int32_t SplitSubWord(const char* word, uint32_t options, char* part);

int32_t FindWordStart(const char* text, int32_t cursor, uint32_t options);
int32_t ExtractWord(const char* text, int32_t cursor, uint32_t options, char* word, int32_t size);
int32_t NextWord(const char* text, int32_t cursor, uint32_t options);
void PreviousWord(const char* text, int32_t cursor, uint32_t options, char* word, int32_t size);
}

#endif
