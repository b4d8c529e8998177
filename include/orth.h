/*
 * Orth: the public interface of the ORTH spelling-checking library.
 *
 * An application opens a session, opens or creates lexicons (word lists) in
 * it, checks words, asks for up to five ranked suggestions and adds words
 * with actions to its own lexicons. Texts are NUL-terminated 8-bit strings
 * in Windows-1252; every word holds at most 80 characters. Every function
 * returns a negative result code on failure.
 *
 * Threads: the library may be entered from any number of threads at once.
 * Calls on different sessions run side by side; calls on one session wait
 * for one another and run one at a time, in some order. What all sessions
 * share (the session table, the diagnostic log, update locks, names of
 * temporary files) is guarded inside the library. Closing a session that
 * another thread is using is safe: the other thread's call either finishes
 * first or answers KODA_ERR_BAD_SESSION. Session ids are reused, so a
 * thread must not go on using an id after it (or another thread) closed it.
 * Adding to a text lexicon file waits for the file's update lock, which
 * other sessions and other processes take too, for at most 10 seconds.
 */
#ifndef ORTH_H
#define ORTH_H

#include <stdint.h>

/*
 * Linking: on Windows a program that uses ORTH.dll includes this header as it
 * is, and the functions are imported from the DLL. A program linked with the
 * library's code itself (a static build of the engine) defines ORTH_STATIC
 * before including it, so that nothing is declared as imported.
 */
#if defined(_WIN32)
#define ORTH_CALL __cdecl
#if defined(ORTH_BUILDING_LIBRARY)
#define ORTH_API __declspec(dllexport)
#elif defined(ORTH_STATIC)
#define ORTH_API
#else
#define ORTH_API __declspec(dllimport)
#endif
#else
#define ORTH_CALL
#if defined(ORTH_BUILDING_LIBRARY)
#define ORTH_API __attribute__((visibility("default")))
#else
#define ORTH_API
#endif
#endif

/* Sizes. A word holds at most KODA_MAX_WORD characters; the engine cuts a
 * longer one to its first 80. A replacement buffer of KODA_WORD_BUFFER bytes
 * holds every replacement whole; a suggestion buffer of
 * KODA_SUGGESTION_BUFFER bytes holds the most suggestions ORTH_Suggest gives
 * (KODA_MAX_SUGGESTIONS words with their NULs, and the empty word that ends
 * the list). */
#define KODA_MAX_WORD 80
#define KODA_WORD_BUFFER 81
#define KODA_MAX_SUGGESTIONS 5
#define KODA_SUGGESTION_BUFFER (KODA_MAX_SUGGESTIONS * KODA_WORD_BUFFER + 1)

/* Result codes: 0 or a non-negative id or value means success. */
#define KODA_OK 0
#define KODA_ERR_FAILED (-1)
#define KODA_ERR_BAD_SESSION (-2)
#define KODA_ERR_BAD_ARGUMENT (-3)
#define KODA_ERR_OPEN_FAILED (-4)
#define KODA_ERR_BAD_ACTION (-6)
#define KODA_ERR_BAD_LEXICON (-7)
#define KODA_ERR_BUFFER_TOO_SMALL (-8)
#define KODA_ERR_NO_MEMORY (-12)
#define KODA_ERR_UNSUPPORTED (-13)
#define KODA_ERR_FILE_EXISTS (-14)
#define KODA_ERR_BAD_BLOCK (-16)
#define KODA_ERR_BAD_WORD (-19)
#define KODA_ERR_DUPLICATE (-20)
#define KODA_ERR_READ (-22)
#define KODA_ERR_WRITE (-23)
#define KODA_ERR_CREATE (-24)
#define KODA_ERR_BAD_FORMAT (-26)

/* Option bits of a session's option word (ORTH_GetOption, ORTH_SetOption). */
#define KODA_OPT_IGNORE_CAPPED_WORDS 0x00000001u
#define KODA_OPT_IGNORE_MIXED_CASE 0x00000002u
#define KODA_OPT_IGNORE_MIXED_DIGITS 0x00000004u
#define KODA_OPT_IGNORE_ALL_CAPS 0x00000008u
#define KODA_OPT_REPORT_CAPITALIZATION 0x00000010u
#define KODA_OPT_REPORT_MIXED_CASE 0x00000020u
#define KODA_OPT_REPORT_MIXED_DIGITS 0x00000040u
#define KODA_OPT_SPELL_CHECK 0x00000080u
#define KODA_OPT_REPORT_DOUBLED_WORD 0x00000100u
#define KODA_OPT_CASE_SENSITIVE 0x00000200u
#define KODA_OPT_SPLIT_HYPHENATED 0x00000400u
#define KODA_OPT_SPLIT_CONTRACTIONS 0x00000800u
#define KODA_OPT_RUN_TOGETHER 0x00001000u
#define KODA_OPT_SUGGEST_SPLIT_WORDS 0x00002000u
#define KODA_OPT_SUGGEST_PHONETIC 0x00004000u
#define KODA_OPT_SUGGEST_TYPOGRAPHICAL 0x00008000u
#define KODA_OPT_STRIP_POSSESSIVES 0x00010000u
#define KODA_OPT_IGNORE_NON_ALPHA 0x00020000u
#define KODA_OPT_IGNORE_DOMAIN_NAMES 0x00040000u
#define KODA_OPT_ACCENTED_CAPITALS 0x00080000u
#define KODA_OPT_SINGLE_WORD 0x00100000u
#define KODA_OPT_HTML 0x00200000u
#define KODA_OPT_BACKUP_LEXICONS 0x00400000u
/* The option word of every new session: KODA_OPT_REPORT_CAPITALIZATION,
 * KODA_OPT_SPELL_CHECK, KODA_OPT_CASE_SENSITIVE, KODA_OPT_SPLIT_HYPHENATED,
 * KODA_OPT_SUGGEST_TYPOGRAPHICAL, KODA_OPT_STRIP_POSSESSIVES,
 * KODA_OPT_IGNORE_NON_ALPHA and KODA_OPT_ACCENTED_CAPITALS on, every other
 * bit off. */
#define KODA_DEFAULT_OPTIONS 0x000B8690u
/* The option id that reads and writes the session's language id. */
#define KODA_OPT_LANGUAGE 0x80000002u
/* The language id of every new session: the letters a, m (0x616D). */
#define KODA_DEFAULT_LANGUAGE 24941

/* Check result bits (ORTH_CheckWord). */
#define KODA_CHECK_OK 0
#define KODA_CHECK_MISSPELLED 1
#define KODA_CHECK_AUTO_CHANGE 2
#define KODA_CHECK_CONDITIONAL_CHANGE 4
#define KODA_CHECK_CAPITALIZATION 8
#define KODA_CHECK_MIXED_CASE 16
#define KODA_CHECK_MIXED_DIGITS 32
#define KODA_CHECK_NO_ERROR 64
#define KODA_CHECK_DOUBLED_WORD 128

/* Action characters (ORTH_AddToLex). */
#define KODA_ACTION_IGNORE 'i'
#define KODA_ACTION_EXCLUDE 'e'
#define KODA_ACTION_AUTO_CHANGE 'a'
#define KODA_ACTION_AUTO_CHANGE_MATCH_CASE 'A'
#define KODA_ACTION_CONDITIONAL_CHANGE 'c'
#define KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE 'C'

#ifdef __cplusplus
extern "C" {
#endif

/* Adds a word with an action ('i', 'e', 'a', 'A', 'c', 'C') and, for the
 * change actions, its replacement to a text lexicon. */
ORTH_API int16_t ORTH_CALL ORTH_AddToLex(int16_t sessionId, int16_t lexId, const char* word,
                                         uint16_t action, const char* otherWord);
/* 0 when the word is acceptable, else KODA_CHECK_ bits; the replacement
 * buffer (may be null) receives the proposed replacement. */
ORTH_API int16_t ORTH_CALL ORTH_CheckWord(int16_t sessionId, const char* word, char* replacement,
                                          int16_t replacementSize);
ORTH_API int16_t ORTH_CALL ORTH_CloseLex(int16_t sessionId, int16_t lexId);
ORTH_API int16_t ORTH_CALL ORTH_CloseSession(int16_t sessionId);
/* A new text lexicon: in a new file, or in memory when fileName is null or
 * empty. The lexicon id, or a result code. */
ORTH_API int16_t ORTH_CALL ORTH_CreateLex(int16_t sessionId, const char* fileName,
                                          uint16_t language);
/* For a mask: 1 if any of its bits is set, else 0. For KODA_OPT_LANGUAGE: the
 * language id. */
ORTH_API int32_t ORTH_CALL ORTH_GetOption(int16_t sessionId, uint32_t optionId);
/* Opens a text or compressed lexicon file; the lexicon id, or a result code. */
ORTH_API int16_t ORTH_CALL ORTH_OpenLex(int16_t sessionId, const char* fileName);
ORTH_API int16_t ORTH_CALL ORTH_OpenSession(void);
/* Sets (value non-zero) or clears the option bits; returns the previous state
 * as ORTH_GetOption gives it. */
ORTH_API int32_t ORTH_CALL ORTH_SetOption(int16_t sessionId, uint32_t optionId, uint32_t value);
/* Up to five suggestions, best first, as consecutive NUL-terminated words
 * ended by an empty word; *count gets their number and scores[0..count-1]
 * (room for 5) their similarity to the word, 0 to 100. */
ORTH_API int16_t ORTH_CALL ORTH_Suggest(int16_t sessionId, const char* word, char* suggestions,
                                        int32_t bufferSize, int16_t depth, int16_t* count,
                                        uint16_t* scores);

#ifdef __cplusplus
}
#endif

#endif
