// The compressed lexicon format's shared pieces: byte order, keys, the
// front-coding step, suffix tables and the segment decoder.
#include "engine/clexformat.h"

#include <assert.h>
#include <string.h>

#include "engine/koda.h"
#include "support/alloc.h"

namespace {

bool HostIsBigEndian() {
    const uint16_t probe = 0x1234;
    unsigned char first;
    memcpy(&first, &probe, 1);
    return first == 0x12;
}

// A bounded read position in one segment's bytes.
struct SegmentCursor {
    const uint8_t* data;
    uint32_t size;
    uint32_t pos;
    uint16_t charWidth;

    bool AtEnd() const { return pos >= size; }

    bool ReadByte(uint32_t* value) {
        if (pos >= size) return false;
        *value = data[pos++];
        return true;
    }

    // One byte for one-byte characters, else two bytes, high byte first.
    bool ReadUnit(uint32_t* unit) {
        if (charWidth == 1) return ReadByte(unit);
        if (pos >= size || size - pos < 2) return false;
        *unit = (static_cast<uint32_t>(data[pos]) << 8) | data[pos + 1];
        pos += 2;
        return true;
    }
};

// Appends a suffix to the word being decoded; false when the word would
// grow past the word limit.
bool AppendSuffix(char* word, int* length, const char* suffix) {
    // One pass over the (short) suffix: copied while it fits, the word left
    // as it was when it does not.
    int at = *length;
    for (int i = 0; suffix[i] != '\0'; ++i, ++at) {
        if (at >= KODA_MAX_WORD) {
            word[*length] = '\0';
            return false;
        }
        word[at] = suffix[i];
    }
    word[at] = '\0';
    *length = at;
    return true;
}

// Ends a word with a suffix: CLEX_SEGMENT_SOUND, or the fault.
int16_t EndWithSuffix(char* word, int* length, const char* const* table, int32_t count,
                      uint32_t number) {
    if (number >= static_cast<uint32_t>(count)) return CLEX_FAULT_SUFFIX_CODE;
    return AppendSuffix(word, length, table[number]) ? CLEX_SEGMENT_SOUND : CLEX_FAULT_TOO_LONG;
}

// Decodes the entry at the cursor into `word`, whose first three bytes hold
// the key and whose tail holds the previous word's: CLEX_SEGMENT_SOUND, or
// the fault that makes the entry corrupt, which ends the walk of the
// segment.
int16_t DecodeEntry(SegmentCursor* cursor, const ClexSuffixes* suffixes, char* word, int* length) {
    uint32_t kept;
    if (!cursor->ReadByte(&kept)) return CLEX_FAULT_CUT_OFF;
    if (kept > static_cast<uint32_t>(*length - CLEX_KEY_LENGTH)) return CLEX_FAULT_PREFIX;
    *length = CLEX_KEY_LENGTH + static_cast<int>(kept);

    for (;;) {
        uint32_t unit;
        if (!cursor->ReadUnit(&unit)) return CLEX_FAULT_CUT_OFF;
        if (unit >= CLEX_CODE_FIRST_LITERAL) {
            if (*length >= KODA_MAX_WORD) return CLEX_FAULT_TOO_LONG;
            word[(*length)++] = static_cast<char>(unit & 0xFF);
            continue;
        }
        if (unit == CLEX_CODE_END_OF_WORD) {
            word[*length] = '\0';
            return CLEX_SEGMENT_SOUND;
        }
        if (unit == CLEX_CODE_EXTENDED_SUFFIX) {
            uint32_t number;
            if (!cursor->ReadUnit(&number)) return CLEX_FAULT_CUT_OFF;
            return EndWithSuffix(word, length, suffixes->ext, suffixes->numExt, number);
        }
        return EndWithSuffix(word, length, suffixes->simple, suffixes->numSimple,
                             unit - CLEX_CODE_FIRST_SIMPLE_SUFFIX);
    }
}

// Passes over the entry at the cursor without writing its characters,
// bringing `length` to its word's length: the faults are DecodeEntry's, met
// where it would meet them.
int16_t SkipEntry(SegmentCursor* cursor, const ClexSuffixes* suffixes, int* length) {
    uint32_t kept;
    if (!cursor->ReadByte(&kept)) return CLEX_FAULT_CUT_OFF;
    if (kept > static_cast<uint32_t>(*length - CLEX_KEY_LENGTH)) return CLEX_FAULT_PREFIX;
    *length = CLEX_KEY_LENGTH + static_cast<int>(kept);
    for (;;) {
        uint32_t unit;
        if (!cursor->ReadUnit(&unit)) return CLEX_FAULT_CUT_OFF;
        if (unit >= CLEX_CODE_FIRST_LITERAL) {
            if (*length >= KODA_MAX_WORD) return CLEX_FAULT_TOO_LONG;
            ++*length;
            continue;
        }
        if (unit == CLEX_CODE_END_OF_WORD) return CLEX_SEGMENT_SOUND;
        const char* const* table = suffixes->simple;
        int32_t count = suffixes->numSimple;
        uint32_t number = unit - CLEX_CODE_FIRST_SIMPLE_SUFFIX;
        if (unit == CLEX_CODE_EXTENDED_SUFFIX) {
            if (!cursor->ReadUnit(&number)) return CLEX_FAULT_CUT_OFF;
            table = suffixes->ext;
            count = suffixes->numExt;
        }
        if (number >= static_cast<uint32_t>(count)) return CLEX_FAULT_SUFFIX_CODE;
        size_t added = strlen(table[number]);
        if (*length + added > KODA_MAX_WORD) return CLEX_FAULT_TOO_LONG;
        *length += static_cast<int>(added);
        return CLEX_SEGMENT_SOUND;
    }
}

struct FaultText {
    int16_t fault;
    const char* text;
};

constexpr FaultText kFaultTexts[] = {
    {CLEX_SEGMENT_SOUND, "sound"},
    {CLEX_FAULT_NO_DATA, "no data"},
    {CLEX_FAULT_KEY, "a zero byte in its key"},
    {CLEX_FAULT_CUT_OFF, "an entry cut off by the end of the segment"},
    {CLEX_FAULT_PREFIX, "a prefix longer than the word before"},
    {CLEX_FAULT_SUFFIX_CODE, "a suffix code outside its table"},
    {CLEX_FAULT_TOO_LONG, "a word longer than 80 characters"},
    {CLEX_FAULT_ORDER, "words out of order"},
};

// How far an exact lookup has placed the word it is decoding against the
// word looked for.
enum class Placed { kUndecided, kBelow, kAbove };

// Places the tail `text` (from the characters after the first `from`, which
// equal the looked-for tail's) against the looked-for tail; `*differ`
// receives where they first differ when the text is below it.
Placed PlaceText(const unsigned char* text, const unsigned char* keyTail, uint32_t from,
                 uint32_t* differ) {
    uint32_t i = from;
    for (const unsigned char* c = text; *c != 0; ++c, ++i) {
        if (*c == keyTail[i]) continue;
        if (*c > keyTail[i]) return Placed::kAbove;
        *differ = i;
        return Placed::kBelow;
    }
    *differ = i;
    return keyTail[i] == 0 ? Placed::kUndecided : Placed::kBelow;
}

// The exact lookup over one segment's entries, as the general walk decodes
// them (the same faults end it), without writing a word: each entry is held
// against the looked-for tail from the first character where its word may
// differ from it. A word's first `kept` tail characters are the previous
// word's, and the previous word's first `matched` ones were the looked-for
// tail's, the next one below it: so a word that keeps more than `matched`
// is below too, and one that keeps fewer is compared from `kept` on. The
// first word above the looked-for one ends the walk, since the words
// ascend. The walk starts with the previous word's first tail characters
// `seed` (seedLength of them). 1 found, 0 not.
int16_t ScanForExactTail(SegmentCursor* cursor, const ClexSuffixes* suffixes, const char* seed,
                         int seedLength, const char* keyWord) {
    const auto* keyTail = reinterpret_cast<const unsigned char*>(keyWord + CLEX_KEY_LENGTH);
    const auto* seedBytes = reinterpret_cast<const unsigned char*>(seed);
    constexpr uint32_t kMostTail = KODA_MAX_WORD - CLEX_KEY_LENGTH;
    uint32_t length = static_cast<uint32_t>(seedLength);  // the previous word's tail length
    uint32_t matched = 0;
    bool first = true;
    while (!cursor->AtEnd()) {
        uint32_t kept = cursor->data[cursor->pos++];
        if (kept > length) return 0;  // a prefix longer than the word before
        Placed placed = Placed::kUndecided;
        uint32_t at = kept;  // where the comparison goes on
        if (first) {
            // The kept characters are the seed's.
            for (uint32_t i = 0; i < kept && placed == Placed::kUndecided; ++i) {
                if (seedBytes[i] == keyTail[i]) continue;
                if (seedBytes[i] > keyTail[i]) return 0;
                placed = Placed::kBelow;
                matched = i;
            }
        } else if (kept > matched) {
            placed = Placed::kBelow;
        }
        first = false;
        length = kept;
        if (placed != Placed::kUndecided && cursor->charWidth == 1) {
            // Below the word looked for: its characters are only counted.
            uint32_t from = cursor->pos;
            while (cursor->pos < cursor->size &&
                   cursor->data[cursor->pos] >= CLEX_CODE_FIRST_LITERAL)
                ++cursor->pos;
            uint32_t literals = cursor->pos - from;
            if (literals > kMostTail - length) return 0;  // a word longer than the limit
            length += literals;
        }
        for (;;) {
            uint32_t unit;
            if (!cursor->ReadUnit(&unit)) return 0;
            if (unit >= CLEX_CODE_FIRST_LITERAL) {
                if (length >= kMostTail) return 0;  // a word longer than the limit
                ++length;
                if (placed != Placed::kUndecided) continue;
                auto c = static_cast<unsigned char>(unit & 0xFF);
                if (c == keyTail[at]) {
                    ++at;
                } else if (c > keyTail[at]) {
                    return 0;
                } else {
                    placed = Placed::kBelow;
                    matched = at;
                }
                continue;
            }
            if (unit == CLEX_CODE_END_OF_WORD) {
                if (placed != Placed::kUndecided) break;
                if (keyTail[at] == 0) return 1;
                placed = Placed::kBelow;  // the word is the start of the one looked for
                matched = at;
                break;
            }
            const char* const* table = suffixes->simple;
            int32_t count = suffixes->numSimple;
            uint32_t number = unit - CLEX_CODE_FIRST_SIMPLE_SUFFIX;
            if (unit == CLEX_CODE_EXTENDED_SUFFIX) {
                if (!cursor->ReadUnit(&number)) return 0;
                table = suffixes->ext;
                count = suffixes->numExt;
            }
            if (number >= static_cast<uint32_t>(count)) return 0;
            const auto* suffix = reinterpret_cast<const unsigned char*>(table[number]);
            size_t added = strlen(table[number]);
            if (length + added > kMostTail) return 0;
            length += static_cast<uint32_t>(added);
            if (placed != Placed::kUndecided) break;
            placed = PlaceText(suffix, keyTail, at, &matched);
            if (placed == Placed::kUndecided) return 1;
            if (placed == Placed::kAbove) return 0;
            break;
        }
    }
    return 0;
}

// The exact lookup over one segment, the word written out entry by entry
// (for a key or a word looked for shorter than three characters): decodes entry after entry as the
// general walk does (the same faults end it), but compares each word with
// the key only from the first character where the word may differ from it:
// a word's first `kept` tail characters are the previous word's, and the
// previous word's first `matched` ones were the key's. 1 found, 0 not.
int16_t ScanForExactWord(SegmentCursor* cursor, const ClexSuffixes* suffixes, char* word,
                         int length, const char* keyWord) {
    const char* keyTail = ClexTail(keyWord);
    // Only a key of three characters puts every word's tail at offset 3,
    // where an entry's kept count starts.
    bool fullKey = ClexTail(word) == word + CLEX_KEY_LENGTH;
    const char* wordTail = ClexTail(word);
    uint32_t matched = 0;
    bool first = true;
    while (!cursor->AtEnd()) {
        uint32_t kept = cursor->data[cursor->pos];
        if (!first && fullKey && kept > matched) {
            // The word shares the one before's first difference from the key,
            // where that one was below it: so is this one, and its
            // characters, which no later comparison reads, are not written.
            if (SkipEntry(cursor, suffixes, &length) != CLEX_SEGMENT_SOUND) return 0;
            continue;
        }
        if (DecodeEntry(cursor, suffixes, word, &length) != CLEX_SEGMENT_SOUND) return 0;
        uint32_t i = (first || !fullKey) ? 0 : (kept < matched ? kept : matched);
        first = false;
        while (keyTail[i] == wordTail[i]) {
            if (keyTail[i] == '\0') return 1;
            ++i;
        }
        if (static_cast<unsigned char>(keyTail[i]) < static_cast<unsigned char>(wordTail[i])) {
            return 0;
        }
        matched = i;
    }
    return 0;
}

}  // namespace

uint32_t SwapBigEndian32(uint32_t value) {
    if (HostIsBigEndian()) return value;
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
           ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

uint16_t SwapBigEndian16(uint16_t value) {
    if (HostIsBigEndian()) return value;
    return static_cast<uint16_t>(((value & 0x00FFu) << 8) | ((value & 0xFF00u) >> 8));
}

uint32_t ClexLoad32(const uint8_t bytes[4]) {
    uint32_t raw;
    memcpy(&raw, bytes, sizeof raw);
    return SwapBigEndian32(raw);
}

void ClexStore32(uint32_t value, uint8_t bytes[4]) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

void ClexMakeKey(const char* word, uint8_t key[3]) {
    int i = 0;
    for (; i < 3 && word[i] != '\0'; ++i) key[i] = static_cast<uint8_t>(word[i]);
    for (; i < 3; ++i) key[i] = 0;
}

int ClexCompareKeys(const uint8_t a[3], const uint8_t b[3]) {
    for (int i = 0; i < 3; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

bool ClexKeysAscend(void* owner, int32_t count,
                    const uint8_t* (*keyAt)(void* owner, int32_t index)) {
    for (int32_t i = 1; i < count; ++i) {
        if (ClexCompareKeys(keyAt(owner, i - 1), keyAt(owner, i)) >= 0) return false;
    }
    return true;
}

void ClexKeyText(const uint8_t key[3], char text[4]) {
    memcpy(text, key, 3);
    text[3] = '\0';
}

const char* ClexTail(const char* word) {
    int i = 0;
    while (i < 3 && word[i] != '\0') ++i;
    return word + i;
}

int32_t ClexKeptPrefix(const char* tail, const char* previousTail) {
    int32_t kept = 0;
    while (tail[kept] != '\0' && tail[kept] == previousTail[kept]) ++kept;
    return kept;
}

bool ClexIndexSuffixPool(char* pool, int32_t count, char*** table) {
    *table = static_cast<char**>(KodaMalloc(static_cast<size_t>(count) * sizeof(char*)));
    if (*table == nullptr) return false;
    char* next = pool;
    for (int32_t i = 0; i < count; ++i) {
        (*table)[i] = next;
        next += strlen(next) + 1;
    }
    return true;
}

int16_t ClexScanSegment(const uint8_t* data, uint32_t size, const uint8_t key[3],
                        uint16_t charWidth, const ClexSuffixes* suffixes, const char* keyWord,
                        ClexScanCallback callback, void* context) {
    return ClexScanRun(data, size, key, charWidth, suffixes, "", 0, keyWord, callback, context);
}

int16_t ClexScanRun(const uint8_t* data, uint32_t size, const uint8_t key[3], uint16_t charWidth,
                    const ClexSuffixes* suffixes, const char* seedTail, int seedLength,
                    const char* keyWord, ClexScanCallback callback, void* context) {
    assert(data != nullptr && suffixes != nullptr && keyWord != nullptr);
    assert(suffixes->numSimple == 0 || suffixes->simple != nullptr);
    assert(suffixes->numExt == 0 || suffixes->ext != nullptr);
    assert(seedLength >= 0 && seedLength <= CLEX_RESTART_MOST_KEPT);
    // The key stays in front; the tail behind it is rewritten entry by entry,
    // keeping the previous word's first characters for the next.
    char word[KODA_WORD_BUFFER];
    memcpy(word, key, CLEX_KEY_LENGTH);
    memcpy(word + CLEX_KEY_LENGTH, seedTail, static_cast<size_t>(seedLength));
    int length = CLEX_KEY_LENGTH + seedLength;
    word[length] = '\0';

    SegmentCursor cursor = {data, size, 0, charWidth};
    if (callback == nullptr) {
        // A key and a word of three characters or more put every tail at
        // offset 3, where an entry's kept count starts.
        if (ClexTail(word) == word + CLEX_KEY_LENGTH &&
            ClexTail(keyWord) == keyWord + CLEX_KEY_LENGTH) {
            return ScanForExactTail(&cursor, suffixes, seedTail, seedLength, keyWord);
        }
        return ScanForExactWord(&cursor, suffixes, word, length, keyWord);
    }
    while (!cursor.AtEnd()) {
        if (DecodeEntry(&cursor, suffixes, word, &length) != CLEX_SEGMENT_SOUND) return 0;
        int16_t verdict = callback(keyWord, word, context);
        if (verdict == 0) return 1;
        if (verdict < 0) return 0;
    }
    return 0;
}

static_assert(sizeof(ClexSegmentWalk::word) == KODA_WORD_BUFFER);

void ClexWalkStart(ClexSegmentWalk* walk, const uint8_t* data, uint32_t size, const uint8_t key[3],
                   uint16_t charWidth, const ClexSuffixes* suffixes, uint32_t start,
                   const char* seedTail, int seedLength) {
    assert(walk != nullptr && data != nullptr && suffixes != nullptr);
    assert(seedLength >= 0 && seedLength <= 2);
    walk->data = data;
    walk->size = size;
    walk->pos = start;
    walk->charWidth = charWidth;
    walk->suffixes = suffixes;
    walk->entryStart = start;
    walk->kept = 0;
    memcpy(walk->word, key, CLEX_KEY_LENGTH);
    memcpy(walk->word + CLEX_KEY_LENGTH, seedTail, static_cast<size_t>(seedLength));
    walk->length = CLEX_KEY_LENGTH + seedLength;
    walk->word[walk->length] = '\0';
}

bool ClexWalkNext(ClexSegmentWalk* walk) {
    SegmentCursor cursor = {walk->data, walk->size, walk->pos, walk->charWidth};
    if (cursor.AtEnd()) return false;
    walk->entryStart = cursor.pos;
    walk->kept = cursor.data[cursor.pos];
    if (DecodeEntry(&cursor, walk->suffixes, walk->word, &walk->length) != CLEX_SEGMENT_SOUND) {
        walk->pos = walk->size;
        return false;
    }
    walk->pos = cursor.pos;
    return true;
}

int16_t ClexCheckSegment(const uint8_t* data, uint32_t size, const uint8_t key[3],
                         uint16_t charWidth, const ClexSuffixes* suffixes, int32_t* entry) {
    bool fit = true;
    return ClexCheckSegmentAndRestarts(data, size, key, charWidth, suffixes, nullptr, 0, 0, entry,
                                       &fit);
}

int16_t ClexCheckSegmentAndRestarts(const uint8_t* data, uint32_t size, const uint8_t key[3],
                                    uint16_t charWidth, const ClexSuffixes* suffixes,
                                    const ClexRestartPoint* restarts, int32_t numRestarts,
                                    uint32_t base, int32_t* entry, bool* restartsFit) {
    assert(key != nullptr && suffixes != nullptr && entry != nullptr && restartsFit != nullptr);
    *entry = 0;
    *restartsFit = true;
    if (key[0] == 0 || key[1] == 0) return CLEX_FAULT_KEY;
    if (data == nullptr || size == 0) return CLEX_FAULT_NO_DATA;
    char word[KODA_WORD_BUFFER];
    // The previous word's characters from where the entry starts to rewrite
    // it: the two words share everything before, so these decide the order.
    char replaced[KODA_WORD_BUFFER];
    memcpy(word, key, CLEX_KEY_LENGTH);
    word[CLEX_KEY_LENGTH] = '\0';
    int length = CLEX_KEY_LENGTH;
    SegmentCursor cursor = {data, size, 0, charWidth};
    int32_t restart = 0;  // the next restart to meet
    for (; !cursor.AtEnd(); ++*entry) {
        int from = CLEX_KEY_LENGTH + cursor.data[cursor.pos];
        if (from > length) return CLEX_FAULT_PREFIX;
        memcpy(replaced, word + from, static_cast<size_t>(length - from) + 1);
        // A restart must name the start of an entry that keeps nothing.
        const ClexRestartPoint* met = nullptr;
        while (restart < numRestarts && restarts[restart].offset - base < cursor.pos) {
            *restartsFit = false;
            ++restart;
        }
        if (restart < numRestarts && restarts[restart].offset - base == cursor.pos) {
            met = &restarts[restart++];
            if (data[cursor.pos] > CLEX_RESTART_MOST_KEPT) *restartsFit = false;
        }
        int16_t fault = DecodeEntry(&cursor, suffixes, word, &length);
        if (fault != CLEX_SEGMENT_SOUND) return fault;
        if (met != nullptr && met->head != ClexTailHead(word)) *restartsFit = false;
        // A word may occur twice; it may not come before the one it follows.
        if (*entry > 0 && strcmp(replaced, word + from) > 0) return CLEX_FAULT_ORDER;
    }
    if (restart < numRestarts) *restartsFit = false;
    return CLEX_SEGMENT_SOUND;
}

uint32_t ClexTailHead(const char* word) {
    const char* tail = ClexTail(word);
    uint32_t head = 0;
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        ended = ended || tail[i] == '\0';
        head = (head << 8) | (ended ? 0u : static_cast<unsigned char>(tail[i]));
    }
    return head;
}

const char* ClexSegmentFaultText(int16_t fault) {
    for (const FaultText& f : kFaultTexts) {
        if (f.fault == fault) return f.text;
    }
    return "an unknown fault";
}
