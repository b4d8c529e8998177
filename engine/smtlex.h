// The static memory text lexicon (kind 1): a sorted array of fixed-size
// entries that the lexicon does not own. It never allocates.
#ifndef ORTH_ENGINE_SMTLEX_H
#define ORTH_ENGINE_SMTLEX_H

#include <stdint.h>
#include <type_traits>

#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/suggset.h"

#define SMTLEX_MAGIC 0x004295CEu

struct SmtlexEntry {
    char word[KODA_WORD_BUFFER];
    uint16_t action;
    char otherWord[KODA_WORD_BUFFER];  // empty when the entry has none
};
static_assert(std::is_trivially_copyable_v<SmtlexEntry>);

struct SmtlexRecord {
    uint32_t magic;
    SmtlexEntry* words;  // not owned
    int32_t capacity;
    int32_t numWords;
    uint16_t language;
};
static_assert(std::is_trivially_copyable_v<SmtlexRecord>);

extern "C" {
int16_t SmtlexInit(SmtlexRecord* lex, SmtlexEntry* words, int32_t numWords, int32_t capacity,
                   uint16_t language);
int16_t SmtlexAddWord(SmtlexRecord* lex, const char* word, uint16_t action, const char* otherWord);
int16_t SmtlexLookupWord(SmtlexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                         int32_t size);
int16_t SmtlexFindMatches(SmtlexRecord* lex, const char* pattern, int16_t caseSensitive,
                          SuggestionSet* matches);
int16_t SmtlexSuggest(SmtlexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                      SuggestionSet* suggestions);
int16_t SmtlexClose(SmtlexRecord* lex);
int16_t SmtlexClear(SmtlexRecord* lex);
int16_t SmtlexDeleteWord(SmtlexRecord* lex, const char* word);
int32_t SmtlexGetWords(SmtlexRecord* lex, char* bfr, int32_t size);
int32_t SmtlexGetWordsSize(SmtlexRecord* lex);
int32_t SmtlexGetLanguage(SmtlexRecord* lex);
}

#endif
