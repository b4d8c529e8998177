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

/* The version of this header and of the library built with it. A program
 * can test ORTH_VERSION_NUMBER (10000 * major + 100 * minor + patch) at
 * compile time; the library's file name carries the major version
 * (libORTH.so.0), which changes only when the interface does. */
#define ORTH_VERSION_MAJOR 0
#define ORTH_VERSION_MINOR 1
#define ORTH_VERSION_PATCH 0
#define ORTH_VERSION_STRING "0.1.0"
#define ORTH_VERSION_NUMBER \
    (ORTH_VERSION_MAJOR * 10000 + ORTH_VERSION_MINOR * 100 + ORTH_VERSION_PATCH)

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

/* Check result bits (ORTH_CheckWord). KODA_CHECK_NO_ERROR is the engine's
 * own "nothing to report" and KODA_CHECK_DOUBLED_WORD a finding of text
 * checking: ORTH_CheckWord returns neither. */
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
 * change actions, its replacement (otherWord; null or empty for the others)
 * to a text lexicon. 0, or a result code: KODA_ERR_UNSUPPORTED for a
 * compressed lexicon, which takes no words. */
ORTH_API int16_t ORTH_CALL ORTH_AddToLex(int16_t sessionId, int16_t lexId, const char* word,
                                         uint16_t action, const char* otherWord);

/* Checks one word (at most KODA_MAX_WORD characters are looked at) against
 * every lexicon of the session, in the order they were opened.
 *
 * Returns 0 when the word is acceptable, else KODA_CHECK_ bits, or a
 * negative result code: KODA_ERR_BAD_SESSION, KODA_ERR_BAD_ARGUMENT (a null
 * word, or a replacement buffer with a size below 1), KODA_ERR_NO_MEMORY.
 *
 * The replacement buffer may be null; otherwise it takes at most
 * replacementSize - 1 characters and a NUL (KODA_WORD_BUFFER bytes hold
 * every replacement whole). What it holds depends on the result:
 *   negative                   untouched
 *   0, KODA_CHECK_MISSPELLED   no proposal: the word as checked, a part of
 *                              it or nothing (do not show it as a proposal)
 *   KODA_CHECK_AUTO_CHANGE     the entry's replacement, to put in the word's
 *                              place (in the word's case for action 'A')
 *   KODA_CHECK_CONDITIONAL_CHANGE  the entry's proposed replacement
 *   KODA_CHECK_MIXED_CASE      the word with its case corrected
 *   KODA_CHECK_MIXED_DIGITS    the word with its letters and digits apart
 *   KODA_CHECK_CAPITALIZATION  (with MISSPELLED) the word Capitalised or in
 *                              capitals, as a lexicon holds it
 * Later bits of this list win when several are set. With
 * KODA_OPT_ACCENTED_CAPITALS off, a word misspelled only for an accented
 * capital (KODA_CHECK_MISSPELLED alone) gets the word with its capitals
 * unaccented, when the lexicon that knows it leaves the buffer alone (the
 * compressed ones do): it differs from the word then. For a hyphenated word
 * checked part by part the bits and the replacement speak of the first part
 * with a finding. */
ORTH_API int16_t ORTH_CALL ORTH_CheckWord(int16_t sessionId, const char* word, char* replacement,
                                          int16_t replacementSize);

/* Closes a lexicon of the session; 0 or a result code. */
ORTH_API int16_t ORTH_CALL ORTH_CloseLex(int16_t sessionId, int16_t lexId);
/* Closes a session and every lexicon open in it; 0 or a result code. */
ORTH_API int16_t ORTH_CALL ORTH_CloseSession(int16_t sessionId);
/* A new text lexicon: in a new file (KODA_ERR_FILE_EXISTS when it exists), or
 * in memory when fileName is null or empty. The lexicon id (0 or more), or a
 * result code. */
ORTH_API int16_t ORTH_CALL ORTH_CreateLex(int16_t sessionId, const char* fileName,
                                          uint16_t language);
/* For a mask: 1 if any of its bits is set, else 0. For KODA_OPT_LANGUAGE: the
 * language id, sign-extended from 16 bits. KODA_ERR_BAD_SESSION for a bad
 * session (which a language id of 0xFFFE would also read as). */
ORTH_API int32_t ORTH_CALL ORTH_GetOption(int16_t sessionId, uint32_t optionId);
/* Opens a text or compressed lexicon file; the lexicon id (0 or more), or a
 * result code (KODA_ERR_OPEN_FAILED when it cannot be opened,
 * KODA_ERR_BAD_FORMAT for a damaged compressed file, KODA_ERR_UNSUPPORTED for
 * a refused format). */
ORTH_API int16_t ORTH_CALL ORTH_OpenLex(int16_t sessionId, const char* fileName);
/* A new session with the option word KODA_DEFAULT_OPTIONS, the language
 * KODA_DEFAULT_LANGUAGE and no lexicon: its id (0 or more), or a result
 * code. */
ORTH_API int16_t ORTH_CALL ORTH_OpenSession(void);
/* Sets (value non-zero) or clears the option bits; returns the previous state
 * as ORTH_GetOption gives it. */
ORTH_API int32_t ORTH_CALL ORTH_SetOption(int16_t sessionId, uint32_t optionId, uint32_t value);

/* Up to KODA_MAX_SUGGESTIONS suggestions for a word, searched as far as
 * depth says (30 is a good default; 0 tries only the nearest edits).
 *
 * Outputs, on each result:
 *   0                          the buffer holds the suggestions as
 *                              consecutive NUL-terminated words, the engine's
 *                              best first, ended by an empty word (an empty
 *                              buffer: none); *count their number; scores[i]
 *                              the similarity (0 to 100) of the word and
 *                              suggestion i, for i below *count
 *   KODA_ERR_BUFFER_TOO_SMALL  the words that fit, ended by an empty word
 *                              when there was room for it; count and scores
 *                              as above for them
 *   KODA_ERR_NO_MEMORY         an empty list; *count 0
 *   KODA_ERR_BAD_SESSION, KODA_ERR_BAD_ARGUMENT (a null word)
 *                              the buffer untouched; *count and scores are
 *                              still taken from what it holds, so start it
 *                              with an empty word to read 0 there
 * A buffer of KODA_SUGGESTION_BUFFER bytes holds every list whole; scores
 * needs room for KODA_MAX_SUGGESTIONS entries (entries from *count on are
 * not written); count and scores may be null. The scores are the library's
 * own measure, not the engine's ranking: the list need not be in the order
 * of its scores. */
ORTH_API int16_t ORTH_CALL ORTH_Suggest(int16_t sessionId, const char* word, char* suggestions,
                                        int32_t bufferSize, int16_t depth, int16_t* count,
                                        uint16_t* scores);

#ifdef __cplusplus
}
#endif

/* The name of a result code ("KODA_ERR_BAD_SESSION"), "KODA_OK" for 0, and
 * "unknown result code" for any other value. Defined here, in the header:
 * it is no function of the library. One row a code. */
/* clang-format off */
static inline const char* ORTH_ResultName(int32_t code) {
    switch (code) {
        case KODA_OK: return "KODA_OK";
        case KODA_ERR_FAILED: return "KODA_ERR_FAILED";
        case KODA_ERR_BAD_SESSION: return "KODA_ERR_BAD_SESSION";
        case KODA_ERR_BAD_ARGUMENT: return "KODA_ERR_BAD_ARGUMENT";
        case KODA_ERR_OPEN_FAILED: return "KODA_ERR_OPEN_FAILED";
        case KODA_ERR_BAD_ACTION: return "KODA_ERR_BAD_ACTION";
        case KODA_ERR_BAD_LEXICON: return "KODA_ERR_BAD_LEXICON";
        case KODA_ERR_BUFFER_TOO_SMALL: return "KODA_ERR_BUFFER_TOO_SMALL";
        case KODA_ERR_NO_MEMORY: return "KODA_ERR_NO_MEMORY";
        case KODA_ERR_UNSUPPORTED: return "KODA_ERR_UNSUPPORTED";
        case KODA_ERR_FILE_EXISTS: return "KODA_ERR_FILE_EXISTS";
        case KODA_ERR_BAD_BLOCK: return "KODA_ERR_BAD_BLOCK";
        case KODA_ERR_BAD_WORD: return "KODA_ERR_BAD_WORD";
        case KODA_ERR_DUPLICATE: return "KODA_ERR_DUPLICATE";
        case KODA_ERR_READ: return "KODA_ERR_READ";
        case KODA_ERR_WRITE: return "KODA_ERR_WRITE";
        case KODA_ERR_CREATE: return "KODA_ERR_CREATE";
        case KODA_ERR_BAD_FORMAT: return "KODA_ERR_BAD_FORMAT";
        default: return "unknown result code";
    }
}
/* clang-format on */

#endif
