// The walks that every text lexicon kind (static memory, dynamic memory and
// disk-file) shares: how one entry takes part in matching and suggesting,
// and how one entry is written into a word listing. Each kind walks its own
// entries in order and hands each one here, so the rules live in one place.
#ifndef ORTH_ENGINE_ENTRYWALK_H
#define ORTH_ENGINE_ENTRYWALK_H

#include <stdint.h>

#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/suggset.h"

// A find-matches walk over the entries of one text lexicon.
struct TextLexMatchWalk {
    const char* pattern;
    int16_t caseSensitive;
    SuggestionSet* matches;
    // The part of the pattern before its first '?', at most 80 characters:
    // in case-sensitive mode no later word can match once it sorts below
    // the same part of a word.
    char fixedPart[KODA_WORD_BUFFER];
    int32_t fixedLength;
};

void TextLexMatchBegin(TextLexMatchWalk* walk, const char* pattern, int16_t caseSensitive,
                       SuggestionSet* matches);
// False when the walk is to stop before this entry: it and every later one
// lie beyond the pattern.
bool TextLexMatchEntry(const TextLexMatchWalk* walk, const char* entryWord, uint16_t action);
// otherWord null: the entry has no replacement, and a change entry adds nothing.
void TextLexSuggestEntry(const char* word, WordComparator cb, SuggestionSet* suggestions,
                         const char* entryWord, uint16_t action, const char* otherWord);

// A word listing holds, for every entry, the word, a TAB, the action's low
// byte, the other word (none when null) and a NUL; an empty text ends it.
// The bytes one entry takes in a listing.
int64_t TextLexListedEntrySize(const char* word, const char* otherWord);
// Writes one entry of a word listing at *pos, never past `end`.
void TextLexPutListedEntry(char** pos, const char* end, const char* word, uint16_t action,
                           const char* otherWord);
// Writes the listing's final NUL at *pos when there is room for it.
void TextLexPutListEnd(char** pos, const char* end);

#endif
