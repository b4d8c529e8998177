/* Compiles as C against the correction layer's header and runs it over the
 * ORTH shared library. */
#include <orth.h>
#include <orth_correct.h>
#include <stdio.h>
#include <string.h>

/* EXPECT counts failures here instead of stopping, so one run reports every failed check, and main
   turns the count into its exit status. */
static int failures = 0;

/* The do/while (0) makes the expansion one statement that takes a semicolon, so it also fits an if
   without braces. */
#define EXPECT(cond)                                                           \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                        \
        }                                                                      \
    } while (0)

int main(void) {
    OrthCorrector* corrector = NULL;
    OrthCorrectCandidate candidates[3];
    OrthCorrection corrections[2];
    int16_t session = ORTH_OpenSession();
    int16_t lex = ORTH_CreateLex(session, NULL, 24941);
    EXPECT(lex >= 0);
    /* This entry is what later turns "color" into "colour" at confidence 1.0. */
    EXPECT(ORTH_AddToLex(session, lex, "color", KODA_ACTION_AUTO_CHANGE, "colour") == KODA_OK);
    /* No model files here: the failure is a result code, not a crash. */
    EXPECT(OrthCorrectOpen(session, "/nonexistent-orth-models", &corrector) ==
           KODA_ERR_OPEN_FAILED);
    /* A failed open has to leave the pointer null; the same variable is passed to the second open
       below. */
    EXPECT(corrector == NULL);
    EXPECT(OrthCorrectWord(NULL, "color", candidates, 3) == KODA_ERR_BAD_ARGUMENT);
    EXPECT(OrthCorrectText(NULL, "color", 5, 0, corrections, 2) == KODA_ERR_BAD_ARGUMENT);
    EXPECT(strcmp(OrthCorrectSourceName(ORTH_CORRECT_SPLIT), "split") == 0);
    EXPECT(OrthCorrectSetSource(NULL, ORTH_CORRECT_TYPING) == KODA_ERR_BAD_ARGUMENT);

    EXPECT(ORTH_AddToLex(session, lex, "concerned", KODA_ACTION_IGNORE, NULL) == KODA_OK);
    EXPECT(OrthCorrectOpen(session, ORTH_MODELS, &corrector) == KODA_OK);
    /* The array has room for three, but the result is the number of candidates found, here one. */
    EXPECT(OrthCorrectWord(corrector, "concemed", candidates, 3) == 1);
    EXPECT(strcmp(candidates[0].word, "concerned") == 0);
    /* 18 is the text's length in bytes, and both corrections come back in text order. */
    EXPECT(OrthCorrectText(corrector, "The color concemed", 18, ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE,
                           corrections, 2) == 2);
    EXPECT(corrections[0].confidence == 1.0);
    EXPECT(corrections[1].confidence >= ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE &&
           corrections[1].confidence <= 1.0);
    /* Offsets refer to the original text: "The " fills 0 to 3, "color" 4 to 8 and a space 9, so
       "concemed" starts at 10, although the longer "colour" would move it to 11. */
    EXPECT(corrections[0].offset == 4 && corrections[0].length == 5);
    EXPECT(strcmp(corrections[0].replacement, "colour") == 0);
    EXPECT(corrections[1].offset == 10 && strcmp(corrections[1].replacement, "concerned") == 0);
    /* The source is switched on the open corrector, and the same single candidate must still come
       back. */
    EXPECT(OrthCorrectSetSource(corrector, ORTH_CORRECT_TYPING) == KODA_OK);
    EXPECT(OrthCorrectWord(corrector, "concemed", candidates, 3) == 1);
    EXPECT(strcmp(candidates[0].word, "concerned") == 0);
    /* The corrector was opened on this session, so it is closed first. */
    OrthCorrectClose(corrector);
    ORTH_CloseSession(session);
    if (failures == 0) printf("correct_c_test: passed\n");
    return failures == 0 ? 0 : 1;
}
