// Dispatch of the lexicon operations over the six kinds. Each operation reads
// `kind` and hands the variant area to that kind's method; a kind that does
// not offer the operation, a free slot (0) or an unknown kind gets
// KODA_ERR_UNSUPPORTED and nothing is touched. The dispatch writes no log
// message: the kinds report their own failures.
#include "engine/lexicon.h"

#include <cassert>
#include <iterator>
#include <type_traits>

#include "engine/koda.h"

namespace {

// The method table of every kind, indexed by LexiconKind.
constexpr const LexiconMethods* kKindMethods[] = {
    nullptr,          // LEX_KIND_FREE
    &kSmtlexMethods,  // LEX_KIND_SMTLEX
    &kDmtlexMethods,  // LEX_KIND_DMTLEX
    &kDftlexMethods,  // LEX_KIND_DFTLEX
    &kMclexMethods,   // LEX_KIND_MCLEX
    &kMfclexMethods,  // LEX_KIND_MFCLEX
    &kFclexMethods,   // LEX_KIND_FCLEX
};
static_assert(std::size(kKindMethods) == LEX_KIND_FCLEX + 1);

// Calls `method` of the record's kind with the variant area, or answers
// KODA_ERR_UNSUPPORTED when the kind is unknown or lacks it.
template <typename Result, typename... Params>
Result Dispatch(LexiconRecord* lex, Result (*LexiconMethods::*method)(void*, Params...),
                std::type_identity_t<Params>... args) {
    assert(lex != nullptr);
    // Negative kinds become large and fail the bound as well.
    uint32_t kind = static_cast<uint32_t>(lex->kind);
    const LexiconMethods* methods = kind < std::size(kKindMethods) ? kKindMethods[kind] : nullptr;
    if (methods == nullptr || methods->*method == nullptr) return KODA_ERR_UNSUPPORTED;
    return (methods->*method)(&lex->u, args...);
}

}  // namespace

int16_t LexAddWord(LexiconRecord* lex, const char* word, uint16_t action, const char* otherWord) {
    return Dispatch(lex, &LexiconMethods::addWord, word, action, otherWord);
}

int16_t LexLookupWord(LexiconRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                      int32_t size) {
    return Dispatch(lex, &LexiconMethods::lookupWord, word, caseSensitive, otherWord, size);
}

int16_t LexFindMatches(LexiconRecord* lex, const char* pattern, int16_t caseSensitive,
                       SuggestionSet* matches) {
    return Dispatch(lex, &LexiconMethods::findMatches, pattern, caseSensitive, matches);
}

int16_t LexSuggest(LexiconRecord* lex, const char* word, int32_t depth, WordComparator cb,
                   SuggestionSet* suggestions) {
    return Dispatch(lex, &LexiconMethods::suggest, word, depth, cb, suggestions);
}

int16_t LexClose(LexiconRecord* lex) {
    return Dispatch(lex, &LexiconMethods::close);
}

int16_t LexGetFileName(LexiconRecord* lex, char* buffer, int32_t size) {
    return Dispatch(lex, &LexiconMethods::getFileName, buffer, size);
}

int16_t LexSaveAs(LexiconRecord* lex, const char* fileName) {
    return Dispatch(lex, &LexiconMethods::saveAs, fileName);
}

int16_t LexClear(LexiconRecord* lex) {
    return Dispatch(lex, &LexiconMethods::clear);
}

int16_t LexDeleteWord(LexiconRecord* lex, const char* word) {
    return Dispatch(lex, &LexiconMethods::deleteWord, word);
}

int32_t LexGetWords(LexiconRecord* lex, char* bfr, int32_t size) {
    return Dispatch(lex, &LexiconMethods::getWords, bfr, size);
}

int32_t LexGetWordsSize(LexiconRecord* lex) {
    return Dispatch(lex, &LexiconMethods::getWordsSize);
}

int32_t LexGetLanguage(LexiconRecord* lex) {
    return Dispatch(lex, &LexiconMethods::getLanguage);
}

int16_t LexSync(LexiconRecord* lex) {
    return Dispatch(lex, &LexiconMethods::sync);
}
