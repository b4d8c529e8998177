// What a lexicon kind offers the lexicon dispatch: one table of methods per
// kind, defined beside the kind's implementation. Every method takes the
// variant area of a LexiconRecord, which holds that kind's record; a method
// that a kind does not offer is null, and the dispatch answers
// KODA_ERR_UNSUPPORTED for it.
#ifndef ORTH_ENGINE_LEXMETHODS_H
#define ORTH_ENGINE_LEXMETHODS_H

#include <stdint.h>

#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/suggset.h"

// What a lookup or a delete answers for a word that is not in the lexicon.
#define LEX_NOT_FOUND KODA_ERR_BAD_ARGUMENT

struct LexiconMethods {
    int16_t (*addWord)(void* lex, const char* word, uint16_t action, const char* otherWord);
    // The entry's action character, or LEX_NOT_FOUND.
    int16_t (*lookupWord)(void* lex, const char* word, int16_t caseSensitive, char* otherWord,
                          int32_t size);
    int16_t (*findMatches)(void* lex, const char* pattern, int16_t caseSensitive,
                           SuggestionSet* matches);
    int16_t (*suggest)(void* lex, const char* word, int32_t depth, WordComparator cb,
                       SuggestionSet* suggestions);
    int16_t (*close)(void* lex);
    int16_t (*getFileName)(void* lex, char* buffer, int32_t size);
    int16_t (*saveAs)(void* lex, const char* fileName);
    int16_t (*clear)(void* lex);
    int16_t (*deleteWord)(void* lex, const char* word);
    int32_t (*getWords)(void* lex, char* bfr, int32_t size);
    int32_t (*getWordsSize)(void* lex);
    int32_t (*getLanguage)(void* lex);
    int16_t (*sync)(void* lex);
};

namespace lexmethods_detail {
// Method<Operation>::Call hands the variant area to Operation as the record
// type that Operation takes, so the cast is written once and checked here.
template <auto Operation>
struct Method;
template <typename Record, typename Result, typename... Args, Result (*Operation)(Record*, Args...)>
struct Method<Operation> {
    static Result Call(void* lex, Args... args) {
        return Operation(static_cast<Record*>(lex), args...);
    }
};
}  // namespace lexmethods_detail

// A kind's operation on its own record as a method of its table:
//   constexpr LexiconMethods kSmtlexMethods = {.addWord = LexMethod<AddWord>, ...};
template <auto Operation>
constexpr auto LexMethod = &lexmethods_detail::Method<Operation>::Call;

#endif
