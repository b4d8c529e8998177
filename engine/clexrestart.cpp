// Lookups from a segment's restart points (see engine/clexrestart.h).
#include "engine/clexrestart.h"

#include <assert.h>
#include <string.h>

#include "engine/chartab.h"
#include "engine/koda.h"

namespace {

// A case-insensitive lookup fixes this many tail characters, one case
// variant at a time, and walks the range of each: past them the range is
// short.
constexpr int kFixedTailCharacters = 2;

// A place to start a walk: the byte of an entry and the tail characters it
// keeps of the word before it.
struct RunStart {
    uint32_t at;
    char seed[CLEX_RESTART_MOST_KEPT];
    int seedLength;
};

// The restart's entry and its seed, which are its head's first characters.
RunStart StartAt(const ClexSegmentView& view, const ClexRestartPoint& point, uint32_t base) {
    RunStart start = {point.offset - base, {}, 0};
    uint32_t kept = start.at < view.size ? view.data[start.at] : 0;
    start.seedLength = kept <= CLEX_RESTART_MOST_KEPT ? static_cast<int>(kept) : 0;
    for (int i = 0; i < start.seedLength; ++i) {
        start.seed[i] = static_cast<char>((point.head >> (8 * (3 - i))) & 0xFF);
    }
    return start;
}

// Compares the word of a restart's entry with `word` (whose first three
// bytes are the key's), as strcmp would, decoding only as far as the first
// difference. A damaged entry counts as above every word.
int CompareEntry(const ClexSegmentView& view, const RunStart& start, const char* word) {
    const auto* tail = reinterpret_cast<const unsigned char*>(word + CLEX_KEY_LENGTH);
    for (int i = 0; i < start.seedLength; ++i, ++tail) {
        auto kept = static_cast<unsigned char>(start.seed[i]);
        if (kept != *tail) return static_cast<int>(kept) - *tail;
    }
    const uint8_t* data = view.data;
    uint32_t size = view.size;
    if (view.charWidth != 1 || start.at >= size) return 1;
    for (uint32_t pos = start.at + 1; pos < size; ++pos) {
        uint32_t unit = data[pos];
        if (unit >= CLEX_CODE_FIRST_LITERAL) {
            if (unit != *tail) return static_cast<int>(unit) - *tail;
            ++tail;
            continue;
        }
        const char* suffix = "";
        if (unit == CLEX_CODE_EXTENDED_SUFFIX) {
            if (pos + 1 >= size || data[pos + 1] >= view.suffixes.numExt) return 1;
            suffix = view.suffixes.ext[data[pos + 1]];
        } else if (unit != CLEX_CODE_END_OF_WORD) {
            uint32_t number = unit - CLEX_CODE_FIRST_SIMPLE_SUFFIX;
            if (number >= static_cast<uint32_t>(view.suffixes.numSimple)) return 1;
            suffix = view.suffixes.simple[number];
        }
        return strcmp(suffix, reinterpret_cast<const char*>(tail));
    }
    return 1;
}

// The first of points[from .. to) whose head is above `head` (`orEqual`: not
// below it), the heads ascending.
int32_t FirstHeadFrom(const ClexRestartPoint* points, int32_t from, int32_t to, uint32_t head,
                      bool orEqual) {
    while (from < to) {
        int32_t middle = from + (to - from) / 2;
        uint32_t at = points[middle].head;
        if (orEqual ? at >= head : at > head) {
            to = middle;
        } else {
            from = middle + 1;
        }
    }
    return from;
}

// Where the walk for a word starts: the last restart whose word is not
// above `low`, or the segment's first entry. The heads decide unless they
// tie, so the search reads the points alone and decodes the entry of a
// restart only where its head ties with the word's, and that of the one it
// finds.
RunStart StartFor(const ClexSegmentView& view, const ClexRestarts& restarts, const char* low) {
    uint32_t head = ClexTailHead(low);
    const ClexRestartPoint* points = restarts.points;
    int32_t tiedFrom = FirstHeadFrom(points, 0, restarts.count, head, true);
    int32_t tiedTo = FirstHeadFrom(points, tiedFrom, restarts.count, head, false);
    // The tied restarts' words ascend: the first one above `low` ends them.
    while (tiedFrom < tiedTo) {
        int32_t middle = tiedFrom + (tiedTo - tiedFrom) / 2;
        if (CompareEntry(view, StartAt(view, points[middle], restarts.base), low) <= 0) {
            tiedFrom = middle + 1;
        } else {
            tiedTo = middle;
        }
    }
    if (tiedFrom == 0) return {0, {}, 0};
    return StartAt(view, points[tiedFrom - 1], restarts.base);
}

// Walks the segment from `start` on, as ClexScanSegment walks it from its
// first entry.
int16_t ScanFrom(const ClexSegmentView& view, const RunStart& start, const char* word,
                 ClexScanCallback callback, void* context) {
    return ClexScanRun(view.data + start.at, view.size - start.at, view.key, view.charWidth,
                       &view.suffixes, start.seed, start.seedLength, word, callback, context);
}

bool SameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (CharToLower(static_cast<unsigned char>(*a)) !=
            CharToLower(static_cast<unsigned char>(*b))) {
            return false;
        }
        if (*a == '\0') return true;
    }
}

// The walk over the words between two bounds, for a case-insensitive match.
struct RangeWalk {
    const char* low;
    const char* high;
};

int16_t MatchInRange(const char* word, const char* current, void* context) {
    const auto* range = static_cast<const RangeWalk*>(context);
    if (strcmp(current, range->low) < 0) return 1;
    if (strcmp(current, range->high) > 0) return -1;
    return SameIgnoringCase(current, word) ? 0 : 1;
}

// Walks from the restart for `low` over the words up to `high`: whether one
// of them equals `word` ignoring case.
bool WalkRange(const ClexSegmentView& view, const ClexRestarts& restarts, const char* low,
               const char* high, const char* word) {
    RangeWalk range = {low, high};
    return ScanFrom(view, StartFor(view, restarts, low), word, MatchInRange, &range) == 1;
}

// The bytes that fold to the same small letter, as the case-insensitive
// compare sees them: for each folded value its least and greatest byte.
struct FoldClasses {
    unsigned char least[256];
    unsigned char greatest[256];

    FoldClasses() {
        memset(least, 0xFF, sizeof least);
        memset(greatest, 0, sizeof greatest);
        for (int c = 1; c < 256; ++c) {
            unsigned char folded = CharToLower(static_cast<unsigned char>(c));
            if (c < least[folded]) least[folded] = static_cast<unsigned char>(c);
            if (c > greatest[folded]) greatest[folded] = static_cast<unsigned char>(c);
        }
    }
};

// Every word equal to `word` ignoring case, with the bytes before `fixed`
// as `prefix` holds them, lies between `prefix` followed by the least bytes
// of the remaining characters' classes and `prefix` followed by their
// greatest: same length, each byte within its class.
bool HoldsIgnoringCase(const ClexSegmentView& view, const ClexRestarts& restarts,
                       const FoldClasses& classes, const char* word, size_t length, char* prefix,
                       size_t fixed, size_t depth) {
    if (depth == fixed) {
        char low[KODA_WORD_BUFFER];
        char high[KODA_WORD_BUFFER];
        memcpy(low, prefix, fixed);
        memcpy(high, prefix, fixed);
        for (size_t i = fixed; i < length; ++i) {
            unsigned char folded = CharToLower(static_cast<unsigned char>(word[i]));
            low[i] = static_cast<char>(classes.least[folded]);
            high[i] = static_cast<char>(classes.greatest[folded]);
        }
        low[length] = '\0';
        high[length] = '\0';
        return WalkRange(view, restarts, low, high, word);
    }
    // The small letter first: a word in capitals is most often kept in
    // small letters, and any one of the ranges that holds it answers.
    unsigned char folded = CharToLower(static_cast<unsigned char>(word[depth]));
    prefix[depth] = static_cast<char>(folded);
    if (HoldsIgnoringCase(view, restarts, classes, word, length, prefix, fixed, depth + 1))
        return true;
    for (int c = classes.least[folded]; c <= classes.greatest[folded]; ++c) {
        if (c == folded || CharToLower(static_cast<unsigned char>(c)) != folded) continue;
        prefix[depth] = static_cast<char>(c);
        if (HoldsIgnoringCase(view, restarts, classes, word, length, prefix, fixed, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

ClexRestarts ClexRestartsWithin(const ClexRestartPoint* all, int32_t count, uint32_t start,
                                uint32_t size) {
    if (count <= 0) return {all, 0, start};
    const ClexRestartPoint* first = all;
    const ClexRestartPoint* last = all + count;
    // The restarts lie inside the segment, past its first entry.
    while (first < last) {
        const ClexRestartPoint* middle = first + (last - first) / 2;
        if (middle->offset <= start) {
            first = middle + 1;
        } else {
            last = middle;
        }
    }
    const ClexRestartPoint* end = first;
    const ClexRestartPoint* bound = all + count;
    uint64_t limit = static_cast<uint64_t>(start) + size;
    while (end < bound) {
        const ClexRestartPoint* middle = end + (bound - end) / 2;
        if (middle->offset < limit) {
            end = middle + 1;
        } else {
            bound = middle;
        }
    }
    return {first, static_cast<int32_t>(end - first), start};
}

bool ClexRestartHolds(const ClexSegmentView& view, const ClexRestarts& restarts, const char* word,
                      int16_t caseSensitive) {
    assert(view.data != nullptr && word != nullptr);
    size_t length = strnlen(word, KODA_WORD_BUFFER);
    if (length > KODA_MAX_WORD) return false;  // no decoded word is this long
    if (caseSensitive != 0) {
        // The exact walk stops at the first word above this one.
        return ScanFrom(view, StartFor(view, restarts, word), word, nullptr, nullptr) == 1;
    }

    // Remembered by each thread for the character set in use, which the
    // case rule follows.
    thread_local FoldClasses classes;
    thread_local const uint8_t* classesFor = nullptr;
    if (classesFor != g_charClass) {
        classes = FoldClasses();
        classesFor = g_charClass;
    }
    char prefix[KODA_WORD_BUFFER];
    for (size_t i = 0; i < CLEX_KEY_LENGTH; ++i) {
        prefix[i] = static_cast<char>(view.key[i]);
        if (CharToLower(view.key[i]) != CharToLower(static_cast<unsigned char>(word[i])))
            return false;
    }
    size_t fixed = CLEX_KEY_LENGTH + kFixedTailCharacters;
    if (fixed > length) fixed = length;
    return HoldsIgnoringCase(view, restarts, classes, word, length, prefix, fixed, CLEX_KEY_LENGTH);
}
