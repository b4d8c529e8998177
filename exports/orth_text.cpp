// The functions of include/orth_text.h: the engine's own word extraction,
// word rules and suggestion score, on a surface of their own.
#include "orth_text.h"

#include "engine/check.h"
#include "engine/extract.h"
#include "engine/suggest_score.h"
#include "orth.h"
#include "support/port.h"

extern "C" {

// Each function is a thin wrapper that hands its arguments to the engine and returns the engine's
// answer as an offset, a flag or a score. Extracted words land in a local buffer that is dropped
// on return, so callers get only an offset and a length and read the word from their own text. The
// length outputs filled here may be null, and no state is kept between calls.
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextWord(const char* text, int32_t length, int32_t cursor,
                                                  uint32_t options, int32_t* wordLength) {
    char word[KODA_WORD_BUFFER];
    word[0] = '\0';
    int32_t offset = ExtractWordOfLength(text, length, cursor, options, word, KODA_WORD_BUFFER);
    if (wordLength != nullptr) *wordLength = offset < 0 ? 0 : PortStrLen(word);
    return offset;
}

ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextNextWord(const char* text, int32_t length,
                                                      int32_t cursor, uint32_t options) {
    return NextWordOfLength(text, length, cursor, options);
}

ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextPreviousWord(const char* text, int32_t length,
                                                          int32_t cursor, uint32_t options,
                                                          int32_t* wordLength) {
    char word[KODA_WORD_BUFFER];
    int32_t offset = PreviousWordOfLength(text, length, cursor, options, word, KODA_WORD_BUFFER);
    // The buffer starts uninitialised, so it is measured only when the offset is not negative; a
    // negative result reports length 0.
    if (wordLength != nullptr) *wordLength = offset < 0 ? 0 : PortStrLen(word);
    return offset;
}

ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextJoinedWord(const char* text, int32_t length,
                                                        int32_t cursor, int32_t* wordLength) {
    return JoinedWordOfLength(text, length, cursor, wordLength);
}

ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextIgnoresWord(const char* word, uint32_t options) {
    // The null test comes first so that IgnoreWord is not called with null; a null word gives 0,
    // the same answer as a word that is not ignored.
    return word != nullptr && IgnoreWord(word, options) ? 1 : 0;
}

ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextWordPart(const char* word, uint32_t options,
                                                      int32_t* partLength) {
    // Cleared before the null check, so the error return also leaves a defined length.
    if (partLength != nullptr) *partLength = 0;
    if (word == nullptr) return KODA_ERR_BAD_ARGUMENT;
    char part[KODA_WORD_BUFFER];
    int32_t next = SplitSubWord(word, options, part);
    // The part is measured whatever value next has, so SplitSubWord must leave a terminated text
    // in it on every return.
    if (partLength != nullptr) *partLength = PortStrLen(part);
    return next;
}

ORTH_TEXT_API uint16_t ORTH_TEXT_CALL OrthTextSuggestScore(const char* word,
                                                           const char* suggestion) {
    return SuggestScore(word, suggestion);
}

}  // extern "C"
