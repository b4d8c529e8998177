/* Compiles as C against the text library's header and runs it as the shared
 * library, which holds the engine's word rules and score without the ORTH
 * library. */
#include <orth.h>
#include <orth_text.h>
#include <stdio.h>
#include <string.h>

/* EXPECT adds one here for each check that fails and lets the run go on, so one run reports every
   broken check; main turns the total into the exit status. */
static int failures = 0;

#define EXPECT(cond)                                                           \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                        \
        }                                                                      \
    } while (0)

int main(void) {
    const char* text = "See U.S.A. it's well-known";
    int32_t length = (int32_t)strlen(text);
    int32_t wordLength = 0;
    /* The call must stand left of &&, since it writes the wordLength that the right side reads.
       From the space at 3 it finds U.S.A. at 4, six characters with its last period. */
    EXPECT(OrthTextWord(text, length, 3, 0, &wordLength) == 4 && wordLength == 6);
    EXPECT(OrthTextNextWord(text, length, 4, 0) == 11);
    EXPECT(OrthTextPreviousWord(text, length, 11, 0, &wordLength) == 4 && wordLength == 6);
    /* The joined rule ends at the first period, so the same place gives only U. */
    EXPECT(OrthTextJoinedWord(text, length, 3, &wordLength) == 4 && wordLength == 1);
    EXPECT(OrthTextJoinedWord(text, length, 11, &wordLength) == 11 && wordLength == 4);
    /* The text is 26 characters long, so a cursor of 26 has no word left. */
    EXPECT(OrthTextWord(text, length, 26, 0, &wordLength) == KODA_ERR_BAD_ARGUMENT);
    EXPECT(OrthTextSuggestScore("teh", "the") == 66);
    if (failures == 0) printf("orth_text_c_test: passed\n");
    return failures == 0 ? 0 : 1;
}
