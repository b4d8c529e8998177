/* Compiles as C against the public header and runs a short session through
 * the shared library. */
#include <orth.h>
#include <stdio.h>
#include <string.h>

/* Counts failed expectations over the whole run; main turns it into the exit code. */
static int failures = 0;

/* Reports the failed condition and carries on, so one run shows all failures. The do/while wrapper
   makes the macro a single statement that takes a semicolon, also after an if without braces. */
#define EXPECT(cond)                                                           \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                        \
        }                                                                      \
    } while (0)

int main(void) {
    char replacement[81];
    char suggestions[512];
    int16_t count = 0;
    uint16_t scores[5];
    int16_t session = ORTH_OpenSession();
    int16_t lex;
    EXPECT(session >= 0);
    /* The language number given here is the one that the option query further down must return. */
    lex = ORTH_CreateLex(session, NULL, 24941);
    EXPECT(lex >= 0);
    EXPECT(ORTH_AddToLex(session, lex, "colour", KODA_ACTION_IGNORE, NULL) == KODA_OK);
    EXPECT(ORTH_AddToLex(session, lex, "color", KODA_ACTION_AUTO_CHANGE, "colour") == KODA_OK);
    EXPECT(ORTH_AddToLex(session, lex, "colour", 'x', NULL) == KODA_ERR_BAD_ACTION);
    EXPECT(ORTH_CheckWord(session, "colour", replacement, sizeof replacement) == KODA_CHECK_OK);
    EXPECT(ORTH_CheckWord(session, "color", replacement, sizeof replacement) ==
           KODA_CHECK_AUTO_CHANGE);
    EXPECT(strcmp(replacement, "colour") == 0);
    EXPECT(ORTH_Suggest(session, "coluor", suggestions, sizeof suggestions, 10, &count, scores) ==
           KODA_OK);
    EXPECT(count >= 1);
    EXPECT(ORTH_GetOption(session, KODA_OPT_LANGUAGE) == 24941);
    EXPECT(ORTH_CloseLex(session, lex) == KODA_OK);
    EXPECT(ORTH_CloseSession(session) == KODA_OK);
    /* The session's id is still in the variable, but it names nothing after the close, so the
       query answers with the error code instead of a language. */
    EXPECT(ORTH_GetOption(session, KODA_OPT_LANGUAGE) == KODA_ERR_BAD_SESSION);
    /* Result codes have names in the header; the version is there too. */
    EXPECT(strcmp(ORTH_ResultName(KODA_ERR_BAD_SESSION), "KODA_ERR_BAD_SESSION") == 0);
    EXPECT(strcmp(ORTH_ResultName(KODA_ERR_BAD_FORMAT), "KODA_ERR_BAD_FORMAT") == 0);
    EXPECT(strcmp(ORTH_ResultName(KODA_OK), "KODA_OK") == 0);
    /* A code without a name yields a fixed text and not a null pointer, so the result can be
       printed directly. */
    EXPECT(strcmp(ORTH_ResultName(-5), "unknown result code") == 0);
    /* Two decimal digits each for minor and patch: version 1.2.3 would be 10203. */
    EXPECT(ORTH_VERSION_NUMBER ==
           ORTH_VERSION_MAJOR * 10000 + ORTH_VERSION_MINOR * 100 + ORTH_VERSION_PATCH);
    /* Callers size their arrays with this constant when they compile, so its value is pinned here. */
    EXPECT(KODA_SUGGESTION_BUFFER == 406);
    if (failures == 0) printf("c api: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
