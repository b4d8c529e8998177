// SuggestionSet: a bounded array of distinct words in descending order of
// score. A full set admits only a strictly better word, which pushes the
// weakest one out.
#include "engine/suggset.h"

#include <assert.h>
#include <string.h>

#include "engine/koda.h"
#include "support/port.h"

namespace {

// The index of the entry holding `word`, or -1.
int32_t FindWord(const SuggestionSet& set, const char* word) {
    for (int32_t i = 0; i < set.count; ++i) {
        if (PortStrCmp(set.entries[i].word, word) == 0) return i;
    }
    return -1;
}

// Among equal scores the earlier arrival stays ahead, so a new word goes
// after every entry that scores as high as it does.
int32_t InsertionPosition(const SuggestionSet& set, int16_t score) {
    for (int32_t i = 0; i < set.count; ++i) {
        if (set.entries[i].score < score) return i;
    }
    return set.count;
}

}  // namespace

void SuggestionSetAdd(SuggestionSet* set, const char* word, int16_t score) {
    assert(set != nullptr);
    if (set == nullptr || word == nullptr || set->capacity <= 0) return;

    bool full = set->count >= set->capacity;
    if (full && score <= set->entries[set->capacity - 1].score) return;

    // Words are kept cut to their first 80 characters, and are compared so.
    char kept[KODA_WORD_BUFFER];
    PortStrCopy(kept, sizeof kept, word);

    int32_t position = InsertionPosition(*set, score);
    // A word already present keeps its score, even against a better one.
    if (FindWord(*set, kept) >= 0) return;

    int32_t moved = (full ? set->capacity - 1 : set->count) - position;
    if (moved > 0) {
        memmove(&set->entries[position + 1], &set->entries[position],
                static_cast<size_t>(moved) * sizeof(SuggestionEntry));
    }
    SuggestionEntry& entry = set->entries[position];
    PortStrCopy(entry.word, sizeof entry.word, kept);
    entry.score = score;
    if (!full) ++set->count;
}

void SuggestionSetRemove(SuggestionSet* set, const char* word) {
    assert(set != nullptr && word != nullptr);
    if (set == nullptr || word == nullptr) return;

    char kept[KODA_WORD_BUFFER];
    PortStrCopy(kept, sizeof kept, word);
    int32_t found = FindWord(*set, kept);
    if (found < 0) return;

    int32_t moved = set->count - found - 1;
    if (moved > 0) {
        memmove(&set->entries[found], &set->entries[found + 1],
                static_cast<size_t>(moved) * sizeof(SuggestionEntry));
    }
    --set->count;
}

bool SuggestionEntryScoreGreater(const SuggestionEntry& a, const SuggestionEntry& b) {
    return a.score > b.score;
}
