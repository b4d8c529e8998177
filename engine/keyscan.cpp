// The per-lexicon index of the find-matches and suggest walks: keys grouped
// around a wildcard position, cached key scores per word head, and segment
// summaries (word tail lengths, a filter of the tails and one of the tails
// with a character left out).
#include "engine/keyscan.h"

#include <assert.h>
#include <string.h>

#include <algorithm>
#include <array>

#include "engine/chartab.h"
#include "engine/koda.h"
#include "support/alloc.h"

namespace {

// Recent heads whose key scores are kept; a word's near-word search asks
// for one head per comparator.
constexpr int kHeadSlots = 4;
// Tail lengths from this one on share the summary's last bit.
constexpr int32_t kLongTail = 63;
// Filter bits per byte of segment data, at least: an entry takes at least
// two bytes, so every tail gets eight bits or more.
constexpr uint32_t kFilterBitsPerByte = 4;
// The same for the gap filter: a tail character takes about half a byte of
// front-coded data, so each of its entries gets about eight bits.
constexpr uint32_t kGapBitsPerByte = 16;
// Entries between restarts that differ only in the third tail character.
constexpr int32_t kRestartSpacing = 8;
// Restarts that a segment's first walk records on the stack.
constexpr int32_t kRestartsOnStack = 512;

// An entry at which the tail's first three characters change: a walk may
// start there, seeded with the `kept` (0 to 2) characters it keeps, which
// are its own first ones.
struct Restart {
    uint32_t offset;
    uint32_t prefix;  // the first three tail characters, 0 past the tail's end
    uint8_t kept;
};

// A filter of hashes that keeps the three bits of each in one 64-bit word:
// the word from the high half of the hash, the bits from the low one.
struct HashFilter {
    uint64_t* words;
    uint32_t mask;  // the count of words, a power of two, less 1
};

struct SegmentSummary {
    const uint8_t* data;  // the segment data it was made from
    uint32_t size;
    uint64_t tailLengths;  // bit n: a tail of n characters (the last bit: kLongTail or more)
    HashFilter filter;     // every tail (TailHash); in the same block, after the record
    // Changes of the tails' three-character prefix, ascending, up to the
    // first change that goes down (words out of order): every change of the
    // first two characters, and of the third once kRestartSpacing entries
    // have passed since the last restart.
    Restart* restarts;  // owned; null when there are none
    int32_t restartCount;
    bool ordered;       // no change goes down: every restart was recorded
    bool wildcardHead;  // some tail holds '?' among its first two characters
    // Every tail with one of its characters left out, an entry per
    // character (GapHashes); in the same block, after the tail filter.
    HashFilter gapFilter;
};

struct HeadScores {
    WordComparator comparator;  // null: a free slot
    char head[4];
    int16_t least;  // the scores are exact from this one up
    // The character tables the scores were taken under.
    const uint8_t* classes;
    const uint8_t* bases;
    uint32_t lastUse;
    int16_t* scores;  // one per key
};

}  // namespace

struct KeyScan {
    int32_t count;
    uint8_t* keys;  // three bytes a key, in index order
    bool keysHoldWildcard;
    // Per wildcard position: the keys of three bytes, ordered by the pair of
    // their other two bytes and then by index.
    int32_t aroundCount;
    uint16_t* aroundPair[3];
    uint16_t* aroundIndex[3];
    SegmentSummary** summaries;  // one per key; null until made
    HeadScores heads[kHeadSlots];
    int16_t* scores;  // the block that the slots' scores lie in
    uint32_t clock;
};

namespace {

template <typename T>
T* Allocate(size_t count) {
    return static_cast<T*>(KodaMalloc(count * sizeof(T)));
}

const uint8_t* KeyOf(const KeyScan* scan, int32_t index) {
    return scan->keys + 3 * static_cast<size_t>(index);
}

// The two bytes of a key other than the one at `position`.
uint16_t PairAround(const uint8_t key[3], int position) {
    uint8_t first = key[position == 0 ? 1 : 0];
    uint8_t second = key[position == 2 ? 1 : 2];
    return static_cast<uint16_t>((first << 8) | second);
}

bool BuildAround(KeyScan* scan) {
    int32_t full = 0;
    for (int32_t i = 0; i < scan->count; ++i) full += ClexIsShortWordKey(KeyOf(scan, i)) ? 0 : 1;
    scan->aroundCount = full;
    auto* sorted = Allocate<uint32_t>(static_cast<size_t>(full) + 1);
    if (sorted == nullptr) return false;
    bool built = true;
    for (int position = 0; position < 3 && built; ++position) {
        int32_t n = 0;
        for (int32_t i = 0; i < scan->count; ++i) {
            const uint8_t* key = KeyOf(scan, i);
            if (ClexIsShortWordKey(key)) continue;
            sorted[n++] =
                (static_cast<uint32_t>(PairAround(key, position)) << 16) | static_cast<uint32_t>(i);
        }
        std::sort(sorted, sorted + n);
        scan->aroundPair[position] = Allocate<uint16_t>(static_cast<size_t>(n) + 1);
        scan->aroundIndex[position] = Allocate<uint16_t>(static_cast<size_t>(n) + 1);
        built = scan->aroundPair[position] != nullptr && scan->aroundIndex[position] != nullptr;
        for (int32_t j = 0; j < n && built; ++j) {
            scan->aroundPair[position][j] = static_cast<uint16_t>(sorted[j] >> 16);
            scan->aroundIndex[position][j] = static_cast<uint16_t>(sorted[j] & 0xFFFFu);
        }
    }
    KodaFree(sorted);
    return built;
}

KeyScan* Build(void* owner, int32_t keys, const uint8_t* (*keyAt)(void* owner, int32_t index)) {
    // Indices are kept in 16 bits, as the file format counts its segments.
    if (keys < 0 || keys > static_cast<int32_t>(CLEX_MAX_SEGMENTS)) return nullptr;
    auto* scan = Allocate<KeyScan>(1);
    if (scan == nullptr) return nullptr;
    memset(scan, 0, sizeof *scan);
    scan->count = keys;
    size_t count = static_cast<size_t>(keys);
    scan->keys = Allocate<uint8_t>(3 * count + 1);
    scan->summaries = Allocate<SegmentSummary*>(count + 1);
    if (scan->summaries != nullptr) {
        memset(scan->summaries, 0, (count + 1) * sizeof(SegmentSummary*));
    }
    if (scan->keys == nullptr || scan->summaries == nullptr) {
        KeyScanFree(&scan);
        return nullptr;
    }
    for (int32_t i = 0; i < keys; ++i) {
        const uint8_t* key = keyAt(owner, i);
        memcpy(scan->keys + 3 * static_cast<size_t>(i), key, 3);
        scan->keysHoldWildcard |= key[0] == '?' || key[1] == '?' || key[2] == '?';
    }
    // The head slots' scores are taken at once, so that the index holds no
    // more memory after its first walks than before them, but for the
    // summaries of the segments that the walks decode.
    auto* scores = Allocate<int16_t>(kHeadSlots * (count + 1));
    if (scores == nullptr || !BuildAround(scan)) {
        KodaFree(scores);
        KeyScanFree(&scan);
        return nullptr;
    }
    scan->scores = scores;
    for (int i = 0; i < kHeadSlots; ++i) scan->heads[i].scores = scores + i * (count + 1);
    return scan;
}

// Spreads every bit of a hash over all of them.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

uint64_t TailHash(const char* tail) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(tail); *p != 0; ++p) {
        h = (h ^ *p) * 1099511628211ull;
    }
    return Mix(h);
}

uint64_t FilterBits(uint64_t hash) {
    return (uint64_t{1} << (hash & 63)) | (uint64_t{1} << ((hash >> 6) & 63)) |
           (uint64_t{1} << ((hash >> 12) & 63));
}

uint64_t& FilterWord(const HashFilter& filter, uint64_t hash) {
    return filter.words[static_cast<uint32_t>(hash >> 32) & filter.mask];
}

void FilterAdd(const HashFilter& filter, uint64_t hash) {
    FilterWord(filter, hash) |= FilterBits(hash);
}

bool FilterMayHold(const HashFilter& filter, uint64_t hash) {
    uint64_t bits = FilterBits(hash);
    return (FilterWord(filter, hash) & bits) == bits;
}

// The words of a filter of at least `bitsPerByte` bits per byte of data.
uint32_t FilterWords(uint32_t size, uint32_t bitsPerByte) {
    uint64_t wanted = (static_cast<uint64_t>(size) * bitsPerByte + 63) / 64;
    uint64_t words = 1;
    while (words < wanted) words *= 2;
    return words <= UINT32_MAX / 64 ? static_cast<uint32_t>(words) : 0;
}

uint64_t TailLengthBit(const char* tail) {
    int32_t n = static_cast<int32_t>(strnlen(tail, kLongTail));
    return uint64_t{1} << n;
}

// The first three tail characters, 0 past the end of the tail.
uint32_t TailPrefix(const char* tail) {
    uint32_t prefix = 0;
    int i = 0;
    for (; i < 3 && tail[i] != '\0'; ++i) {
        prefix = (prefix << 8) | static_cast<unsigned char>(tail[i]);
    }
    return prefix << (8 * (3 - i));
}

// A tail's length as the wildcard comparators see it: at most 80 characters.
int32_t ComparedLength(const char* tail) {
    return static_cast<int32_t>(strnlen(tail, KODA_MAX_WORD));
}

// A tail with the character at `gap` left out hashes as the sum, over the
// other characters in order, of (character + 1) times a power of an odd
// multiplier, the powers counting up from 0 over the characters kept; the
// gap's position and the length are mixed in after. A pattern tail whose
// only wildcard stands at `gap` hashes as every tail that matches it does.
constexpr uint64_t kGapMultiplier = 0x100000001b3ull;

constexpr std::array<uint64_t, KODA_MAX_WORD + 1> kGapPowers = [] {
    std::array<uint64_t, KODA_MAX_WORD + 1> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * kGapMultiplier;
    return powers;
}();

uint64_t GapMix(uint64_t sum, int32_t length, int32_t gap) {
    return Mix(sum ^ (static_cast<uint64_t>(gap) << 48) ^ (static_cast<uint64_t>(length) << 56));
}

uint64_t CharacterTerm(const char* tail, int32_t i) {
    return static_cast<uint64_t>(static_cast<unsigned char>(tail[i])) + 1;
}

// `length` is at most KODA_MAX_WORD.
uint64_t GapHash(const char* tail, int32_t length, int32_t gap) {
    uint64_t sum = 0;
    int32_t power = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (i != gap) sum += CharacterTerm(tail, i) * kGapPowers[static_cast<size_t>(power++)];
    }
    return GapMix(sum, length, gap);
}

// GapHash of a tail for every gap at once: hashes[gap] for gap in
// [0, length), from the sums before and after each gap.
void GapHashes(const char* tail, int32_t length, uint64_t* hashes) {
    // after[gap]: the characters past the gap, each at the power one below
    // its position.
    uint64_t after[KODA_MAX_WORD + 1];
    after[length > 0 ? length - 1 : 0] = 0;
    for (int32_t gap = length - 2; gap >= 0; --gap) {
        after[gap] =
            after[gap + 1] + CharacterTerm(tail, gap + 1) * kGapPowers[static_cast<size_t>(gap)];
    }
    uint64_t before = 0;
    for (int32_t gap = 0; gap < length; ++gap) {
        hashes[gap] = GapMix(before + after[gap], length, gap);
        before += CharacterTerm(tail, gap) * kGapPowers[static_cast<size_t>(gap)];
    }
}

void NoteTail(SegmentSummary* summary, const char* tail) {
    summary->tailLengths |= TailLengthBit(tail);
    FilterAdd(summary->filter, TailHash(tail));
    int32_t length = ComparedLength(tail);
    uint64_t hashes[KODA_MAX_WORD];
    GapHashes(tail, length, hashes);
    for (int32_t gap = 0; gap < length; ++gap) FilterAdd(summary->gapFilter, hashes[gap]);
}

// Walks the segment as the match walk does; notes every tail and the order
// in `summary` when it is given, records the first `room` restarts in
// `restarts` and counts them all.
int32_t WalkSegment(const ClexSegmentView& view, SegmentSummary* summary, Restart* restarts,
                    int32_t room) {
    ClexSegmentWalk walk;
    ClexWalkStart(&walk, view.data, view.size, view.key, view.charWidth, &view.suffixes, 0, "", 0);
    int32_t found = 0;
    bool ordered = true;
    bool first = true;
    uint32_t previous = 0;
    int32_t sinceRestart = 0;
    bool wildcardHead = false;
    while (ClexWalkNext(&walk)) {
        const char* tail = ClexTail(walk.word);
        if (summary != nullptr) NoteTail(summary, tail);
        wildcardHead |= tail[0] == '?' || (tail[0] != '\0' && tail[1] == '?');
        if (!ordered) continue;
        uint32_t prefix = TailPrefix(tail);
        if (!first && prefix < previous) {
            ordered = false;
            continue;
        }
        ++sinceRestart;
        bool changed = first || prefix != previous;
        bool headChanged = first || (prefix >> 8) != (previous >> 8);
        if (changed && (headChanged || sinceRestart > kRestartSpacing)) {
            // A change of the three-character prefix keeps at most two.
            if (found < room) {
                restarts[found] = {walk.entryStart, prefix, static_cast<uint8_t>(walk.kept)};
            }
            ++found;
            sinceRestart = 1;
        }
        first = false;
        previous = prefix;
    }
    if (summary != nullptr) {
        summary->ordered = ordered;
        summary->wildcardHead = wildcardHead;
    }
    return found;
}

void FreeSummary(SegmentSummary* summary) {
    if (summary == nullptr) return;
    KodaFree(summary->restarts);
    KodaFree(summary);
}

// Decodes the segment once, and again for a segment with more restarts
// than the walk has room for on the stack. A summary without room for its
// restarts still tells the lengths and the filters.
SegmentSummary* Summarize(const ClexSegmentView& view) {
    uint32_t words = FilterWords(view.size, kFilterBitsPerByte);
    uint32_t gapWords = FilterWords(view.size, kGapBitsPerByte);
    if (words == 0 || gapWords == 0) return nullptr;
    size_t bytes = sizeof(SegmentSummary) +
                   (static_cast<size_t>(words) + static_cast<size_t>(gapWords)) * sizeof(uint64_t);
    auto* summary = static_cast<SegmentSummary*>(KodaMalloc(bytes));
    if (summary == nullptr) return nullptr;
    memset(summary, 0, bytes);
    summary->data = view.data;
    summary->size = view.size;
    summary->filter = {reinterpret_cast<uint64_t*>(summary + 1), words - 1};
    summary->gapFilter = {summary->filter.words + words, gapWords - 1};
    Restart nearby[kRestartsOnStack];
    int32_t found = WalkSegment(view, summary, nearby, kRestartsOnStack);
    if (found == 0) return summary;
    summary->restarts =
        static_cast<Restart*>(KodaMalloc(static_cast<size_t>(found) * sizeof(Restart)));
    if (summary->restarts == nullptr) return summary;
    if (found <= kRestartsOnStack) {
        memcpy(summary->restarts, nearby, static_cast<size_t>(found) * sizeof(Restart));
    } else {
        WalkSegment(view, nullptr, summary->restarts, found);
    }
    summary->restartCount = found;
    return summary;
}

// The position of a pattern tail's only wildcard; -1 when it has none, -2
// when it has more than one.
int32_t SoleTailWildcard(const char* patternTail) {
    int32_t found = -1;
    for (int32_t i = 0; patternTail[i] != '\0'; ++i) {
        if (patternTail[i] != '?') continue;
        if (found >= 0) return -2;
        found = i;
    }
    return found;
}

// Whether some tail of the segment may match the pattern tail, the
// comparator taking every byte but a wildcard as it is: with no wildcard,
// one equal to it; with one, one equal to it but there; with more, any.
bool FiltersMayHold(const SegmentSummary* summary, const char* patternTail) {
    int32_t wildcard = SoleTailWildcard(patternTail);
    if (wildcard == -1) return FilterMayHold(summary->filter, TailHash(patternTail));
    if (wildcard >= 0) {
        return FilterMayHold(summary->gapFilter,
                             GapHash(patternTail, ComparedLength(patternTail), wildcard));
    }
    return true;
}

// The target prefix of a pattern tail: its fixed characters up to the
// first wildcard, 0 from there on.
uint32_t FixedPrefix(const char* patternTail) {
    uint32_t prefix = 0;
    int i = 0;
    for (; i < 3 && patternTail[i] != '\0' && patternTail[i] != '?'; ++i) {
        prefix = (prefix << 8) | static_cast<unsigned char>(patternTail[i]);
    }
    return prefix << (8 * (3 - i));
}

// The last restart whose prefix is not above `target`, or null when the
// first one is.
const Restart* LastRestartUpTo(const Restart* begin, const Restart* end, uint32_t target) {
    const Restart* after = std::upper_bound(
        begin, end, target, [](uint32_t value, const Restart& r) { return value < r.prefix; });
    return after == begin ? nullptr : after - 1;
}

void StartWalkAt(ClexSegmentWalk* walk, const ClexSegmentView& view, const Restart* restart) {
    char seed[2] = {0, 0};
    for (int i = 0; i < restart->kept && i < 2; ++i) {
        seed[i] = static_cast<char>((restart->prefix >> (8 * (2 - i))) & 0xFFu);
    }
    ClexWalkStart(walk, view.data, view.size, view.key, view.charWidth, &view.suffixes,
                  restart->offset, seed, restart->kept);
}

// Hands the callback the words from `restart` on while their prefix is not
// above `last` (every word, with last = UINT32_MAX); false once the callback
// stops the walk.
bool WalkFrom(const ClexSegmentView& view, const Restart* restart, uint32_t last,
              const char* pattern, ClexScanCallback callback, void* context) {
    ClexSegmentWalk walk;
    StartWalkAt(&walk, view, restart);
    while (ClexWalkNext(&walk)) {
        if (last != UINT32_MAX && TailPrefix(ClexTail(walk.word)) > last) return true;
        if (callback(pattern, walk.word, context) <= 0) return false;
    }
    return true;
}

// A case-sensitive match walk passes over every word whose tail's prefix is
// below the pattern tail's fixed characters without adding it or ending: it
// may start at the last restart whose prefix is not above them, since every
// entry before a restart has a lower prefix.
void MatchPastSmallerTails(const SegmentSummary* summary, const ClexSegmentView& view,
                           const char* pattern, ClexScanCallback callback, void* context) {
    const Restart* begin = summary->restarts;
    const Restart* end = begin + summary->restartCount;
    const Restart* start = LastRestartUpTo(begin, end, FixedPrefix(ClexTail(pattern)));
    WalkFrom(view, start != nullptr ? start : begin, UINT32_MAX, pattern, callback, context);
}

// For a tail whose first wildcard is its first or second character, with
// fixed characters up to the third ("?xy...", "x?y..."): a word can match
// only if its tail's prefix is the pattern's with some character at the
// wildcard. The walk over every word would add nothing elsewhere and end
// no earlier than past the group of the fixed characters before the
// wildcard (the callback ends a walk only at a fixed character, and no tail
// holds '?' among its first two), so it visits, for each character c at
// the wildcard, only the words of the prefix with c there. True when it
// could walk so.
bool MatchAroundTailWildcard(const SegmentSummary* summary, const ClexSegmentView& view,
                             const char* pattern, ClexScanCallback callback, void* context) {
    const char* tail = ClexTail(pattern);
    int wildcard = tail[0] == '?' ? 0 : (tail[0] != '\0' && tail[1] == '?' ? 1 : -1);
    if (wildcard < 0 || !summary->ordered || summary->wildcardHead) return false;
    for (int i = wildcard + 1; i < 3 && tail[i] != '\0'; ++i) {
        if (tail[i] == '?') return false;
    }
    // A group: the restarts that share the characters up to the wildcard.
    const int groupShift = 8 * (2 - wildcard);
    const uint32_t before = wildcard == 0 ? 0 : static_cast<unsigned char>(tail[0]);
    const uint32_t after = FixedPrefix(tail + wildcard + 1) >> (8 * (wildcard + 1));
    const Restart* end = summary->restarts + summary->restartCount;
    for (const Restart* group = summary->restarts; group < end;) {
        uint32_t shared = group->prefix >> groupShift;
        const Restart* groupEnd = group;
        while (groupEnd < end && (groupEnd->prefix >> groupShift) == shared) ++groupEnd;
        if (wildcard == 0 || (shared >> 8) == before) {
            uint32_t target = (shared << groupShift) | after;
            const Restart* start = LastRestartUpTo(group, groupEnd, target);
            if (start != nullptr) WalkFrom(view, start, target, pattern, callback, context);
        }
        group = groupEnd;
    }
    return true;
}

bool SameHead(const HeadScores& slot, WordComparator comparator, const char head[4],
              int16_t least) {
    return slot.comparator == comparator && memcmp(slot.head, head, 4) == 0 &&
           slot.least == least && slot.classes == g_charClass && slot.bases == g_baseLetter;
}

// The comparator's score of one key against the head, with the head
// prepared once for the engine's own comparators: the keys' order lets the
// typographic walk take over the steps of the key before, and that walk
// stops once the score cannot reach `least`.
class KeyScorer {
  public:
    KeyScorer(WordComparator comparator, const char* head, int16_t least)
        : comparator_(comparator), head_(head), least_(least) {
        if (comparator == TypographicComparator) {
            TypographicPrepare(head, &typographic_);
            TypographicRunStart(&run_, &typographic_);
        } else if (comparator == PhoneticComparator) {
            PhoneticPrepare(head, &phonetic_);
        }
    }
    int16_t Score(const char* keyText) {
        if (comparator_ == TypographicComparator) {
            return TypographicRunCompareAbove(&run_, keyText, static_cast<int16_t>(least_ - 1));
        }
        if (comparator_ == PhoneticComparator) return PhoneticCompare(phonetic_, keyText);
        return comparator_(head_, keyText);
    }

  private:
    WordComparator comparator_;
    const char* head_;
    int32_t least_;
    TypographicWord typographic_;
    TypographicRun run_;
    PhoneticWord phonetic_;
};

void ScoreKeys(const KeyScan* scan, HeadScores* slot) {
    KeyScorer scorer(slot->comparator, slot->head, slot->least);
    for (int32_t i = 0; i < scan->count; ++i) {
        const uint8_t* key = KeyOf(scan, i);
        if (ClexIsShortWordKey(key)) {
            slot->scores[i] = 0;
            continue;
        }
        char keyText[4];
        ClexKeyText(key, keyText);
        slot->scores[i] = scorer.Score(keyText);
    }
}

}  // namespace

KeyScan* KeyScanOf(KeyScan** slot, void* owner, int32_t count,
                   const uint8_t* (*keyAt)(void* owner, int32_t index)) {
    if (slot == nullptr) return nullptr;
    if (*slot == nullptr) *slot = Build(owner, count, keyAt);
    return *slot;
}

void KeyScanFree(KeyScan** slot) {
    assert(slot != nullptr);
    KeyScan* scan = *slot;
    if (scan == nullptr) return;
    if (scan->summaries != nullptr) {
        for (int32_t i = 0; i < scan->count; ++i) FreeSummary(scan->summaries[i]);
        KodaFree(scan->summaries);
    }
    for (int position = 0; position < 3; ++position) {
        KodaFree(scan->aroundPair[position]);
        KodaFree(scan->aroundIndex[position]);
    }
    KodaFree(scan->scores);
    KodaFree(scan->keys);
    KodaFree(scan);
    *slot = nullptr;
}

bool KeyScanKeysHoldWildcard(const KeyScan* scan) {
    return scan->keysHoldWildcard;
}

int32_t KeyScanKeysAround(const KeyScan* scan, int position, const uint8_t head[3],
                          const uint16_t** indices) {
    assert(position >= 0 && position < 3);
    uint16_t pair = PairAround(head, position);
    const uint16_t* pairs = scan->aroundPair[position];
    const uint16_t* end = pairs + scan->aroundCount;
    const uint16_t* first = std::lower_bound(pairs, end, pair);
    const uint16_t* last = std::upper_bound(first, end, pair);
    *indices = scan->aroundIndex[position] + (first - pairs);
    return static_cast<int32_t>(last - first);
}

const int16_t* KeyScanHeadScores(KeyScan* scan, WordComparator comparator, const char head[4],
                                 int16_t least) {
    ++scan->clock;
    HeadScores* oldest = &scan->heads[0];
    for (HeadScores& slot : scan->heads) {
        if (slot.comparator != nullptr && SameHead(slot, comparator, head, least)) {
            slot.lastUse = scan->clock;
            return slot.scores;
        }
        if (slot.lastUse < oldest->lastUse) oldest = &slot;
    }
    oldest->comparator = comparator;
    memcpy(oldest->head, head, 4);
    oldest->least = least;
    oldest->classes = g_charClass;
    oldest->bases = g_baseLetter;
    oldest->lastUse = scan->clock;
    ScoreKeys(scan, oldest);
    return oldest->scores;
}

bool KeyScanMatch(KeyScan* scan, int32_t index, const ClexSegmentView& view, const char* pattern,
                  bool caseSensitive, ClexScanCallback callback, void* context) {
    assert(index >= 0 && index < scan->count);
    if (view.data == nullptr) return true;  // nothing to decode: the walk finds nothing either
    SegmentSummary*& summary = scan->summaries[index];
    if (summary != nullptr && (summary->data != view.data || summary->size != view.size)) {
        FreeSummary(summary);
        summary = nullptr;
    }
    if (summary == nullptr) summary = Summarize(view);
    if (summary == nullptr) return false;
    // Both wildcard comparators ask for tails of the same length; the
    // case-sensitive one, for a tail without wildcards, for that very tail,
    // and for one with a single wildcard, for that tail but there.
    const char* patternTail = ClexTail(pattern);
    if ((summary->tailLengths & TailLengthBit(patternTail)) == 0) return true;
    if (!caseSensitive) return false;
    if (!FiltersMayHold(summary, patternTail)) return true;
    if (summary->restartCount == 0) return false;
    if (MatchAroundTailWildcard(summary, view, pattern, callback, context)) return true;
    MatchPastSmallerTails(summary, view, pattern, callback, context);
    return true;
}
