// Word extraction from running text and the text walk that checks a text
// word by word (the word checks themselves are in engine/check.h).
#ifndef ORTH_ENGINE_EXTRACT_H
#define ORTH_ENGINE_EXTRACT_H

#include <stdint.h>

#include "engine/lexicon.h"

struct CheckCache;  // engine/checkcache.h

// With KODA_OPT_SINGLE_WORD checks the word at *cursor, else walks the text
// word by word and stops at the first finding. Never 0: 64 when there is
// nothing to report. After a finding in a word checked part by part, the
// cursor and the word buffer are moved to the part the finding speaks of.
int16_t CheckText(const char* text, LexiconRecord** lexicons, uint32_t options, int32_t* cursor,
                  char* wordBuffer, int32_t wordBufferSize, char* replacement,
                  int32_t replacementSize);
// The same walk and extraction over the first `length` bytes of a text that
// holds no NUL among them (a negative length is taken as 0): for a caller
// that walks one long text call after call, which the forms above measure
// anew on every call. A cursor past the length is taken as at its end.
int16_t CheckTextOfLength(const char* text, int32_t length, LexiconRecord** lexicons,
                          uint32_t options, int32_t* cursor, char* wordBuffer,
                          int32_t wordBufferSize, char* replacement, int32_t replacementSize);
// CheckText (length below 0) or CheckTextOfLength through a session's cache
// of recent word checks (engine/checkcache.h; may be null): the same
// answers, sooner for words met before.
int16_t CheckTextWithCache(const char* text, int32_t length, CheckCache* cache,
                           LexiconRecord** lexicons, uint32_t options, int32_t* cursor,
                           char* wordBuffer, int32_t wordBufferSize, char* replacement,
                           int32_t replacementSize);
int32_t ExtractWordOfLength(const char* text, int32_t length, int32_t cursor, uint32_t options,
                            char* word, int32_t size);
int32_t NextWordOfLength(const char* text, int32_t length, int32_t cursor, uint32_t options);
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
// The same over the first `length` bytes of a text, answering the offset of
// the word it copied, or -3 when there is none.
int32_t PreviousWordOfLength(const char* text, int32_t length, int32_t cursor, uint32_t options,
                             char* word, int32_t size);
// The stricter word rule of text read from print: the run of letters and
// digits at or after the cursor, with single apostrophes or hyphens between
// them; no abbreviations, no markup, no host names and no length limit. Its
// offset and *wordLength, or -3 (and 0) when there is none.
int32_t JoinedWordOfLength(const char* text, int32_t length, int32_t cursor, int32_t* wordLength);

#endif
