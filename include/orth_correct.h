/*
 * Orth correction layer: ranked corrections for words read from print, and
 * the corrections to apply to a text.
 *
 * The layer works over an open ORTH session (include/orth.h) and reaches the
 * engine only through its exported functions: every correction it offers
 * passes ORTH_CheckWord in that session, so the session's lexicons,
 * exclusions and auto-change entries hold. Candidates are ranked by how
 * common the word is in the corrector's language (English word lists of
 * growing size; another language's word list and word counts of its prose;
 * the words read correctly elsewhere in the same text) times how likely the
 * observed token is as a misreading of it (an OCR confusion model learned
 * from rendered and re-read pages, and a typing-slip model).
 *
 * Texts and words are Windows-1252, like the engine's. Confidences are
 * chances, from 0 to 1. A corrector belongs to one session and is used from
 * one thread at a time, and the session is not used from another thread
 * while the corrector works (to tell a hyphenated word that a lexicon holds
 * whole from one it accepts part by part, OrthCorrectWord and
 * OrthCorrectText turn the session's KODA_OPT_SPLIT_HYPHENATED off for a
 * moment); close it before its session. No function keeps a caller's
 * buffer.
 */
#ifndef ORTH_CORRECT_H
#define ORTH_CORRECT_H

#include <stdint.h>

/* Linking as for orth.h: a program linked with the layer's code itself
 * defines ORTH_CORRECT_STATIC, so that nothing is declared as imported. */
#if defined(_WIN32)
#define ORTH_CORRECT_CALL __cdecl
#if defined(ORTH_CORRECT_BUILDING_LIBRARY)
#define ORTH_CORRECT_API __declspec(dllexport)
#elif defined(ORTH_CORRECT_STATIC)
#define ORTH_CORRECT_API
#else
#define ORTH_CORRECT_API __declspec(dllimport)
#endif
#else
#define ORTH_CORRECT_CALL
#if defined(ORTH_CORRECT_BUILDING_LIBRARY)
#define ORTH_CORRECT_API __attribute__((visibility("default")))
#else
#define ORTH_CORRECT_API
#endif
#endif

/* The room of a word in the records below: 80 characters, a blank (a
 * correction may be two words) and the NUL, rounded up. */
#define ORTH_CORRECT_WORD_SIZE 96

/* The least confidence of a correction to apply to a text, unless the
 * caller chooses another: the default of every interface of the layer. */
#define ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE 0.8

/* Where a correction comes from (the source fields below). */
#define ORTH_CORRECT_AUTO_CHANGE 1 /* an auto-change entry of the session's lexicons */
#define ORTH_CORRECT_OCR 2         /* a reading error (letter shapes, dropped letters) */
#define ORTH_CORRECT_TYPING 3      /* a typing slip */
#define ORTH_CORRECT_ENGINE 4      /* the engine's own suggestions */
#define ORTH_CORRECT_SPLIT 5       /* words run together */
#define ORTH_CORRECT_STRAY_MARK 6  /* a stray ' or - between two words */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrthCorrector OrthCorrector;

/* One ranked candidate for a word. */
typedef struct OrthCorrectCandidate {
    char word[ORTH_CORRECT_WORD_SIZE]; /* NUL-terminated, in the case of the word */
    double confidence;                 /* 0 to 1 */
    uint16_t source;                   /* ORTH_CORRECT_ ... */
} OrthCorrectCandidate;

/* One correction to apply to a text: the bytes [offset, offset + length)
 * are to be replaced by replacement. */
typedef struct OrthCorrection {
    int32_t offset;
    int32_t length;
    char replacement[ORTH_CORRECT_WORD_SIZE];
    double confidence; /* 0 to 1; 1 for an auto-change */
    uint16_t source;   /* ORTH_CORRECT_ ... */
} OrthCorrection;

/* Opens a corrector over an open session with the model files of a folder
 * (en_US.priors, en_US.counts and ocr.confusions, installed beside the
 * bundled lexicon).
 * 0 and *corrector set, or KODA_ERR_BAD_ARGUMENT (null argument),
 * KODA_ERR_BAD_SESSION, KODA_ERR_OPEN_FAILED (a file cannot be read),
 * KODA_ERR_BAD_FORMAT (a file is not a model file) or KODA_ERR_NO_MEMORY. */
ORTH_CORRECT_API int16_t ORTH_CORRECT_CALL OrthCorrectOpen(int16_t sessionId,
                                                           const char* modelFolder,
                                                           OrthCorrector** corrector);
/* Opens a corrector for one bundled language, by its lexicon's name (en_US,
 * de_DE, fr_FR ...), with that language's model files of a folder and no
 * other's: NAME.priors, and the OCR confusions learned for the language,
 * ocr.LL.confusions (LL: the name's letters before '_' or '-', ocr.de.confusions
 * for de_CH), when the folder has them; without them the corrector takes
 * every error for a typing slip. For en_US the same as OrthCorrectOpen.
 * Results as OrthCorrectOpen's, KODA_ERR_BAD_ARGUMENT also for a name of
 * other characters than letters, digits, '_' and '-', and
 * KODA_ERR_OPEN_FAILED when the folder holds no priors of the language. */
ORTH_CORRECT_API int16_t ORTH_CORRECT_CALL OrthCorrectOpenLanguage(int16_t sessionId,
                                                                   const char* modelFolder,
                                                                   const char* language,
                                                                   OrthCorrector** corrector);
/* Closes a corrector (null is allowed). The session stays open. */
ORTH_CORRECT_API void ORTH_CORRECT_CALL OrthCorrectClose(OrthCorrector* corrector);

/* Up to `most` ranked candidates for a word, best first, into candidates.
 * An auto-change entry comes first with confidence 1. The number written,
 * or KODA_ERR_BAD_ARGUMENT or KODA_ERR_NO_MEMORY. */
ORTH_CORRECT_API int32_t ORTH_CORRECT_CALL OrthCorrectWord(OrthCorrector* corrector,
                                                           const char* word,
                                                           OrthCorrectCandidate* candidates,
                                                           int32_t most);

/* The corrections of a text of `length` bytes, in text order: every
 * auto-change, and the best candidate of each reported word whose
 * confidence is at least minConfidence (0 to 1;
 * ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE unless the caller has reason to choose
 * another). Writes at most
 * `capacity` records and returns how many corrections there are in all (call
 * again with more room when that is larger), or KODA_ERR_BAD_ARGUMENT (also
 * for a minConfidence outside 0 to 1) or KODA_ERR_NO_MEMORY. */
ORTH_CORRECT_API int32_t ORTH_CORRECT_CALL OrthCorrectText(OrthCorrector* corrector,
                                                           const char* text, int32_t length,
                                                           double minConfidence,
                                                           OrthCorrection* corrections,
                                                           int32_t capacity);

/* A readable name of a source ("auto-change", "ocr", "typing", "engine",
 * "split", "stray-mark"); "unknown" for any other value. */
ORTH_CORRECT_API const char* ORTH_CORRECT_CALL OrthCorrectSourceName(uint16_t source);

#ifdef __cplusplus
}
#endif

#endif
