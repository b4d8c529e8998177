#include "engine/mclex.h"

#include <assert.h>
#include <string.h>

#include "engine/koda.h"

namespace {

MclexRecord* Record(void* owner) {
    return static_cast<MclexRecord*>(owner);
}

ClexSuffixes SuffixesOf(const MclexRecord* lex) {
    return {lex->simpleSuffixes, lex->numSimpleSuffixes, lex->extSuffixes, lex->numExtSuffixes};
}

const uint8_t* KeyAt(void* owner, int32_t index) {
    return Record(owner)->segTbl[index].key;
}

int16_t SegmentAt(void* owner, int32_t index, ClexSegmentView* view) {
    const MclexRecord* lex = Record(owner);
    const SegmentEntry* entry = &lex->segTbl[index];
    *view = {entry->data, entry->size, entry->key, lex->charWidth, SuffixesOf(lex)};
    return KODA_OK;
}

ClexSegmentSource SourceOf(MclexRecord* lex, KeyScan** index = nullptr) {
    return {lex, lex->numSegs, KeyAt, SegmentAt, lex->keysAscend, index};
}

}  // namespace

int16_t MclexInit(MclexRecord* lex, const SegmentEntry* segTbl, int32_t numSegs, uint16_t language,
                  uint16_t charWidth, const char* const* simpleSuffixes, int32_t numSimpleSuffixes,
                  const char* const* extSuffixes, int32_t numExtSuffixes) {
    assert(lex != nullptr && segTbl != nullptr);
    assert(simpleSuffixes != nullptr && extSuffixes != nullptr);
    lex->language = language;
    lex->charWidth = charWidth;
    lex->simpleSuffixes = simpleSuffixes;
    lex->extSuffixes = extSuffixes;
    lex->segTbl = segTbl;
    lex->numSegs = numSegs;
    lex->numSimpleSuffixes = numSimpleSuffixes;
    lex->numExtSuffixes = numExtSuffixes;
    lex->keysAscend = ClexKeysAscend(lex, numSegs, KeyAt) ? 1 : 0;
    lex->magic = MCLEX_MAGIC;
    return KODA_OK;
}

int16_t MclexClose(MclexRecord* lex) {
    assert(lex != nullptr);
    lex->magic = 0;
    return KODA_OK;
}

int16_t MclexLookupWord(MclexRecord* lex, const char* word, int16_t caseSensitive,
                        char* /*otherWord*/, int32_t /*size*/) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && word != nullptr);
    ClexSegmentSource source = SourceOf(lex);
    return ClexLookupWord(&source, word, caseSensitive);
}

int16_t MclexFindMatches(MclexRecord* lex, const char* pattern, int16_t caseSensitive,
                         SuggestionSet* matches) {
    return MclexFindMatchesIndexed(lex, nullptr, pattern, caseSensitive, matches);
}

int16_t MclexSuggest(MclexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                     SuggestionSet* suggestions) {
    return MclexSuggestIndexed(lex, nullptr, word, depth, cb, suggestions);
}

int16_t MclexFindMatchesIndexed(MclexRecord* lex, KeyScan** index, const char* pattern,
                                int16_t caseSensitive, SuggestionSet* matches) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && pattern != nullptr && matches != nullptr);
    // With everything in memory the walk goes on past a full set: a later
    // match may still beat the set's weakest word.
    ClexSegmentSource source = SourceOf(lex, index);
    return ClexFindMatches(&source, pattern, caseSensitive, matches, false);
}

int16_t MclexSuggestIndexed(MclexRecord* lex, KeyScan** index, const char* word, int32_t depth,
                            WordComparator cb, SuggestionSet* suggestions) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && word != nullptr && cb != nullptr);
    ClexSegmentSource source = SourceOf(lex, index);
    return ClexSuggest(&source, word, depth, cb, suggestions);
}

int32_t MclexGetLanguage(MclexRecord* lex) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC);
    return lex->language;
}

constexpr LexiconMethods kMclexMethods = {
    .addWord = nullptr,
    .lookupWord = LexMethod<MclexLookupWord>,
    .findMatches = LexMethod<MclexFindMatches>,
    .suggest = LexMethod<MclexSuggest>,
    .close = LexMethod<MclexClose>,
    .getFileName = nullptr,
    .saveAs = nullptr,
    .clear = nullptr,
    .deleteWord = nullptr,
    .getWords = nullptr,
    .getWordsSize = nullptr,
    .getLanguage = LexMethod<MclexGetLanguage>,
    .sync = nullptr,
};
