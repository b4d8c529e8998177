// The dynamic memory text lexicon (kind 2): a sorted, growable array of
// entries with heap copies of their words. Also the in-memory store of every
// disk-file text lexicon.
#ifndef ORTH_ENGINE_DMTLEX_H
#define ORTH_ENGINE_DMTLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/lexmethods.h"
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

// Many additions at once, as loading a file makes them: the entries are
// collected in the order given and then sorted and merged in one step, so
// that n additions cost O(n log n) whatever their order. The lexicon ends as
// the same DmtlexAddWord calls in the same order would leave it: one entry a
// word, the last addition of a word winning.
struct DmtlexBatch {
    KodaVector items;  // of DmtlexBatchItem, in the order added
};
static_assert(std::is_trivially_copyable_v<DmtlexBatch>);

struct DmtlexBatchItem {
    DmtlexEntry entry;  // owns its copies until the batch is committed or discarded
    uint64_t prefix;    // the word's first 8 bytes, big-endian, zero after its end
    int32_t sequence;   // the order of addition
};
static_assert(std::is_trivially_copyable_v<DmtlexBatchItem>);

int16_t DmtlexCreate(DmtlexRecord* lex, int32_t initialCapacity, uint16_t language);
// The lexicon operations. The dispatch reaches them through kDmtlexMethods;
// the disk-file text lexicon calls them directly on its store.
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

int16_t DmtlexBatchBegin(DmtlexBatch* batch);
// Checks and copies one entry as DmtlexAddWord would (the same refusal of a
// word with an invalid character, logged the same way).
int16_t DmtlexBatchAdd(DmtlexBatch* batch, const char* word, uint16_t action,
                       const char* otherWord);
// Adds every entry of the batch to the lexicon and empties the batch. Out of
// memory: the lexicon is as it was and the batch's entries are released.
int16_t DmtlexBatchCommit(DmtlexRecord* lex, DmtlexBatch* batch);
// Releases the batch and every entry it still holds.
void DmtlexBatchDiscard(DmtlexBatch* batch);

// The lexicon operations of kind 2.
extern const LexiconMethods kDmtlexMethods;

#endif
