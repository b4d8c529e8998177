// LexiconRecord, the tagged union over the six lexicon kinds, and the
// dispatched lexicon operations. Every operation reads `kind` and calls that
// kind's method (engine/lexmethods.h); a kind that lacks the operation (0, a
// free slot, included) answers KODA_ERR_UNSUPPORTED.
#ifndef ORTH_ENGINE_LEXICON_H
#define ORTH_ENGINE_LEXICON_H

#include <stdint.h>

#include <type_traits>

#include "engine/compare.h"
#include "engine/dftlex.h"
#include "engine/dmtlex.h"
#include "engine/fclex.h"
#include "engine/lexmethods.h"
#include "engine/mclex.h"
#include "engine/mfclex.h"
#include "engine/smtlex.h"
#include "engine/suggset.h"

enum LexiconKind : int32_t {
    LEX_KIND_FREE = 0,
    LEX_KIND_SMTLEX = 1,
    LEX_KIND_DMTLEX = 2,
    LEX_KIND_DFTLEX = 3,
    LEX_KIND_MCLEX = 4,
    LEX_KIND_MFCLEX = 5,
    LEX_KIND_FCLEX = 6,
};

struct LexiconRecord {
    union {
        SmtlexRecord smt;
        DmtlexRecord dmt;
        DftlexRecord dft;
        MclexRecord mc;
        MfclexRecord mfc;
        FclexRecord fc;
    } u;
    int32_t kind;  // LexiconKind; 0 for a free slot
};
static_assert(std::is_trivially_copyable_v<LexiconRecord>);

int16_t LexAddWord(LexiconRecord* lex, const char* word, uint16_t action, const char* otherWord);
// The entry's action character, or LEX_NOT_FOUND when the word is not in
// the lexicon.
int16_t LexLookupWord(LexiconRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                      int32_t size);
int16_t LexFindMatches(LexiconRecord* lex, const char* pattern, int16_t caseSensitive,
                       SuggestionSet* matches);
int16_t LexSuggest(LexiconRecord* lex, const char* word, int32_t depth, WordComparator cb,
                   SuggestionSet* suggestions);
int16_t LexClose(LexiconRecord* lex);
int16_t LexGetFileName(LexiconRecord* lex, char* buffer, int32_t size);
int16_t LexSaveAs(LexiconRecord* lex, const char* fileName);
int16_t LexClear(LexiconRecord* lex);
int16_t LexDeleteWord(LexiconRecord* lex, const char* word);
int32_t LexGetWords(LexiconRecord* lex, char* bfr, int32_t size);
int32_t LexGetWordsSize(LexiconRecord* lex);
// The 16-bit language id (0 to 65535), or -13.
int32_t LexGetLanguage(LexiconRecord* lex);
int16_t LexSync(LexiconRecord* lex);

#endif
