// The dynamic memory text lexicon: entries with heap copies of their words in
// a KodaVector, kept in ascending byte order and unique. Every add either
// completes or leaves the lexicon exactly as it was.
#include "engine/dmtlex.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/chartab.h"
#include "engine/entrywalk.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"
#include "support/port.h"

namespace {

[[maybe_unused]] bool IsOpen(const DmtlexRecord* lex) {
    return lex != nullptr && lex->magic == DMTLEX_MAGIC;
}

int32_t EntryCount(const DmtlexRecord* lex) {
    return lex->entries.count;
}

DmtlexEntry* EntryAt(const DmtlexRecord* lex, int32_t index) {
    return static_cast<DmtlexEntry*>(KodaVectorAt(&lex->entries, index));
}

// A control character, or one that the current set gives none of the
// classes a word may hold (a TAB would break the file format, for one).
// Returns the offending byte's position, or -1 when every byte is taken.
int32_t FirstInvalidByte(const char* word) {
    for (int32_t i = 0; word[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        if (!CharIsWordCharacter(c)) return i;
    }
    return -1;
}

// The index of the first entry whose word is not below `word`, or the count.
// A word that sorts after the last one goes to the end after one comparison,
// so that loading a sorted file stays linear.
int32_t InsertPosition(const DmtlexRecord* lex, const char* word) {
    int32_t count = EntryCount(lex);
    if (count > 0 && PortStrCmp(word, EntryAt(lex, count - 1)->word) > 0) return count;
    int32_t low = 0;
    int32_t high = count;  // the answer lies in [low, high]
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        if (PortStrCmp(word, EntryAt(lex, middle)->word) <= 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

int CompareKeyWithEntry(const void* key, const void* element) {
    return PortStrCmp(static_cast<const char*>(key),
                      static_cast<const DmtlexEntry*>(element)->word);
}

// The index of the entry whose word equals `word` byte for byte, or -1.
int32_t FindExact(const DmtlexRecord* lex, const char* word) {
    // A lexicon created without room has no storage to search yet.
    if (EntryCount(lex) == 0) return -1;
    void* found = KodaVectorSearch(&lex->entries, word, CompareKeyWithEntry);
    if (found == nullptr) return -1;
    return static_cast<int32_t>(static_cast<DmtlexEntry*>(found) -
                                static_cast<DmtlexEntry*>(lex->entries.data));
}

// The first entry, in the lexicon's order, whose word equals `word` when case
// is ignored; -1 when there is none.
int32_t FindIgnoringCase(const DmtlexRecord* lex, const char* word) {
    int32_t count = EntryCount(lex);
    for (int32_t i = 0; i < count; ++i) {
        if (PortStrICmp(EntryAt(lex, i)->word, word) == 0) return i;
    }
    return -1;
}

void ReleaseStrings(const DmtlexEntry* entry) {
    KodaFree(entry->word);
    KodaFree(entry->otherWord);
}

// Both copies or neither: on failure nothing is left allocated.
bool MakeEntry(const char* word, uint16_t action, const char* otherWord, DmtlexEntry* entry) {
    entry->action = action;
    entry->otherWord = nullptr;
    entry->word = PortStrDup(word);
    if (entry->word == nullptr) return false;
    if (otherWord != nullptr) {
        entry->otherWord = PortStrDup(otherWord);
        if (entry->otherWord == nullptr) {
            KodaFree(entry->word);
            entry->word = nullptr;
            return false;
        }
    }
    return true;
}

// The first 8 bytes of a word as a big-endian number, zero after its end:
// two words' prefixes compare as their first 8 bytes do.
uint64_t WordPrefix(const char* word) {
    uint64_t prefix = 0;
    int i = 0;
    for (; i < 8 && word[i] != '\0'; ++i) {
        prefix = (prefix << 8) | static_cast<unsigned char>(word[i]);
    }
    // An empty word's prefix is 0: a shift by all 64 bits would be undefined.
    return i == 0 ? 0 : prefix << (8 * (8 - i));
}

// The order of two batch items' words, as PortStrCmp gives it; the prefixes
// spare most comparisons a visit to the words themselves.
int CompareItemWords(const DmtlexBatchItem& a, const DmtlexBatchItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if ((a.prefix & 0xFFu) == 0) return 0;  // both words end within the prefix
    return PortStrCmp(a.entry.word + 8, b.entry.word + 8);
}

// Sorts a batch by word and, for each word, by the order of addition, then
// keeps only the last addition of each word (releasing the others). Returns
// the number of items kept at the front. A batch that comes in ascending
// order already (a file as the engine writes it) needs no sort.
int32_t SortAndKeepLastOfEachWord(DmtlexBatch* batch) {
    auto* items = static_cast<DmtlexBatchItem*>(batch->items.data);
    int32_t count = batch->items.count;
    if (count == 0) return 0;
    bool ascending = true;
    for (int32_t i = 1; i < count && ascending; ++i) {
        ascending = CompareItemWords(items[i - 1], items[i]) < 0;
    }
    if (ascending) return count;
    std::sort(items, items + count, [](const DmtlexBatchItem& a, const DmtlexBatchItem& b) {
        int order = CompareItemWords(a, b);
        return order != 0 ? order < 0 : a.sequence < b.sequence;
    });
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        bool lastOfWord = i + 1 == count || CompareItemWords(items[i], items[i + 1]) != 0;
        if (lastOfWord) {
            items[kept++] = items[i];
        } else {
            ReleaseStrings(&items[i].entry);
        }
    }
    batch->items.count = kept;
    return kept;
}

// The lexicon's entries and the batch's (sorted, unique), merged into `out`,
// which has room for both; a batch entry replaces an equal word's entry.
void MergeInto(const DmtlexRecord* lex, const DmtlexBatchItem* items, int32_t count,
               KodaVector* out) {
    int32_t i = 0;
    int32_t j = 0;
    int32_t present = EntryCount(lex);
    while (i < present || j < count) {
        const DmtlexEntry* old = i < present ? EntryAt(lex, i) : nullptr;
        int order =
            old == nullptr ? 1 : (j == count ? -1 : PortStrCmp(old->word, items[j].entry.word));
        if (order < 0) {
            KodaVectorAppend(out, old);
            ++i;
            continue;
        }
        if (order == 0) {
            ReleaseStrings(old);
            ++i;
        }
        KodaVectorAppend(out, &items[j].entry);
        ++j;
    }
}

}  // namespace

int16_t DmtlexBatchBegin(DmtlexBatch* batch) {
    assert(batch != nullptr);
    if (KodaVectorInit(&batch->items, sizeof(DmtlexBatchItem), 0) != KODA_OK) {
        return KODA_ERR_NO_MEMORY;
    }
    return KODA_OK;
}

int16_t DmtlexBatchAdd(DmtlexBatch* batch, const char* word, uint16_t action,
                       const char* otherWord) {
    assert(batch != nullptr && word != nullptr);
    int32_t bad = FirstInvalidByte(word);
    if (bad >= 0) {
        LogWrite("AddWord: %s contains invalid character (0x%x)", word,
                 static_cast<unsigned>(static_cast<unsigned char>(word[bad])));
        return KODA_ERR_BAD_WORD;
    }
    DmtlexBatchItem item;
    item.sequence = batch->items.count;
    item.prefix = WordPrefix(word);
    if (!MakeEntry(word, action, otherWord, &item.entry)) return KODA_ERR_NO_MEMORY;
    if (KodaVectorAppend(&batch->items, &item) < 0) {
        ReleaseStrings(&item.entry);
        return KODA_ERR_NO_MEMORY;
    }
    return KODA_OK;
}

int16_t DmtlexBatchCommit(DmtlexRecord* lex, DmtlexBatch* batch) {
    assert(IsOpen(lex) && batch != nullptr);
    int32_t count = SortAndKeepLastOfEachWord(batch);
    const auto* items = static_cast<const DmtlexBatchItem*>(batch->items.data);
    KodaVector merged;
    if (KodaVectorInit(&merged, sizeof(DmtlexEntry), EntryCount(lex) + count) != KODA_OK) {
        DmtlexBatchDiscard(batch);
        return KODA_ERR_NO_MEMORY;
    }
    MergeInto(lex, items, count, &merged);  // within the capacity: cannot fail
    KodaVectorFree(&lex->entries);
    lex->entries = merged;
    batch->items.count = 0;
    return KODA_OK;
}

void DmtlexBatchDiscard(DmtlexBatch* batch) {
    assert(batch != nullptr);
    auto* items = static_cast<DmtlexBatchItem*>(batch->items.data);
    for (int32_t i = 0; i < batch->items.count; ++i) ReleaseStrings(&items[i].entry);
    KodaVectorFree(&batch->items);
}

int16_t DmtlexCreate(DmtlexRecord* lex, int32_t initialCapacity, uint16_t language) {
    assert(lex != nullptr);
    lex->magic = 0;
    if (KodaVectorInit(&lex->entries, sizeof(DmtlexEntry), initialCapacity) != KODA_OK) {
        return KODA_ERR_NO_MEMORY;
    }
    lex->language = language;
    lex->magic = DMTLEX_MAGIC;
    return KODA_OK;
}

int16_t DmtlexAddWord(DmtlexRecord* lex, const char* word, uint16_t action, const char* otherWord) {
    assert(IsOpen(lex));
    assert(word != nullptr);
    int32_t bad = FirstInvalidByte(word);
    if (bad >= 0) {
        LogWrite("AddWord: %s contains invalid character (0x%x)", word,
                 static_cast<unsigned>(static_cast<unsigned char>(word[bad])));
        return KODA_ERR_BAD_WORD;
    }

    int32_t position = InsertPosition(lex, word);
    DmtlexEntry added;
    if (!MakeEntry(word, action, otherWord, &added)) return KODA_ERR_NO_MEMORY;

    DmtlexEntry* present = EntryAt(lex, position);
    if (present != nullptr && PortStrCmp(present->word, word) == 0) {
        // The slot exists already, so overwriting it cannot grow the vector.
        DmtlexEntry replaced = *present;
        if (KodaVectorSet(&lex->entries, position, &added) != KODA_OK) {
            ReleaseStrings(&added);
            return KODA_ERR_NO_MEMORY;
        }
        ReleaseStrings(&replaced);
        return KODA_OK;
    }
    if (KodaVectorInsert(&lex->entries, position, &added) != KODA_OK) {
        ReleaseStrings(&added);
        return KODA_ERR_NO_MEMORY;
    }
    return KODA_OK;
}

int16_t DmtlexLookupWord(DmtlexRecord* lex, const char* word, int16_t caseSensitive,
                         char* otherWord, int32_t size) {
    assert(IsOpen(lex));
    assert(word != nullptr);
    int32_t index = caseSensitive != 0 ? FindExact(lex, word) : FindIgnoringCase(lex, word);
    if (index < 0) return LEX_NOT_FOUND;
    const DmtlexEntry* entry = EntryAt(lex, index);
    if (otherWord != nullptr && size > 0) {
        PortStrCopy(otherWord, size, entry->otherWord != nullptr ? entry->otherWord : "");
    }
    return static_cast<int16_t>(entry->action);
}

int16_t DmtlexFindMatches(DmtlexRecord* lex, const char* pattern, int16_t caseSensitive,
                          SuggestionSet* matches) {
    assert(IsOpen(lex));
    assert(pattern != nullptr && matches != nullptr);
    TextLexMatchWalk walk;
    TextLexMatchBegin(&walk, pattern, caseSensitive, matches);
    int32_t count = EntryCount(lex);
    for (int32_t i = 0; i < count; ++i) {
        const DmtlexEntry* entry = EntryAt(lex, i);
        if (!TextLexMatchEntry(&walk, entry->word, entry->action)) break;
    }
    return KODA_OK;
}

int16_t DmtlexSuggest(DmtlexRecord* lex, const char* word, int32_t /*depth*/, WordComparator cb,
                      SuggestionSet* suggestions) {
    assert(IsOpen(lex));
    assert(word != nullptr && cb != nullptr && suggestions != nullptr);
    int32_t count = EntryCount(lex);
    for (int32_t i = 0; i < count; ++i) {
        const DmtlexEntry* entry = EntryAt(lex, i);
        TextLexSuggestEntry(word, cb, suggestions, entry->word, entry->action, entry->otherWord);
    }
    return KODA_OK;
}

int16_t DmtlexClear(DmtlexRecord* lex) {
    assert(IsOpen(lex));
    int32_t count = EntryCount(lex);
    for (int32_t i = 0; i < count; ++i) ReleaseStrings(EntryAt(lex, i));
    KodaVectorClear(&lex->entries);
    return KODA_OK;
}

int16_t DmtlexClose(DmtlexRecord* lex) {
    assert(IsOpen(lex));
    DmtlexClear(lex);
    KodaVectorFree(&lex->entries);
    lex->magic = 0;
    return KODA_OK;
}

int16_t DmtlexDeleteWord(DmtlexRecord* lex, const char* word) {
    assert(IsOpen(lex));
    assert(word != nullptr);
    int32_t index = FindExact(lex, word);
    if (index < 0) return LEX_NOT_FOUND;
    DmtlexEntry removed = *EntryAt(lex, index);
    KodaVectorRemove(&lex->entries, index);
    ReleaseStrings(&removed);
    return KODA_OK;
}

int32_t DmtlexGetWordsSize(DmtlexRecord* lex) {
    assert(IsOpen(lex));
    int64_t total = 1;
    int32_t count = EntryCount(lex);
    for (int32_t i = 0; i < count; ++i) {
        const DmtlexEntry* entry = EntryAt(lex, i);
        total += TextLexListedEntrySize(entry->word, entry->otherWord);
        if (total > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(total);
}

int32_t DmtlexGetWords(DmtlexRecord* lex, char* bfr, int32_t size) {
    assert(IsOpen(lex));
    if (bfr == nullptr || size < DmtlexGetWordsSize(lex)) return KODA_ERR_BUFFER_TOO_SMALL;
    char* pos = bfr;
    const char* end = bfr + size;
    int32_t count = EntryCount(lex);
    for (int32_t i = 0; i < count; ++i) {
        const DmtlexEntry* entry = EntryAt(lex, i);
        TextLexPutListedEntry(&pos, end, entry->word, entry->action, entry->otherWord);
    }
    TextLexPutListEnd(&pos, end);
    return count;
}

int32_t DmtlexGetLanguage(DmtlexRecord* lex) {
    assert(IsOpen(lex));
    return lex->language;
}

constexpr LexiconMethods kDmtlexMethods = {
    .addWord = LexMethod<DmtlexAddWord>,
    .lookupWord = LexMethod<DmtlexLookupWord>,
    .findMatches = LexMethod<DmtlexFindMatches>,
    .suggest = LexMethod<DmtlexSuggest>,
    .close = LexMethod<DmtlexClose>,
    .getFileName = nullptr,
    .saveAs = nullptr,
    .clear = LexMethod<DmtlexClear>,
    .deleteWord = LexMethod<DmtlexDeleteWord>,
    .getWords = LexMethod<DmtlexGetWords>,
    .getWordsSize = LexMethod<DmtlexGetWordsSize>,
    .getLanguage = LexMethod<DmtlexGetLanguage>,
    .sync = nullptr,
};
