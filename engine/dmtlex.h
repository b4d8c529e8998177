// The dynamic memory text lexicon (kind 2): a sorted, growable array of
// entries with heap copies of their words. Also the in-memory store of every
// disk-file text lexicon.
#ifndef ORTH_ENGINE_DMTLEX_H
#define ORTH_ENGINE_DMTLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/compare.h"
#include "engine/suggset.h"
#include "support/kodavector.h"

#define DMTLEX_MAGIC 0x01A5934Bu

struct DmtlexEntry {
    char* word;       // owned heap copy
    char* otherWord;  // owned heap copy, or null when added without one
    uint16_t action;
};
static_assert(std::is_trivially_copyable_v<DmtlexEntry>);

struct DmtlexRecord {
    uint32_t magic;
    KodaVector entries;  // of DmtlexEntry, ascending by PortStrCmp, unique
    uint16_t language;
};
static_assert(std::is_trivially_copyable_v<DmtlexRecord>);

extern "C" {
int16_t DmtlexCreate(DmtlexRecord* lex, int32_t initialCapacity, uint16_t language);
int16_t DmtlexAddWord(DmtlexRecord* lex, const char* word, uint16_t action, const char* otherWord);
int16_t DmtlexLookupWord(DmtlexRecord* lex, const char* word, int16_t caseSensitive,
                         char* otherWord, int32_t size);
int16_t DmtlexFindMatches(DmtlexRecord* lex, const char* pattern, int16_t caseSensitive,
                          SuggestionSet* matches);
int16_t DmtlexSuggest(DmtlexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                      SuggestionSet* suggestions);
int16_t DmtlexClose(DmtlexRecord* lex);
int16_t DmtlexClear(DmtlexRecord* lex);
int16_t DmtlexDeleteWord(DmtlexRecord* lex, const char* word);
int32_t DmtlexGetWords(DmtlexRecord* lex, char* bfr, int32_t size);
int32_t DmtlexGetWordsSize(DmtlexRecord* lex);
int32_t DmtlexGetLanguage(DmtlexRecord* lex);
}

#endif
