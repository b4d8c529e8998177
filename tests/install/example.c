/* The README's example: checks a word and prints its suggestions. LEXICON is
 * the bundled English lexicon (pkg-config --variable=lexicondir orth). */
#include <orth.h>
#include <stdio.h>
#include <string.h>

#ifndef LEXICON
#define LEXICON "/usr/local/share/orth/en_US.clx"
#endif

int main(void) {
    int16_t session = ORTH_OpenSession();
    if (session < 0) {
        fprintf(stderr, "cannot open a session: %s\n", ORTH_ResultName(session));
        return 1;
    }
    int16_t lexicon = ORTH_OpenLex(session, LEXICON);
    if (lexicon < 0) {
        fprintf(stderr, "%s: %s\n", LEXICON, ORTH_ResultName(lexicon));
        ORTH_CloseSession(session);
        return 1;
    }
    const char* word = "recieve"; /* texts are Windows-1252 */
    char replacement[KODA_WORD_BUFFER];
    if (ORTH_CheckWord(session, word, replacement, sizeof replacement) > 0) {
        char list[KODA_SUGGESTION_BUFFER] = "";
        int16_t count = 0;
        uint16_t scores[KODA_MAX_SUGGESTIONS];
        ORTH_Suggest(session, word, list, sizeof list, 30, &count, scores);
        const char* s = list;
        for (int i = 0; i < count; ++i, s += strlen(s) + 1) printf("%s %u\n", s, scores[i]);
    }
    ORTH_CloseSession(session);
    return 0;
}
