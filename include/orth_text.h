/*
 * Orth text: the engine's word rules for programs that cut a text into
 * words themselves (to check them one by one with ORTH_CheckWord, to
 * correct them), and the similarity score that ORTH_Suggest gives.
 *
 * Texts are 8-bit strings in Windows-1252, given with their length: the
 * first `length` bytes count (a negative length counts as 0), and a NUL among
 * them is a character that belongs to no word. A word is told by its offset
 * in the text and its length: the word is text[offset, offset + length).
 * The functions keep no state and may be called from any number of threads
 * at once; no function keeps a caller's buffer.
 */
#ifndef ORTH_TEXT_H
#define ORTH_TEXT_H

#include <stdint.h>

/* Linking as for orth.h: a program linked with the library's code itself
 * defines ORTH_TEXT_STATIC, so that nothing is declared as imported. */
#if defined(_WIN32)
#define ORTH_TEXT_CALL __cdecl
#if defined(ORTH_TEXT_BUILDING_LIBRARY)
#define ORTH_TEXT_API __declspec(dllexport)
#elif defined(ORTH_TEXT_STATIC)
#define ORTH_TEXT_API
#else
#define ORTH_TEXT_API __declspec(dllimport)
#endif
#else
#define ORTH_TEXT_CALL
#if defined(ORTH_TEXT_BUILDING_LIBRARY)
#define ORTH_TEXT_API __attribute__((visibility("default")))
#else
#define ORTH_TEXT_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The word at or after the cursor, as the engine's text walk takes it under
 * an option word (the KODA_OPT_ bits of orth.h; KODA_OPT_HTML and
 * KODA_OPT_IGNORE_DOMAIN_NAMES change where words start and end): letters
 * and digits, with the apostrophes, inner hyphens and dots of abbreviations
 * it keeps, at most KODA_MAX_WORD characters. Its offset, and its length in
 * *wordLength (which may be null); or KODA_ERR_BAD_ARGUMENT (-3) when there
 * is no word, or for a null text or a negative cursor. */
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextWord(const char* text, int32_t length, int32_t cursor,
                                                  uint32_t options, int32_t* wordLength);

/* The offset of the word after the one that OrthTextWord finds at the
 * cursor, or KODA_ERR_BAD_ARGUMENT when there is none. */
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextNextWord(const char* text, int32_t length,
                                                      int32_t cursor, uint32_t options);

/* The word before the cursor, as the text walk compares it with the next one
 * for a doubled word: its offset and *wordLength (which may be null), or
 * KODA_ERR_BAD_ARGUMENT when there is none. */
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextPreviousWord(const char* text, int32_t length,
                                                          int32_t cursor, uint32_t options,
                                                          int32_t* wordLength);

/* The word at or after the cursor under the stricter rule of text read from
 * print: letters and digits with single apostrophes (' or 0x92) or hyphens
 * between them, nothing else, and no length limit. Its offset and
 * *wordLength (not null), or KODA_ERR_BAD_ARGUMENT (and 0) when there is
 * none. */
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextJoinedWord(const char* text, int32_t length,
                                                        int32_t cursor, int32_t* wordLength);

/* Whether an ignore rule of the option word (KODA_OPT_IGNORE_CAPPED_WORDS,
 * _MIXED_CASE, _MIXED_DIGITS, _ALL_CAPS, _NON_ALPHA, _DOMAIN_NAMES) accepts
 * a word, NUL-terminated, without looking it up: 1 or 0 (0 for null). The
 * text walk reports no doubled word for such a word. */
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextIgnoresWord(const char* word, uint32_t options);

/* The first part of a word, NUL-terminated, that is checked part by part:
 * KODA_OPT_SPLIT_HYPHENATED cuts it at hyphens, KODA_OPT_SPLIT_CONTRACTIONS
 * at apostrophes. The length of the part in *partLength (which may be null;
 * at most KODA_MAX_WORD), and the position just after the separator that
 * ends it, or the word's length when none does; KODA_ERR_BAD_ARGUMENT for a
 * null word. */
ORTH_TEXT_API int32_t ORTH_TEXT_CALL OrthTextWordPart(const char* word, uint32_t options,
                                                      int32_t* partLength);

/* The similarity (0 to 100) of a word and a suggestion, NUL-terminated, as
 * ORTH_Suggest scores its suggestions: 0 when either is null or empty. */
ORTH_TEXT_API uint16_t ORTH_TEXT_CALL OrthTextSuggestScore(const char* word,
                                                           const char* suggestion);

#ifdef __cplusplus
}
#endif

#endif
