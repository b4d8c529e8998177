// The compressed lexicon file format: its constants, byte order, segment
// keys, the front-coding step, and the segment decoder that every compressed
// kind walks its segments with. The three readers (fclex, mclex, mfclex), the
// compressor (lexsq) and the command's suffix deriver all take the format
// from here.
//
// File format (every integer big-endian, lengths, counts and offsets
// unsigned 32-bit):
//   57 00 05 01                         magic
//   then sections: type (4), length (4), body (length bytes)
//     1 language        one 32-bit value, low 16 bits the language id
//     2 char width      one 32-bit value; only 1 is read
//     3 suffixes        simple length (4), NUL-terminated simple suffixes,
//                       extended length (4), NUL-terminated extended suffixes
//     4 index           count (4, at most 65535), then count entries of
//                       key (3), offset from the data origin (4), size (4),
//                       ascending by key
//     5 data            the segments back to back; the data origin is the
//                       offset of its first byte
//     6 restarts        optional: count (4), then count restart points
//                       (8 each), ascending by offset: the offset from the
//                       data origin (4) of an entry inside a segment, past
//                       its first entry, whose prefix byte is at most 4, and
//                       the first four characters of that entry's word's
//                       tail, zero-padded (4), which hold the characters it
//                       keeps; a lookup may start its walk at any of them
//     7 seal            optional, last: a 64-bit hash (two 32-bit fields,
//                       high first) of the file's bytes after the magic up
//                       to this value (engine/clexseal.h)
//   Unknown types are skipped by their length. A file without a width
//   section is read as width 1, one without a language section names no
//   language (0x7878), one without a suffix section has no suffixes.
//
// A segment holds the words that begin with its three-byte key, ascending;
// a one- or two-character word is its own key, padded with zero bytes (a
// short-word entry, found from the index alone). Each entry is a prefix byte
// P (characters kept from the previous word's tail, the part after the key),
// then code units: 0 ends the word, 1 n ends it with extended suffix n,
// 2..31 end it with simple suffix (code - 2), 32 and above are literal
// characters.
// Example: simple suffixes s, ed, ing; the segment "wal" of walk, walked,
// walking, walks is 00 6B 00 01 03 01 04 01 02; the word "wal" alone would be
// the entry 00 00.
#ifndef ORTH_ENGINE_CLEXFORMAT_H
#define ORTH_ENGINE_CLEXFORMAT_H

#include <stdint.h>

#include <type_traits>

#define CLEX_FILE_MAGIC 0x57000501u

// Section types.
#define CLEX_SECTION_LANGUAGE 1u
#define CLEX_SECTION_CHAR_WIDTH 2u
#define CLEX_SECTION_SUFFIXES 3u
#define CLEX_SECTION_INDEX 4u
#define CLEX_SECTION_DATA 5u
#define CLEX_SECTION_RESTARTS 6u
#define CLEX_SECTION_SEAL 7u

// The compressor lists a restart point once this many entries of a segment
// have passed since the last one, at the first entry then that keeps at most
// CLEX_RESTART_MOST_KEPT characters (the head holds them).
#define CLEX_RESTART_INTERVAL 8
#define CLEX_RESTART_MOST_KEPT 4

// Code units of an entry: below 32 they are codes, from 32 on literal
// characters.
#define CLEX_CODE_END_OF_WORD 0u
#define CLEX_CODE_EXTENDED_SUFFIX 1u
#define CLEX_CODE_FIRST_SIMPLE_SUFFIX 2u
#define CLEX_CODE_FIRST_LITERAL 32u

// A segment key: the first three bytes of its words.
#define CLEX_KEY_LENGTH 3
// Every length, count, offset and section field.
#define CLEX_FIELD_SIZE 4u
// An index entry: key, offset and size.
#define CLEX_INDEX_ENTRY_SIZE 11u
// The index counts its segments, and a suffix table its strings, in 16 bits.
#define CLEX_MAX_SEGMENTS 65535u
#define CLEX_MAX_TABLE_STRINGS 65535u
// What the compressor writes: 30 simple and 255 extended suffixes of at most
// 8 characters each.
#define CLEX_MAX_SIMPLE_SUFFIXES 30
#define CLEX_MAX_EXT_SUFFIXES 255
#define CLEX_MAX_SUFFIX_LENGTH 8

// The suffix tables a segment is decoded with. A table may be null when its
// count is 0.
struct ClexSuffixes {
    const char* const* simple;
    int32_t numSimple;
    const char* const* ext;
    int32_t numExt;
};
static_assert(std::is_trivially_copyable_v<ClexSuffixes>);

// One segment as the decoder needs it; data is null for a segment that
// holds nothing to decode.
struct ClexSegmentView {
    const uint8_t* data;
    uint32_t size;
    const uint8_t* key;
    uint16_t charWidth;
    ClexSuffixes suffixes;
};
static_assert(std::is_trivially_copyable_v<ClexSegmentView>);

// A restart point: where an entry that keeps at most CLEX_RESTART_MOST_KEPT
// characters of the word before it begins, from the data origin, and its
// word's first four tail characters (ClexTailHead), the kept ones among
// them.
struct ClexRestartPoint {
    uint32_t offset;
    uint32_t head;
};
static_assert(std::is_trivially_copyable_v<ClexRestartPoint>);
#define CLEX_RESTART_POINT_SIZE 8u

// The first four characters of a word's tail, zero-padded, packed high byte
// first: heads compare as the tails' first four characters do.
uint32_t ClexTailHead(const char* word);

// One segment held in memory: its data (not owned) and its key.
struct SegmentEntry {
    const uint8_t* data;
    uint32_t size;
    uint8_t key[3];
};
static_assert(std::is_trivially_copyable_v<SegmentEntry>);

// A scan callback: 0 stops the scan with result 1, a negative value stops it
// with result 0, a positive value lets it go on.
typedef int16_t (*ClexScanCallback)(const char* keyWord, const char* curWord, void* context);

// Between file order (big-endian) and host order.
uint32_t SwapBigEndian32(uint32_t value);
uint16_t SwapBigEndian16(uint16_t value);

// ClexScanSegment over a run of entries that starts inside a segment: the
// word before the run's first entry has the tail `seedTail` (its first
// `seedLength` characters, at most 4, are all that entry may keep).
int16_t ClexScanRun(const uint8_t* data, uint32_t size, const uint8_t key[3], uint16_t charWidth,
                    const ClexSuffixes* suffixes, const char* seedTail, int seedLength,
                    const char* keyWord, ClexScanCallback callback, void* context);

// Walks one segment, decoding its words in order and handing each to the
// callback. Without a callback it is an exact lookup of keyWord (whose first
// three bytes are the key): 1 found, 0 not. Corrupt data (a prefix longer
// than the previous tail, a suffix number outside its table, a word longer
// than 80 characters, an entry cut off by the segment's end) ends the walk
// there as if the data ended.
int16_t ClexScanSegment(const uint8_t* data, uint32_t size, const uint8_t key[3],
                        uint16_t charWidth, const ClexSuffixes* suffixes, const char* keyWord,
                        ClexScanCallback callback, void* context);

// A walk over one segment's entries, entry by entry, for readers that keep
// summaries of a segment or start a walk part way into it. It decodes as
// ClexScanSegment does and ends where that one would (at the end of the
// data, or at the first corrupt entry).
struct ClexSegmentWalk {
    const uint8_t* data;
    uint32_t size;
    uint32_t pos;  // where the next entry begins
    uint16_t charWidth;
    const ClexSuffixes* suffixes;
    uint32_t entryStart;  // where the entry just decoded began
    uint32_t kept;        // its prefix byte: tail characters kept from the word before
    int length;
    char word[81];  // the word just decoded, at most 80 characters and a NUL
};
static_assert(std::is_trivially_copyable_v<ClexSegmentWalk>);

// Starts a walk at byte `start`, an entry that keeps the first `seedLength`
// (0 to 2) tail characters of the word before it, which are `seedTail`
// (the first entry keeps none).
void ClexWalkStart(ClexSegmentWalk* walk, const uint8_t* data, uint32_t size, const uint8_t key[3],
                   uint16_t charWidth, const ClexSuffixes* suffixes, uint32_t start,
                   const char* seedTail, int seedLength);
// Decodes the next entry into walk->word: false at the end of the walk.
bool ClexWalkNext(ClexSegmentWalk* walk);

// Checks a segment that holds words (not a short-word entry) against what
// the format promises: a key without zero bytes, some data, every entry
// whole with its prefix, suffix codes and length in range, and the words
// ascending (a word may repeat). CLEX_SEGMENT_SOUND, or the first fault
// found; *entry is the number of the entry it was found in, from 0.
int16_t ClexCheckSegment(const uint8_t* data, uint32_t size, const uint8_t key[3],
                         uint16_t charWidth, const ClexSuffixes* suffixes, int32_t* entry);
// ClexCheckSegment, telling besides whether the segment's restart points
// (restarts[0 .. numRestarts) ascending, each offset `base` more than the
// byte it names) each name an entry that keeps at most
// CLEX_RESTART_MOST_KEPT characters and carry its word's head, the one walk
// checking both.
int16_t ClexCheckSegmentAndRestarts(const uint8_t* data, uint32_t size, const uint8_t key[3],
                                    uint16_t charWidth, const ClexSuffixes* suffixes,
                                    const ClexRestartPoint* restarts, int32_t numRestarts,
                                    uint32_t base, int32_t* entry, bool* restartsFit);
// What a fault of ClexCheckSegment is, in words ("words out of order").
const char* ClexSegmentFaultText(int16_t fault);

// The verdicts of ClexCheckSegment.
#define CLEX_SEGMENT_SOUND 0
#define CLEX_FAULT_NO_DATA 1
#define CLEX_FAULT_KEY 2
#define CLEX_FAULT_CUT_OFF 3
#define CLEX_FAULT_PREFIX 4
#define CLEX_FAULT_SUFFIX_CODE 5
#define CLEX_FAULT_TOO_LONG 6
#define CLEX_FAULT_ORDER 7

// A big-endian 32-bit field at `bytes`, and the four bytes of one.
uint32_t ClexLoad32(const uint8_t bytes[4]);
void ClexStore32(uint32_t value, uint8_t bytes[4]);

// The segment key of a word: its first three bytes, padded with zero bytes.
void ClexMakeKey(const char* word, uint8_t key[3]);
// Compares two keys byte by byte as unsigned values: negative, 0, positive.
int ClexCompareKeys(const uint8_t a[3], const uint8_t b[3]);
// Whether every one of `count` keys is above the one before it.
bool ClexKeysAscend(void* owner, int32_t count,
                    const uint8_t* (*keyAt)(void* owner, int32_t index));
inline bool ClexIsShortWordKey(const uint8_t key[3]) {
    return key[2] == 0;
}
// The key as a NUL-terminated text of at most three characters.
void ClexKeyText(const uint8_t key[3], char text[4]);
// The part of a word after its first three characters (the empty text at
// its end for a shorter word).
const char* ClexTail(const char* word);

// The front-coding step: how many leading characters a word's tail keeps
// from the previous word's tail in the same segment (the entry's prefix
// byte). Both tails are NUL-terminated.
int32_t ClexKeptPrefix(const char* tail, const char* previousTail);

// Points a table of `count` entries (from KodaMalloc) at the NUL-terminated
// strings that lie back to back in `pool`; false when memory runs out.
bool ClexIndexSuffixPool(char* pool, int32_t count, char*** table);

#endif
