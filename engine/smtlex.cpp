// The static memory text lexicon: a sorted array of fixed-size entries that
// belongs to whoever supplied it. The lexicon keeps the array sorted, adds
// into its spare room and never allocates or frees memory.
#include "engine/smtlex.h"

#include <cassert>
#include <cstring>

#include "engine/entrywalk.h"
#include "engine/koda.h"
#include "support/port.h"
#include "support/search.h"

namespace {

[[maybe_unused]] bool IsOpen(const SmtlexRecord* lex) {
    return lex != nullptr && lex->magic == SMTLEX_MAGIC;
}

// Entries hold at most 80 characters, so every word is cut to that before it
// is stored or searched for; a long word then finds the entry it made.
void CutWord(const char* word, char (&cut)[KODA_WORD_BUFFER]) {
    PortStrCopy(cut, sizeof cut, word);
}

// The index of the first entry whose word is not below `word`, or numWords.
int32_t InsertPosition(const SmtlexRecord* lex, const char* word) {
    for (int32_t i = 0; i < lex->numWords; ++i) {
        if (PortStrCmp(word, lex->words[i].word) <= 0) return i;
    }
    return lex->numWords;
}

// Binary search for the entry whose word equals `word` byte for byte; -1
// when there is none.
int32_t FindExact(const SmtlexRecord* lex, const char* word) {
    return KodaBinarySearch(lex->numWords,
                            [&](int32_t i) { return PortStrCmp(word, lex->words[i].word); });
}

int32_t FindIgnoringCase(const SmtlexRecord* lex, const char* word) {
    for (int32_t i = 0; i < lex->numWords; ++i) {
        if (PortStrICmp(lex->words[i].word, word) == 0) return i;
    }
    return -1;
}

// Moves the entries from `from` on up by one slot.
void OpenGap(SmtlexRecord* lex, int32_t from) {
    std::memmove(&lex->words[from + 1], &lex->words[from],
                 static_cast<size_t>(lex->numWords - from) * sizeof(SmtlexEntry));
}

// Moves the entries after `removed` down by one slot, over it.
void CloseGap(SmtlexRecord* lex, int32_t removed) {
    std::memmove(&lex->words[removed], &lex->words[removed + 1],
                 static_cast<size_t>(lex->numWords - removed - 1) * sizeof(SmtlexEntry));
}

}  // namespace

int16_t SmtlexInit(SmtlexRecord* lex, SmtlexEntry* words, int32_t numWords, int32_t capacity,
                   uint16_t language) {
    assert(lex != nullptr && words != nullptr);
    assert(numWords >= 0 && numWords <= capacity);
    lex->words = words;
    lex->capacity = capacity;
    lex->numWords = numWords;
    lex->language = language;
    lex->magic = SMTLEX_MAGIC;
    return KODA_OK;
}

namespace {

int16_t AddWord(SmtlexRecord* lex, const char* word, uint16_t action, const char* otherWord) {
    assert(IsOpen(lex));
    assert(word != nullptr);
    char cut[KODA_WORD_BUFFER];
    CutWord(word, cut);
    int32_t position = InsertPosition(lex, cut);
    bool present = position < lex->numWords && PortStrCmp(lex->words[position].word, cut) == 0;
    if (!present) {
        if (lex->numWords >= lex->capacity) return KODA_ERR_NO_MEMORY;
        OpenGap(lex, position);
        ++lex->numWords;
    }
    SmtlexEntry* entry = &lex->words[position];
    PortStrCopy(entry->word, sizeof entry->word, cut);
    entry->action = action;
    PortStrCopy(entry->otherWord, sizeof entry->otherWord, otherWord != nullptr ? otherWord : "");
    return KODA_OK;
}

int16_t LookupWord(SmtlexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                   int32_t size) {
    assert(IsOpen(lex));
    assert(word != nullptr);
    int32_t index;
    if (caseSensitive != 0) {
        char cut[KODA_WORD_BUFFER];
        CutWord(word, cut);
        index = FindExact(lex, cut);
    } else {
        index = FindIgnoringCase(lex, word);
    }
    if (index < 0) return LEX_NOT_FOUND;
    const SmtlexEntry* entry = &lex->words[index];
    if (otherWord != nullptr && size > 0) PortStrCopy(otherWord, size, entry->otherWord);
    return static_cast<int16_t>(entry->action);
}

int16_t FindMatches(SmtlexRecord* lex, const char* pattern, int16_t caseSensitive,
                    SuggestionSet* matches) {
    assert(IsOpen(lex));
    assert(pattern != nullptr && matches != nullptr);
    TextLexMatchWalk walk;
    TextLexMatchBegin(&walk, pattern, caseSensitive, matches);
    for (int32_t i = 0; i < lex->numWords; ++i) {
        if (!TextLexMatchEntry(&walk, lex->words[i].word, lex->words[i].action)) break;
    }
    return KODA_OK;
}

int16_t Suggest(SmtlexRecord* lex, const char* word, int32_t /*depth*/, WordComparator cb,
                SuggestionSet* suggestions) {
    assert(IsOpen(lex));
    assert(word != nullptr && cb != nullptr && suggestions != nullptr);
    // The replacement is stored inline, so a change entry always has one,
    // even when it is empty.
    for (int32_t i = 0; i < lex->numWords; ++i) {
        const SmtlexEntry* entry = &lex->words[i];
        TextLexSuggestEntry(word, cb, suggestions, entry->word, entry->action, entry->otherWord);
    }
    return KODA_OK;
}

int16_t Close(SmtlexRecord* lex) {
    assert(IsOpen(lex));
    lex->magic = 0;
    return KODA_OK;
}

int16_t Clear(SmtlexRecord* lex) {
    assert(IsOpen(lex));
    lex->numWords = 0;
    return KODA_OK;
}

int16_t DeleteWord(SmtlexRecord* lex, const char* word) {
    assert(IsOpen(lex));
    assert(word != nullptr);
    char cut[KODA_WORD_BUFFER];
    CutWord(word, cut);
    int32_t index = FindExact(lex, cut);
    if (index < 0) return LEX_NOT_FOUND;
    CloseGap(lex, index);
    --lex->numWords;
    return KODA_OK;
}

int32_t GetWordsSize(SmtlexRecord* lex) {
    assert(IsOpen(lex));
    int64_t total = 1;
    for (int32_t i = 0; i < lex->numWords; ++i) {
        const SmtlexEntry* entry = &lex->words[i];
        total += TextLexListedEntrySize(entry->word, entry->otherWord);
    }
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int32_t GetWords(SmtlexRecord* lex, char* bfr, int32_t size) {
    assert(IsOpen(lex));
    if (bfr == nullptr || size < GetWordsSize(lex)) return KODA_ERR_BUFFER_TOO_SMALL;
    char* pos = bfr;
    const char* end = bfr + size;
    for (int32_t i = 0; i < lex->numWords; ++i) {
        const SmtlexEntry* entry = &lex->words[i];
        TextLexPutListedEntry(&pos, end, entry->word, entry->action, entry->otherWord);
    }
    TextLexPutListEnd(&pos, end);
    return lex->numWords;
}

int32_t GetLanguage(SmtlexRecord* lex) {
    assert(IsOpen(lex));
    return lex->language;
}

}  // namespace

constexpr LexiconMethods kSmtlexMethods = {
    .addWord = LexMethod<AddWord>,
    .lookupWord = LexMethod<LookupWord>,
    .findMatches = LexMethod<FindMatches>,
    .suggest = LexMethod<Suggest>,
    .close = LexMethod<Close>,
    .getFileName = nullptr,
    .saveAs = nullptr,
    .clear = LexMethod<Clear>,
    .deleteWord = LexMethod<DeleteWord>,
    .getWords = LexMethod<GetWords>,
    .getWordsSize = LexMethod<GetWordsSize>,
    .getLanguage = LexMethod<GetLanguage>,
    .sync = nullptr,
};
