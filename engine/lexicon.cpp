// Dispatch of the lexicon operations over the six kinds. Each operation reads
// `kind` and hands the variant of that kind to its implementation; a kind
// that does not offer the operation, a free slot (0) or an unknown kind gets
// KODA_ERR_UNSUPPORTED and nothing is touched. The dispatch writes no log
// message: the kinds report their own failures.
#include "engine/lexicon.h"

#include <cassert>

#include "engine/koda.h"

// Only the three text kinds take additions. Word and action go through unchecked: KODA_AddToLex
// has already normalized the one and refused unknown values of the other, and any other caller has
// to do the same.
extern "C" int16_t LexAddWord(LexiconRecord* lex, const char* word, uint16_t action,
                              const char* otherWord) {
    // The check is gone in builds that define NDEBUG, so a valid pointer is the caller's duty here
    // and in the operations below.
    assert(lex != nullptr);
    // `kind` is the only record of which union member is live. It must be set to match the variant
    // that was opened, or the bytes would be read as another kind's record.
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexAddWord(&lex->u.smt, word, action, otherWord);
        case LEX_KIND_DMTLEX:
            return DmtlexAddWord(&lex->u.dmt, word, action, otherWord);
        case LEX_KIND_DFTLEX:
            return DftlexAddWord(&lex->u.dft, word, action, otherWord);
        default:
            // This is -13. It differs from the -3 of a missing word, so callers can tell a lexicon
            // that cannot do something from one that found nothing.
            return KODA_ERR_UNSUPPORTED;
    }
}

// Offered by all six kinds. A compressed lexicon stores no other word, and kind 6 leaves otherWord
// unwritten, so the caller should read that buffer only when the returned action calls for a
// replacement.
extern "C" int16_t LexLookupWord(LexiconRecord* lex, const char* word, int16_t caseSensitive,
                                 char* otherWord, int32_t size) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexLookupWord(&lex->u.smt, word, caseSensitive, otherWord, size);
        case LEX_KIND_DMTLEX:
            return DmtlexLookupWord(&lex->u.dmt, word, caseSensitive, otherWord, size);
        case LEX_KIND_DFTLEX:
            return DftlexLookupWord(&lex->u.dft, word, caseSensitive, otherWord, size);
        case LEX_KIND_MCLEX:
            return MclexLookupWord(&lex->u.mc, word, caseSensitive, otherWord, size);
        case LEX_KIND_MFCLEX:
            return MfclexLookupWord(&lex->u.mfc, word, caseSensitive, otherWord, size);
        // May read a segment from the file and drop older ones to stay within the budget, so even
        // a lookup can change the record and can fail on a read.
        case LEX_KIND_FCLEX:
            return FclexLookupWord(&lex->u.fc, word, caseSensitive, otherWord, size);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// An unsupported kind leaves the set as it was, so only the return code tells that case from a
// pattern without matches.
extern "C" int16_t LexFindMatches(LexiconRecord* lex, const char* pattern, int16_t caseSensitive,
                                  SuggestionSet* matches) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexFindMatches(&lex->u.smt, pattern, caseSensitive, matches);
        case LEX_KIND_DMTLEX:
            return DmtlexFindMatches(&lex->u.dmt, pattern, caseSensitive, matches);
        case LEX_KIND_DFTLEX:
            return DftlexFindMatches(&lex->u.dft, pattern, caseSensitive, matches);
        case LEX_KIND_MCLEX:
            return MclexFindMatches(&lex->u.mc, pattern, caseSensitive, matches);
        case LEX_KIND_MFCLEX:
            return MfclexFindMatches(&lex->u.mfc, pattern, caseSensitive, matches);
        case LEX_KIND_FCLEX:
            return FclexFindMatches(&lex->u.fc, pattern, caseSensitive, matches);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Depth and comparator reach each kind unchanged, so one caller can apply the same measure to
// several lexicons. As with matches, an unsupported kind adds nothing to the set.
extern "C" int16_t LexSuggest(LexiconRecord* lex, const char* word, int32_t depth,
                              WordComparator cb, SuggestionSet* suggestions) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexSuggest(&lex->u.smt, word, depth, cb, suggestions);
        case LEX_KIND_DMTLEX:
            return DmtlexSuggest(&lex->u.dmt, word, depth, cb, suggestions);
        case LEX_KIND_DFTLEX:
            return DftlexSuggest(&lex->u.dft, word, depth, cb, suggestions);
        case LEX_KIND_MCLEX:
            return MclexSuggest(&lex->u.mc, word, depth, cb, suggestions);
        case LEX_KIND_MFCLEX:
            return MfclexSuggest(&lex->u.mfc, word, depth, cb, suggestions);
        case LEX_KIND_FCLEX:
            return FclexSuggest(&lex->u.fc, word, depth, cb, suggestions);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Does not reset `kind`: the caller must set it to LEX_KIND_FREE afterwards, as KODA_CloseLex does
// whatever the result. Until then the record still dispatches to the closed variant.
extern "C" int16_t LexClose(LexiconRecord* lex) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexClose(&lex->u.smt);
        case LEX_KIND_DMTLEX:
            return DmtlexClose(&lex->u.dmt);
        case LEX_KIND_DFTLEX:
            return DftlexClose(&lex->u.dft);
        case LEX_KIND_MCLEX:
            return MclexClose(&lex->u.mc);
        case LEX_KIND_MFCLEX:
            return MfclexClose(&lex->u.mfc);
        case LEX_KIND_FCLEX:
            return FclexClose(&lex->u.fc);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Only the kinds opened from a named file answer. For a temporary lexicon (kind 2) the negative
// result makes the backup in KODA_AddToLex stop before it derives a name.
extern "C" int16_t LexGetFileName(LexiconRecord* lex, char* buffer, int32_t size) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_DFTLEX:
            return DftlexGetFileName(&lex->u.dft, buffer, size);
        case LEX_KIND_MFCLEX:
            return MfclexGetFileName(&lex->u.mfc, buffer, size);
        case LEX_KIND_FCLEX:
            return FclexGetFileName(&lex->u.fc, buffer, size);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Narrower than LexGetFileName: kinds 5 and 6 have a file name but cannot be written out. The
// backup step therefore gets as far as this call for them, and treats the -13 as nothing to do.
extern "C" int16_t LexSaveAs(LexiconRecord* lex, const char* fileName) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_DFTLEX:
            return DftlexSaveAs(&lex->u.dft, fileName);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// The dispatch knows no session, so it cannot drop the check cache. A caller that changes a
// lexicon's content has to do that itself, as KODA_AddToLex does before it adds.
extern "C" int16_t LexClear(LexiconRecord* lex) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexClear(&lex->u.smt);
        case LEX_KIND_DMTLEX:
            return DmtlexClear(&lex->u.dmt);
        case LEX_KIND_DFTLEX:
            return DftlexClear(&lex->u.dft);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// The word is passed on as given. KODA_AddToLex hands over normalized words, so a caller deleting
// such an entry should normalize the same way or the spelling may not match.
extern "C" int16_t LexDeleteWord(LexiconRecord* lex, const char* word) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexDeleteWord(&lex->u.smt, word);
        case LEX_KIND_DMTLEX:
            return DmtlexDeleteWord(&lex->u.dmt, word);
        case LEX_KIND_DFTLEX:
            return DftlexDeleteWord(&lex->u.dft, word);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Returns the number of entries, not bytes, and is 32 bits wide because a lexicon can hold more
// than 32767 of them.
extern "C" int32_t LexGetWords(LexiconRecord* lex, char* bfr, int32_t size) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexGetWords(&lex->u.smt, bfr, size);
        case LEX_KIND_DMTLEX:
            return DmtlexGetWords(&lex->u.dmt, bfr, size);
        case LEX_KIND_DFTLEX:
            return DftlexGetWords(&lex->u.dft, bfr, size);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Counts bytes for the whole listing. A lexicon holding just "cat" with no other word needs 3
// letters, a TAB, the action character and a NUL, which is 6, plus 1 for the empty text at the
// end: 7 bytes, where LexGetWords would then return 1.
extern "C" int32_t LexGetWordsSize(LexiconRecord* lex) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexGetWordsSize(&lex->u.smt);
        case LEX_KIND_DMTLEX:
            return DmtlexGetWordsSize(&lex->u.dmt);
        case LEX_KIND_DFTLEX:
            return DftlexGetWordsSize(&lex->u.dft);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// The wide return type keeps ids apart from errors: id 0x9000 is 36864 here, but would turn into
// -28672 in 16 bits and look like a failure.
extern "C" int32_t LexGetLanguage(LexiconRecord* lex) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_SMTLEX:
            return SmtlexGetLanguage(&lex->u.smt);
        case LEX_KIND_DMTLEX:
            return DmtlexGetLanguage(&lex->u.dmt);
        case LEX_KIND_DFTLEX:
            return DftlexGetLanguage(&lex->u.dft);
        case LEX_KIND_MCLEX:
            return MclexGetLanguage(&lex->u.mc);
        case LEX_KIND_MFCLEX:
            return MfclexGetLanguage(&lex->u.mfc);
        case LEX_KIND_FCLEX:
            return FclexGetLanguage(&lex->u.fc);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}

// Only kind 3 has changes to bring to a file. A caller that syncs a session's lexicons in turn
// should expect -13 from the others and carry on.
extern "C" int16_t LexSync(LexiconRecord* lex) {
    assert(lex != nullptr);
    switch (lex->kind) {
        case LEX_KIND_DFTLEX:
            return DftlexSync(&lex->u.dft);
        default:
            return KODA_ERR_UNSUPPORTED;
    }
}
