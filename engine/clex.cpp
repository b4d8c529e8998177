#include "engine/clex.h"

#include <assert.h>
#include <string.h>

#include "engine/chartab.h"
#include "engine/clexkeymap.h"
#include "engine/clextable.h"
#include "engine/keyscan.h"
#include "engine/koda.h"
#include "engine/lexmethods.h"
#include "support/log.h"
#include "support/port.h"
#include "support/search.h"

namespace {

constexpr int kCaseVariants = 8;

// The key with byte i put through to-upper when bit i of `mask` is set, else
// through to-lower; bytes that are not letters stay as they are.
void CaseVariant(const uint8_t key[3], int mask, uint8_t variant[3]) {
    for (int i = 0; i < 3; ++i) {
        bool upper = (mask & (1 << i)) != 0;
        variant[i] = upper ? CharToUpper(key[i]) : CharToLower(key[i]);
    }
}

bool HeadHasWildcard(const uint8_t head[3]) {
    return head[0] == '?' || head[1] == '?' || head[2] == '?';
}

// Every key byte equals the pattern's byte at its position, or the pattern
// has '?' there. An exact byte comparison, whatever the case flag says.
bool KeyFitsHead(const uint8_t key[3], const uint8_t head[3]) {
    for (int i = 0; i < 3; ++i) {
        if (head[i] != '?' && head[i] != key[i]) return false;
    }
    return true;
}

// At the first position where the key and the pattern differ, the pattern
// has a fixed byte and the key's is greater: since the keys ascend, no later
// segment can fit the pattern either.
bool KeyBeyondHead(const uint8_t key[3], const uint8_t head[3]) {
    for (int i = 0; i < 3; ++i) {
        if (key[i] == head[i]) continue;
        return head[i] != '?' && key[i] > head[i];
    }
    return false;
}

// The lexicon's key index, built at its first walk; null when it keeps none.
KeyScan* IndexOf(const ClexSegmentSource* source) {
    return KeyScanOf(source->scan, source->owner, source->count, source->keyAt);
}

bool SetIsFull(const SuggestionSet* set) {
    return set->count >= set->capacity;
}

// The first index in [low, high) whose key's first `fixed` bytes are not
// below `head`'s (`above`: are above them), the keys ascending.
int32_t FirstKeyFrom(const ClexSegmentSource* source, const uint8_t head[3], int fixed, bool above,
                     int32_t low, int32_t high) {
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        int order = memcmp(source->keyAt(source->owner, middle), head, static_cast<size_t>(fixed));
        if (above ? order > 0 : order >= 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// For a pattern of three or more characters whose head starts with fixed
// characters, over keys that ascend: narrows [*from, *to) to the keys that
// begin with those characters. The walk over the others would change
// nothing: their words cannot fit the head (and, caseSensitive, the first
// one above ends it), and a short-word key, whose word has fewer than three
// characters, never matches a longer pattern. True when it narrowed.
bool NarrowToFixedHead(const ClexSegmentSource* source, const char* pattern, const uint8_t head[3],
                       int32_t* from, int32_t* to) {
    if (source->keysAscend == 0 || strnlen(pattern, CLEX_KEY_LENGTH) < CLEX_KEY_LENGTH) {
        return false;
    }
    int fixed = 0;
    while (fixed < CLEX_KEY_LENGTH && head[fixed] != '?') ++fixed;
    if (fixed == 0) return false;
    *from = FirstKeyFrom(source, head, fixed, false, 0, source->count);
    *to = FirstKeyFrom(source, head, fixed, true, *from, source->count);
    return true;
}

// A short-word entry is matched from its key alone; a match counts 100
// whatever the comparator said.
void OfferShortWordMatch(const uint8_t key[3], const char* pattern, WordComparator comparator,
                         SuggestionSet* matches) {
    char keyWord[4];
    ClexKeyText(key, keyWord);
    if (keyWord[0] == '\0') return;  // an empty key holds no word
    if (comparator(pattern, keyWord) > 0) SuggestionSetAdd(matches, keyWord, 100);
}

int16_t ScanView(const ClexSegmentView& view, const char* keyWord, ClexScanCallback callback,
                 void* context) {
    if (view.data == nullptr) return 0;
    return ClexScanSegment(view.data, view.size, view.key, view.charWidth, &view.suffixes, keyWord,
                           callback, context);
}

// Looks `word` up in segment `index`: 1 found, 0 not found, negative when
// the segment cannot be brought into memory.
int16_t SearchSegment(const ClexSegmentSource* source, int32_t index, const char* word,
                      int16_t exact) {
    // A word this short was found by the key search alone: the key is the word.
    if (strnlen(word, CLEX_KEY_LENGTH) < static_cast<size_t>(CLEX_KEY_LENGTH)) return 1;
    ClexSegmentView view;
    int16_t result = source->segmentAt(source->owner, index, &view);
    if (result < 0) return result;
    if (view.data == nullptr) return 0;
    ClexRestarts restarts;
    if (source->restartsAt != nullptr && source->restartsAt(source->owner, index, view, &restarts))
        return ClexRestartHolds(view, restarts, word, exact) ? 1 : 0;
    // A source without word tables (tableAt null) walks its segments.
    const void* table =
        source->tableAt != nullptr ? source->tableAt(source->owner, index, &view) : nullptr;
    if (table != nullptr) return ClexWordTableHolds(table, word, exact) ? 1 : 0;
    ClexScanCallback callback = exact != 0 ? nullptr : ClexCheckCallback;
    return ScanView(view, word, callback, nullptr) != 0 ? 1 : 0;
}

// Walks segment `index` with a callback: 0, or negative when the segment
// cannot be brought into memory.
int16_t ScanSegment(const ClexSegmentSource* source, int32_t index, const char* keyWord,
                    ClexScanCallback callback, void* context) {
    ClexSegmentView view;
    int16_t result = source->segmentAt(source->owner, index, &view);
    if (result < 0) return result;
    ScanView(view, keyWord, callback, context);
    return KODA_OK;
}

// The position of the only wildcard among a head's three bytes, or -1
// when there is none or more than one.
int SoleHeadWildcard(const uint8_t head[3]) {
    int position = -1;
    for (int i = 0; i < 3; ++i) {
        if (head[i] != '?') continue;
        if (position >= 0) return -1;
        position = i;
    }
    return position;
}

// Walks one segment that fits the pattern's head, passing over the words
// that the lexicon's index shows cannot match: 0, or negative when the
// segment cannot be brought into memory (it is brought in either way, before
// the index is asked).
int16_t MatchInSegment(const ClexSegmentSource* source, int32_t index, const char* pattern,
                       ClexContext* context) {
    ClexSegmentView view;
    int16_t result = source->segmentAt(source->owner, index, &view);
    if (result < 0) return result;
    KeyScan* scan = IndexOf(source);
    if (scan == nullptr ||
        !KeyScanMatch(scan, index, view, pattern, context->flag != 0, ClexMatchCallback, context)) {
        ScanView(view, pattern, ClexMatchCallback, context);
    }
    return KODA_OK;
}

// Whether the walk over the keys around the head's one wildcard does what
// the walk over every key would: for a pattern of three or more characters
// (a short word never matches it), with keys that ascend and hold no '?'
// (so that no key that fails to fit the head ends the walk), and unless a
// walk that stops on a full set starts with a full one (it would stop after
// its first key, whatever that is).
bool CanWalkAroundWildcard(const ClexSegmentSource* source, const KeyScan* scan,
                           const char* pattern, int position, const SuggestionSet* matches,
                           bool stopWhenFull) {
    return scan != nullptr && position >= 0 && source->keysAscend != 0 &&
           !KeyScanKeysHoldWildcard(scan) &&
           strnlen(pattern, CLEX_KEY_LENGTH) == static_cast<size_t>(CLEX_KEY_LENGTH) &&
           !(stopWhenFull && SetIsFull(matches));
}

// Whether a case-sensitive walk for the pattern, whose only wildcard lies
// in its head, can match in a segment around that wildcard just one word:
// the one of the segment's key and the pattern's tail. (A pattern longer
// than a word matches none.)
bool MatchesOneWordASegment(const char* pattern, const ClexContext* context) {
    return context->flag != 0 && strchr(ClexTail(pattern), '?') == nullptr &&
           strnlen(pattern, KODA_WORD_BUFFER) <= static_cast<size_t>(KODA_MAX_WORD);
}

// Looks that one word up in segment `index` and adds it when it is there,
// as the walk over the segment's words, which ends past it, would: 0, or
// negative when the segment cannot be brought into memory.
int16_t MatchOneWord(const ClexSegmentSource* source, int32_t index, const char* pattern,
                     int position, ClexContext* context) {
    char word[KODA_WORD_BUFFER];
    PortStrCopy(word, sizeof word, pattern);
    word[position] = static_cast<char>(source->keyAt(source->owner, index)[position]);
    int16_t found = SearchSegment(source, index, word, 1);
    if (found <= 0) return found;
    int16_t score = context->comparator(ClexTail(pattern), ClexTail(word));
    if (score > 0) SuggestionSetAdd(context->set, word, score);
    return KODA_OK;
}

// The keys that fit a head with one wildcard are those whose other two bytes
// are the head's, which the index lists in ascending order.
int16_t MatchAroundWildcard(const ClexSegmentSource* source, KeyScan* scan, const char* pattern,
                            const uint8_t head[3], int position, ClexContext* context,
                            bool stopWhenFull) {
    const uint16_t* indices = nullptr;
    int32_t count = KeyScanKeysAround(scan, position, head, &indices);
    bool oneWord = MatchesOneWordASegment(pattern, context);
    for (int32_t i = 0; i < count; ++i) {
        int16_t result = oneWord ? MatchOneWord(source, indices[i], pattern, position, context)
                                 : MatchInSegment(source, indices[i], pattern, context);
        if (result < 0) return result;
        if (stopWhenFull && SetIsFull(context->set)) return KODA_OK;
    }
    return KODA_OK;
}

// The near-word walk's context: the set to fill and the comparator, with
// the word prepared once for it when it is one of the engine's own.
struct NearWordContext {
    SuggestionSet* set;
    WordComparator comparator;
    TypographicRun* typographic;   // set for TypographicComparator
    const PhoneticWord* phonetic;  // set for PhoneticComparator
};

struct PreparedWord {
    TypographicWord typographic;
    TypographicRun run;  // over the words of the segments, in order
    PhoneticWord phonetic;
};

void Prepare(const char* word, NearWordContext* context, PreparedWord* prepared) {
    if (context->comparator == TypographicComparator) {
        TypographicPrepare(word, &prepared->typographic);
        TypographicRunStart(&prepared->run, &prepared->typographic);
        context->typographic = &prepared->run;
    } else if (context->comparator == PhoneticComparator) {
        PhoneticPrepare(word, &prepared->phonetic);
        context->phonetic = &prepared->phonetic;
    }
}

// The score a word must beat to enter the set: its weakest once it is full,
// else 0 (a word that scores 0 is rejected).
int16_t SetFloor(const SuggestionSet* set) {
    if (set->capacity <= 0) return INT16_MAX;  // it takes nothing
    return SetIsFull(set) ? set->entries[set->capacity - 1].score : 0;
}

// ClexSuggestCallback, scoring with the prepared word where there is one;
// the typographic walk stops once the word cannot beat the set's floor.
int16_t NearWordCallback(const char* keyWord, const char* curWord, void* context) {
    const auto* nearWord = static_cast<const NearWordContext*>(context);
    int16_t score;
    if (nearWord->typographic != nullptr) {
        score = TypographicRunCompareAbove(nearWord->typographic, curWord, SetFloor(nearWord->set));
    } else if (nearWord->phonetic != nullptr) {
        score = PhoneticCompare(*nearWord->phonetic, curWord);
    } else {
        score = nearWord->comparator(keyWord, curWord);
    }
    if (score > 0) SuggestionSetAdd(nearWord->set, curWord, score);
    return 1;
}

}  // namespace

int16_t ClexCheckCallback(const char* keyWord, const char* checkWord, void* /*context*/) {
    assert(keyWord != nullptr && checkWord != nullptr);
    return PortStrICmp(keyWord, checkWord) == 0 ? 0 : 1;
}

int16_t ClexMatchCallback(const char* pattern, const char* curWord, void* context) {
    const ClexContext* match = static_cast<const ClexContext*>(context);
    // The first three characters were settled by the segment's key.
    const char* patternTail = ClexTail(pattern);
    const char* wordTail = ClexTail(curWord);
    int16_t score = match->comparator(patternTail, wordTail);
    if (score > 0) SuggestionSetAdd(match->set, curWord, score);
    if (match->flag == 0) return 1;

    const unsigned char* p = reinterpret_cast<const unsigned char*>(patternTail);
    const unsigned char* w = reinterpret_cast<const unsigned char*>(wordTail);
    while (*p == *w) {
        if (*p == '\0') return 1;
        ++p;
        ++w;
    }
    if (*p == '?') return 1;
    // The words of a segment ascend: once one is greater at a fixed position
    // of the pattern, every later one is greater at or before it.
    return *w > *p ? 0 : 1;
}

int16_t ClexSuggestCallback(const char* keyWord, const char* curWord, void* context) {
    const ClexContext* suggest = static_cast<const ClexContext*>(context);
    int16_t score = suggest->comparator(keyWord, curWord);
    if (score > 0) SuggestionSetAdd(suggest->set, curWord, score);
    return 1;
}

bool ClexAcceptSegment(const char* fileName, int32_t index, const ClexSegmentView& view) {
    bool fit = true;
    return ClexAcceptSegmentAndRestarts(fileName, index, view, {nullptr, 0, 0}, &fit);
}

bool ClexAcceptSegmentAndRestarts(const char* fileName, int32_t index, const ClexSegmentView& view,
                                  const ClexRestarts& restarts, bool* restartsFit) {
    int32_t entry = 0;
    int16_t fault = ClexCheckSegmentAndRestarts(view.data, view.size, view.key, view.charWidth,
                                                &view.suffixes, restarts.points, restarts.count,
                                                restarts.base, &entry, restartsFit);
    if (fault == CLEX_SEGMENT_SOUND) return true;
    char key[4];
    ClexKeyText(view.key, key);
    LogWrite("%s: damaged segment %ld ('%s'): %s (entry %ld)", fileName, static_cast<long>(index),
             key, ClexSegmentFaultText(fault), static_cast<long>(entry));
    return false;
}

int32_t ClexFindSegment(const ClexSegmentSource* source, const uint8_t key[3]) {
    if (source->keyMap != nullptr) return ClexKeyMapFind(source->keyMap, key);
    return KodaBinarySearch(source->count, [&](int32_t i) {
        return ClexCompareKeys(key, source->keyAt(source->owner, i));
    });
}

int16_t ClexLookupWord(const ClexSegmentSource* source, const char* word, int16_t caseSensitive) {
    uint8_t key[3];
    ClexMakeKey(word, key);
    if (caseSensitive != 0) {
        int32_t index = ClexFindSegment(source, key);
        if (index < 0) return LEX_NOT_FOUND;
        return SearchSegment(source, index, word, 1) == 1 ? KODA_ACTION_IGNORE : LEX_NOT_FOUND;
    }
    // The segment of a word stored with other capitals has another key: try
    // every case pattern of the key's three bytes.
    // A byte with one case gives the same variant with its bit set or not:
    // only the mask without it is tried.
    int caseless = 0;
    for (int i = 0; i < CLEX_KEY_LENGTH; ++i) {
        if (CharToUpper(key[i]) == CharToLower(key[i])) caseless |= 1 << i;
    }
    for (int mask = 0; mask < kCaseVariants; ++mask) {
        if ((mask & caseless) != 0) continue;
        uint8_t variant[3];
        CaseVariant(key, mask, variant);
        int32_t index = ClexFindSegment(source, variant);
        if (index >= 0 && SearchSegment(source, index, word, 0) == 1) {
            return KODA_ACTION_IGNORE;
        }
    }
    return LEX_NOT_FOUND;
}

int16_t ClexFindMatches(const ClexSegmentSource* source, const char* pattern, int16_t caseSensitive,
                        SuggestionSet* matches, bool stopWhenFull) {
    uint8_t head[3];
    ClexMakeKey(pattern, head);
    WordComparator comparator = caseSensitive != 0 ? WildcardComparator : WildcardComparatorNoCase;
    ClexContext context = {matches, caseSensitive, comparator};

    if (caseSensitive != 0 && !HeadHasWildcard(head)) {
        // The pattern's first three characters name its only segment.
        int32_t index = ClexFindSegment(source, head);
        if (index < 0) return KODA_OK;
        const uint8_t* key = source->keyAt(source->owner, index);
        if (ClexIsShortWordKey(key)) {
            OfferShortWordMatch(key, pattern, comparator, matches);
            return KODA_OK;
        }
        return MatchInSegment(source, index, pattern, &context);
    }

    KeyScan* scan = IndexOf(source);
    int position = SoleHeadWildcard(head);
    if (CanWalkAroundWildcard(source, scan, pattern, position, matches, stopWhenFull)) {
        return MatchAroundWildcard(source, scan, pattern, head, position, &context, stopWhenFull);
    }

    int32_t from = 0;
    int32_t to = source->count;
    if (NarrowToFixedHead(source, pattern, head, &from, &to) && from > 0 && stopWhenFull &&
        SetIsFull(matches)) {
        return KODA_OK;  // the full walk stops after its first key, which does not fit
    }
    for (int32_t index = from; index < to; ++index) {
        const uint8_t* key = source->keyAt(source->owner, index);
        if (ClexIsShortWordKey(key)) {
            OfferShortWordMatch(key, pattern, comparator, matches);
            continue;
        }
        if (KeyFitsHead(key, head)) {
            int16_t result = MatchInSegment(source, index, pattern, &context);
            if (result < 0) return result;
        } else if (caseSensitive != 0 && KeyBeyondHead(key, head)) {
            return KODA_OK;
        }
        if (stopWhenFull && SetIsFull(matches)) return KODA_OK;
    }
    return KODA_OK;
}

int16_t ClexSuggest(const ClexSegmentSource* source, const char* word, int32_t depth,
                    WordComparator cb, SuggestionSet* suggestions) {
    NearWordContext context = {suggestions, cb, nullptr, nullptr};
    PreparedWord prepared;
    Prepare(word, &context, &prepared);
    uint8_t headKey[3];
    ClexMakeKey(word, headKey);
    char head[4];  // the word's first three characters, fewer for a shorter word
    ClexKeyText(headKey, head);
    // depth 0 asks for keys that score 100 against the word's first three
    // characters; every step of depth admits keys one point further off.
    const int64_t threshold = 100 - static_cast<int64_t>(depth);
    // The keys' scores against this head, when the lexicon keeps them.
    KeyScan* scan = IndexOf(source);
    // Keys below the threshold need no exact score (every score lies
    // between these bounds of the threshold).
    auto least = static_cast<int16_t>(threshold < -32767  ? -32767
                                      : threshold > 32767 ? 32767
                                                          : threshold);
    const int16_t* scores = scan != nullptr ? KeyScanHeadScores(scan, cb, head, least) : nullptr;

    for (int32_t index = 0; index < source->count; ++index) {
        const uint8_t* key = source->keyAt(source->owner, index);
        char keyText[4];
        if (ClexIsShortWordKey(key)) {
            ClexKeyText(key, keyText);
            if (keyText[0] != '\0') NearWordCallback(word, keyText, &context);
            continue;
        }
        int16_t score;
        if (scores != nullptr) {
            score = scores[index];
        } else {
            ClexKeyText(key, keyText);
            score = cb(head, keyText);
        }
        if (score >= threshold) {
            int16_t result = ScanSegment(source, index, word, NearWordCallback, &context);
            if (result < 0) return result;
        }
    }
    return KODA_OK;
}

int16_t ClexOutOfMemory(const char* fileName) {
    LogWrite("%s: out of memory", fileName);
    return KODA_ERR_NO_MEMORY;
}

int16_t ClexCopyFileName(const char* fileName, char* buffer, int32_t size) {
    if (size < 1) return KODA_ERR_BUFFER_TOO_SMALL;
    PortStrCopy(buffer, size, fileName);
    buffer[size - 1] = '\0';
    return KODA_OK;
}
