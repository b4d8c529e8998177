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

// How one entry of a text lexicon takes part in matching and suggesting.
// Every text kind walks its own entries in order and hands each one here, so
// the rules live in one place.
struct DmtlexMatchWalk {
    const char* pattern;
    int16_t caseSensitive;
    SuggestionSet* matches;
    // The part of the pattern before its first '?', at most 80 characters:
    // in case-sensitive mode no later word can match once it sorts below
    // the same part of a word.
    char fixedPart[81];
    int32_t fixedLength;
};

void DmtlexMatchBegin(DmtlexMatchWalk* walk, const char* pattern, int16_t caseSensitive,
                      SuggestionSet* matches);
// False when the walk is to stop before this entry: it and every later one
// lie beyond the pattern.
bool DmtlexMatchEntry(const DmtlexMatchWalk* walk, const char* entryWord, uint16_t action);
// otherWord null: the entry has no replacement, and a change entry adds nothing.
void DmtlexSuggestEntry(const char* word, WordComparator cb, SuggestionSet* suggestions,
                        const char* entryWord, uint16_t action, const char* otherWord);
// Writes one entry of a word listing at *pos, never past `end`: the word, a
// TAB, the action's low byte, the other word (none when null) and a NUL.
void DmtlexPutListedEntry(char** pos, const char* end, const char* word, uint16_t action,
                          const char* otherWord);

#endif
