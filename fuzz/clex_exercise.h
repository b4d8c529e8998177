// Opens one compressed lexicon file in every way the engine can (file-based
// with no budget and with a small one, and wholly in memory) and puts queries
// of every kind through each open lexicon: lookups with and without case,
// find-matches with wildcard patterns, and suggest at several depths with
// the comparators of the suggestion engine. Used by the fuzz target and by
// the test that replays the inputs that once made it fail.
//
// ExerciseSegmentInput does the same for the segment scan alone, on bytes
// that pick the code unit width, the suffix tables and the key before the
// segment's data.
#ifndef ORTH_FUZZ_CLEX_EXERCISE_H
#define ORTH_FUZZ_CLEX_EXERCISE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/fclex.h"
#include "engine/koda.h"
#include "engine/mclex.h"
#include "engine/mfclex.h"
#include "engine/suggset.h"
#include "support/alloc.h"

namespace clexfuzz {

// A budget below most segments' size makes nearly every access evict.
constexpr int32_t kSmallBudget = 24;
constexpr int kSetCapacity = 5;

inline const std::vector<std::string>& FixedWords() {
    static const std::vector<std::string> words = {
        "a",     "ab",        "AB",      "abc",   "wal",
        "walk",  "WALKS",     "walking", "Hello", "the",
        "zzzzz", "\xe9t\xe9", "x",       "",      std::string(80, 'w')};
    return words;
}

inline const std::vector<std::string>& Patterns() {
    static const std::vector<std::string> patterns = {"wa?k", "?",    "??",    "???",   "a?c", "w?",
                                                      "walk", "WA?K", "?????", "wal??", "??lk"};
    return patterns;
}

// Words and patterns made from the lexicon's own keys, so that queries reach
// the data of its segments.
inline void AddKeyWords(const uint8_t* key, std::vector<std::string>* words,
                        std::vector<std::string>* patterns) {
    std::string text;
    for (int i = 0; i < 3 && key[i] != 0; ++i) text += static_cast<char>(key[i]);
    if (text.empty()) return;
    words->push_back(text);
    words->push_back(text + "s");
    words->push_back(text + "ing");
    patterns->push_back(text + "?");
    patterns->push_back(text + "??");
    patterns->push_back("?" + text.substr(1));
}

// One open lexicon behind three operations.
template <typename Lookup, typename Match, typename Suggest>
void RunQueries(const std::vector<std::string>& words, const std::vector<std::string>& patterns,
                Lookup lookup, Match match, Suggest suggest) {
    SuggestionEntry storage[kSetCapacity];
    for (const std::string& word : words) {
        lookup(word.c_str(), int16_t{1});
        lookup(word.c_str(), int16_t{0});
    }
    for (const std::string& pattern : patterns) {
        for (int16_t caseSensitive : {int16_t{1}, int16_t{0}}) {
            SuggestionSet set = {storage, 0, kSetCapacity};
            match(pattern.c_str(), caseSensitive, &set);
        }
    }
    for (const std::string& word : words) {
        for (int32_t depth : {0, 50, 100}) {
            SuggestionSet set = {storage, 0, kSetCapacity};
            suggest(word.c_str(), depth, TypographicComparator, &set);
            set.count = 0;
            suggest(word.c_str(), depth, PhoneticComparator, &set);
        }
    }
}

inline void ExerciseFileBased(const char* path, int32_t budget) {
    FclexRecord lex;
    if (FclexOpen(&lex, path, budget) != KODA_OK) return;
    std::vector<std::string> words = FixedWords();
    std::vector<std::string> patterns = Patterns();
    for (int32_t i = 0; i < lex.numSegs && i < 8; ++i) {
        AddKeyWords(lex.segIndex[i]->key, &words, &patterns);
    }
    if (lex.numSegs > 8) AddKeyWords(lex.segIndex[lex.numSegs - 1]->key, &words, &patterns);
    RunQueries(
        words, patterns,
        [&](const char* word, int16_t cs) { kFclexMethods.lookupWord(&lex, word, cs, nullptr, 0); },
        [&](const char* pattern, int16_t cs, SuggestionSet* set) {
            kFclexMethods.findMatches(&lex, pattern, cs, set);
        },
        [&](const char* word, int32_t depth, WordComparator cb, SuggestionSet* set) {
            kFclexMethods.suggest(&lex, word, depth, cb, set);
        });
    char name[8];
    kFclexMethods.getFileName(&lex, name, sizeof name);
    kFclexMethods.getLanguage(&lex);
    FclexClose(&lex);
}

inline void ExerciseInMemory(const char* path) {
    MfclexRecord lex;
    if (MfclexOpen(&lex, path) != KODA_OK) return;
    std::vector<std::string> words = FixedWords();
    std::vector<std::string> patterns = Patterns();
    for (int32_t i = 0; i < lex.numSegs && i < 8; ++i) {
        AddKeyWords(lex.segTbl[i].key, &words, &patterns);
    }
    RunQueries(
        words, patterns,
        [&](const char* word, int16_t cs) {
            kMfclexMethods.lookupWord(&lex, word, cs, nullptr, 0);
        },
        [&](const char* pattern, int16_t cs, SuggestionSet* set) {
            kMfclexMethods.findMatches(&lex, pattern, cs, set);
        },
        [&](const char* word, int32_t depth, WordComparator cb, SuggestionSet* set) {
            kMfclexMethods.suggest(&lex, word, depth, cb, set);
        });
    kMfclexMethods.close(&lex);
}

// false when the opens and queries left engine memory behind.
inline bool ExerciseClexFile(const char* path) {
    long live = KodaAllocLive();
    ExerciseFileBased(path, 0);
    ExerciseFileBased(path, kSmallBudget);
    ExerciseInMemory(path);
    return KodaAllocLive() == live;
}

// width, simple count, extended count, key (3 bytes), then the data.
constexpr size_t kSegmentInputHeader = 6;

inline const char* const* ScanSuffixes() {
    static const char* const suffixes[] = {"s",   "ed",   "ing",      "ness", "",   "ly",
                                           "er",  "tion", "es",       "ment", "al", "ity",
                                           "ous", "ize",  "abcdefgh", "x"};
    return suffixes;
}
constexpr int32_t kScanSuffixCount = 16;

struct ScanWalk {
    uint32_t visits;
    size_t stopAt;  // the length of the word at which the walk stops
    bool overlong;
};

inline int16_t CountingCallback(const char* /*keyWord*/, const char* curWord, void* context) {
    auto* walk = static_cast<ScanWalk*>(context);
    ++walk->visits;
    size_t length = strlen(curWord);
    if (length > KODA_MAX_WORD) walk->overlong = true;
    if (length == walk->stopAt) return static_cast<int16_t>(walk->visits % 2 == 0 ? 0 : -1);
    return 1;
}

// false when the scan handed a word longer than 80 characters to its callback.
inline bool ExerciseSegmentInput(const uint8_t* data, size_t size) {
    if (size < kSegmentInputHeader) return true;
    uint16_t width = (data[0] & 1) != 0 ? 2 : 1;
    ClexSuffixes suffixes = {ScanSuffixes(), data[1] % (kScanSuffixCount + 1), ScanSuffixes(),
                             data[2] % (kScanSuffixCount + 1)};
    const uint8_t* key = data + 3;
    const uint8_t* segment = data + kSegmentInputHeader;
    uint32_t segmentSize = static_cast<uint32_t>(size - kSegmentInputHeader);

    ScanWalk walk = {0, static_cast<size_t>(data[0] >> 1), false};
    ClexScanSegment(segment, segmentSize, key, width, &suffixes, "", CountingCallback, &walk);

    // The exact lookup takes a word that begins with the key.
    if (key[0] != 0 && key[1] != 0 && key[2] != 0) {
        char word[8] = {static_cast<char>(key[0]),
                        static_cast<char>(key[1]),
                        static_cast<char>(key[2]),
                        'i',
                        'n',
                        'g',
                        '\0',
                        '\0'};
        ClexScanSegment(segment, segmentSize, key, width, &suffixes, word, nullptr, nullptr);
        word[3] = '\0';
        ClexScanSegment(segment, segmentSize, key, width, &suffixes, word, nullptr, nullptr);
    }
    return !walk.overlong;
}

}  // namespace clexfuzz

#endif
