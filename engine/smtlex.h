// The static memory text lexicon (kind 1): a sorted array of fixed-size
// entries that the lexicon does not own. It never allocates. No exported path
// opens one: a row of the built-in lexicon table (engine/lexops.cpp) would.
#ifndef ORTH_ENGINE_SMTLEX_H
#define ORTH_ENGINE_SMTLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/koda.h"
#include "engine/lexmethods.h"

// Works on a caller's record that SmtlexInit fills in and marks with the magic; the other calls
// assert that mark, and SmtlexClose zeroes it. Adding and deleting shift entries in place, so the
// array stays ordered for the binary search behind exact lookups.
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

int16_t SmtlexInit(SmtlexRecord* lex, SmtlexEntry* words, int32_t numWords, int32_t capacity,
                   uint16_t language);

// The lexicon operations of kind 1.
extern const LexiconMethods kSmtlexMethods;

#endif
