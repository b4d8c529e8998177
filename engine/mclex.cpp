#include "engine/mclex.h"

#include <assert.h>
#include <string.h>

#include "engine/koda.h"

namespace {

// Code units below 32 are codes; 32 and above are literal characters.
constexpr uint32_t kEndOfWord = 0;
constexpr uint32_t kExtendedSuffix = 1;
constexpr uint32_t kFirstSimpleSuffix = 2;
constexpr uint32_t kFirstLiteral = 32;
constexpr int kKeyLength = 3;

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
    size_t suffixLength = strlen(suffix);
    if (suffixLength > static_cast<size_t>(KODA_MAX_WORD - *length)) return false;
    memcpy(word + *length, suffix, suffixLength + 1);
    *length += static_cast<int>(suffixLength);
    return true;
}

// Decodes the entry at the cursor into `word`, whose first three bytes hold
// the key and whose tail holds the previous word's. false when the entry is
// corrupt, which ends the walk of the segment.
bool DecodeEntry(SegmentCursor* cursor, const ClexSuffixes* suffixes, char* word, int* length) {
    uint32_t kept;
    if (!cursor->ReadByte(&kept)) return false;
    if (kept > static_cast<uint32_t>(*length - kKeyLength)) return false;
    *length = kKeyLength + static_cast<int>(kept);

    for (;;) {
        uint32_t unit;
        if (!cursor->ReadUnit(&unit)) return false;
        if (unit >= kFirstLiteral) {
            if (*length >= KODA_MAX_WORD) return false;
            word[(*length)++] = static_cast<char>(unit & 0xFF);
            continue;
        }
        if (unit == kEndOfWord) {
            word[*length] = '\0';
            return true;
        }
        if (unit == kExtendedSuffix) {
            uint32_t number;
            if (!cursor->ReadUnit(&number)) return false;
            if (number >= static_cast<uint32_t>(suffixes->numExt)) return false;
            return AppendSuffix(word, length, suffixes->ext[number]);
        }
        uint32_t number = unit - kFirstSimpleSuffix;
        if (number >= static_cast<uint32_t>(suffixes->numSimple)) return false;
        return AppendSuffix(word, length, suffixes->simple[number]);
    }
}

// The exact lookup's test of one decoded word: 1 found, 0 not found and
// never to be found (the words ascend), -1 go on.
int ExactStep(const char* keyWord, const char* curWord) {
    assert(keyWord[0] == curWord[0] && keyWord[1] == curWord[1] && keyWord[2] == curWord[2]);
    const unsigned char* k = reinterpret_cast<const unsigned char*>(ClexTail(keyWord));
    const unsigned char* w = reinterpret_cast<const unsigned char*>(ClexTail(curWord));
    while (*k == *w) {
        if (*k == '\0') return 1;
        ++k;
        ++w;
    }
    return *k < *w ? 0 : -1;
}

MclexRecord* Record(void* owner) {
    return static_cast<MclexRecord*>(owner);
}

ClexSuffixes SuffixesOf(const MclexRecord* lex) {
    return {lex->simpleSuffixes, lex->numSimpleSuffixes, lex->extSuffixes, lex->numExtSuffixes};
}

const uint8_t* KeyAt(void* owner, int32_t index) {
    return Record(owner)->segTbl[index].key;
}

int16_t ScanEntry(const MclexRecord* lex, const SegmentEntry* entry, const char* keyWord,
                  ClexScanCallback callback, void* context) {
    if (entry->data == nullptr) return 0;
    ClexSuffixes suffixes = SuffixesOf(lex);
    return MclexScanSegment(entry->data, entry->size, entry->key, lex->charWidth, &suffixes,
                            keyWord, callback, context);
}

// The counterpart of the file-based kind's segment search, without a load.
int16_t MclexSearchSegment(void* owner, int32_t index, const char* word, int16_t exact) {
    // A word this short was found by the key search alone: the key is the word.
    if (strnlen(word, kKeyLength) < static_cast<size_t>(kKeyLength)) return 1;
    const MclexRecord* lex = Record(owner);
    ClexScanCallback callback = exact != 0 ? nullptr : ClexCheckCallback;
    return ScanEntry(lex, &lex->segTbl[index], word, callback, nullptr) != 0 ? 1 : 0;
}

int16_t ScanAt(void* owner, int32_t index, const char* keyWord, ClexScanCallback callback,
               void* context) {
    const MclexRecord* lex = Record(owner);
    ScanEntry(lex, &lex->segTbl[index], keyWord, callback, context);
    return KODA_OK;
}

ClexSegmentSource SourceOf(MclexRecord* lex) {
    return {lex, lex->numSegs, KeyAt, MclexSearchSegment, ScanAt};
}

}  // namespace

extern "C" int16_t MclexScanSegment(const uint8_t* data, uint32_t size, const uint8_t key[3],
                                    uint16_t charWidth, const ClexSuffixes* suffixes,
                                    const char* keyWord, ClexScanCallback callback, void* context) {
    assert(data != nullptr && suffixes != nullptr && keyWord != nullptr);
    assert(suffixes->numSimple == 0 || suffixes->simple != nullptr);
    assert(suffixes->numExt == 0 || suffixes->ext != nullptr);
    // The key stays in front; the tail behind it is rewritten entry by entry,
    // keeping the previous word's first characters for the next.
    char word[KODA_WORD_BUFFER];
    memcpy(word, key, kKeyLength);
    word[kKeyLength] = '\0';
    int length = kKeyLength;

    SegmentCursor cursor = {data, size, 0, charWidth};
    while (!cursor.AtEnd()) {
        if (!DecodeEntry(&cursor, suffixes, word, &length)) return 0;
        if (callback == nullptr) {
            int step = ExactStep(keyWord, word);
            if (step >= 0) return static_cast<int16_t>(step);
            continue;
        }
        int16_t verdict = callback(keyWord, word, context);
        if (verdict == 0) return 1;
        if (verdict < 0) return 0;
    }
    return 0;
}

extern "C" int16_t MclexInit(MclexRecord* lex, const SegmentEntry* segTbl, int32_t numSegs,
                             uint16_t language, uint16_t charWidth,
                             const char* const* simpleSuffixes, int32_t numSimpleSuffixes,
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
    lex->magic = MCLEX_MAGIC;
    return KODA_OK;
}

extern "C" int16_t MclexClose(MclexRecord* lex) {
    assert(lex != nullptr);
    lex->magic = 0;
    return KODA_OK;
}

extern "C" int16_t MclexLookupWord(MclexRecord* lex, const char* word, int16_t caseSensitive,
                                   char* /*otherWord*/, int32_t /*size*/) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && word != nullptr);
    ClexSegmentSource source = SourceOf(lex);
    return ClexLookupWord(&source, word, caseSensitive);
}

extern "C" int16_t MclexFindMatches(MclexRecord* lex, const char* pattern, int16_t caseSensitive,
                                    SuggestionSet* matches) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && pattern != nullptr && matches != nullptr);
    // With everything in memory the walk goes on past a full set: a later
    // match may still beat the set's weakest word.
    ClexSegmentSource source = SourceOf(lex);
    return ClexFindMatches(&source, pattern, caseSensitive, matches, false);
}

extern "C" int16_t MclexSuggest(MclexRecord* lex, const char* word, int32_t depth,
                                WordComparator cb, SuggestionSet* suggestions) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && word != nullptr && cb != nullptr);
    ClexSegmentSource source = SourceOf(lex);
    return ClexSuggest(&source, word, depth, cb, suggestions);
}

extern "C" int32_t MclexGetLanguage(MclexRecord* lex) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC);
    return lex->language;
}
