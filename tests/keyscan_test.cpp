// The find-matches and suggest walks of the compressed kinds with their key
// index (engine/keyscan.h) against the same walks over every key and every
// word: the same sets, scores and order, the same segments brought into
// memory in the same order, the same results when a segment cannot be.
#include "engine/keyscan.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "engine/clex.h"
#include "engine/compare.h"
#include "engine/koda.h"
#include "fclex_fixture.h"

namespace {

using orthtest::ClexSegment;
using orthtest::EncodeSegment;
using orthtest::KeyOf;
using orthtest::SegmentsOf;
using orthtest::TestSet;

// Segments in memory, walked with or without the index; records every
// segment the walks bring in, and refuses one on request.
class Segments {
  public:
    explicit Segments(std::vector<ClexSegment> segments) : segments_(std::move(segments)) {
        suffixes_ = {kSimple, 2, nullptr, 0};
    }
    ~Segments() { KeyScanFree(&scan_); }
    Segments(const Segments&) = delete;
    Segments& operator=(const Segments&) = delete;

    ClexSegmentSource Source(bool indexed) {
        ClexSegmentSource source = {
            this,
            static_cast<int32_t>(segments_.size()),
            KeyAt,
            SegmentAt,
            nullptr,  // no word tables: lookups walk the segments
            ClexKeysAscend(this, static_cast<int32_t>(segments_.size()), KeyAt) ? 1 : 0,
            nullptr,
            indexed ? &scan_ : nullptr,
            nullptr};  // no restart points
        return source;
    }
    std::vector<int32_t> TakeLoads() { return std::exchange(loads_, {}); }
    void Refuse(int32_t index) { refused_ = index; }

    static constexpr const char* kSimple[2] = {"s", "ing"};

  private:
    static Segments* Of(void* owner) { return static_cast<Segments*>(owner); }
    static const uint8_t* KeyAt(void* owner, int32_t index) {
        return reinterpret_cast<const uint8_t*>(Of(owner)->segments_[index].key.data());
    }
    static int16_t SegmentAt(void* owner, int32_t index, ClexSegmentView* view) {
        Segments* self = Of(owner);
        self->loads_.push_back(index);
        if (index == self->refused_) return KODA_ERR_NO_MEMORY;
        const ClexSegment& segment = self->segments_[index];
        const auto* data = reinterpret_cast<const uint8_t*>(segment.data.data());
        *view = {segment.data.empty() ? nullptr : data, static_cast<uint32_t>(segment.data.size()),
                 KeyAt(owner, index), 1, self->suffixes_};
        return KODA_OK;
    }

    std::vector<ClexSegment> segments_;
    ClexSuffixes suffixes_;
    KeyScan* scan_ = nullptr;
    std::vector<int32_t> loads_;
    int32_t refused_ = -1;
};

struct Outcome {
    int16_t result;
    std::vector<std::pair<std::string, int16_t>> entries;
    std::vector<int32_t> loads;

    bool operator==(const Outcome&) const = default;
};

Outcome Collect(Segments& segments, int16_t result, const TestSet& set) {
    Outcome outcome{result, {}, segments.TakeLoads()};
    for (const std::string& word : set.Words())
        outcome.entries.emplace_back(word, set.ScoreOf(word));
    return outcome;
}

// Words over a few letters, so that segments grow long and share keys.
std::vector<std::string> RandomWords(uint32_t seed, int count, const std::string& letters) {
    std::mt19937 random(seed);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        int length = 1 + static_cast<int>(random() % 9);
        std::string word;
        for (int j = 0; j < length; ++j) word += letters[random() % letters.size()];
        words.push_back(word);
    }
    return words;
}

// The patterns of the suggestion engine's wildcard stages, and a few more.
std::vector<std::string> PatternsOf(const std::vector<std::string>& words) {
    std::vector<std::string> patterns = {"???", "?", "a?", "??a", "a??b", "?a?a", "ab?"};
    for (const std::string& word : words) {
        for (size_t k = 0; k < word.size(); ++k) {
            std::string replaced = word;
            replaced[k] = '?';
            patterns.push_back(replaced);
        }
        for (size_t k = 0; k <= word.size(); ++k) {
            patterns.push_back(word.substr(0, k) + "?" + word.substr(k));
        }
    }
    return patterns;
}

struct LexiconCase {
    const char* what;
    std::vector<ClexSegment> segments;
};

// Segments that the index must handle as the plain walk does: ordinary
// ones, keys and tails holding '?', words out of order and cut-off data.
std::vector<LexiconCase> LexiconCases() {
    std::vector<std::string> plain = RandomWords(1, 1500, "abcAB");
    std::vector<std::string> marked = RandomWords(2, 600, "ab?");
    std::vector<ClexSegment> disordered = SegmentsOf(RandomWords(3, 600, "abc"), {"s", "ing"});
    for (ClexSegment& segment : disordered) {
        if (segment.key == "abc") segment.data += EncodeSegment({"abcaa", "abcb", "abca"});
        if (segment.key == "bca") segment.data.resize(segment.data.size() / 2);  // cut off
    }
    return {
        {"plain words", SegmentsOf(plain, {"s", "ing"})},
        {"keys and tails that hold wildcards", SegmentsOf(marked)},
        {"words out of order and cut-off data", disordered},
    };
}

std::vector<std::string> WordsOf(uint32_t seed) {
    std::vector<std::string> words = RandomWords(seed, 40, "abcAB?");
    words.insert(words.end(), {"abcabc", "abcaab", "aab", "Abcab", "bbbbbbbbb", "ab", "a"});
    return words;
}

TEST(KeyScanTest, FindMatchesAddsAndLoadsWhatTheWalkOverEveryKeyDoes) {
    for (const LexiconCase& lexicon : LexiconCases()) {
        Segments segments(lexicon.segments);
        for (const std::string& pattern : PatternsOf(WordsOf(7))) {
            for (int16_t caseSensitive : {0, 1}) {
                for (bool stopWhenFull : {false, true}) {
                    for (int capacity : {2, 12}) {
                        Outcome outcomes[2];
                        for (bool indexed : {false, true}) {
                            TestSet set(capacity);
                            ClexSegmentSource source = segments.Source(indexed);
                            int16_t result = ClexFindMatches(
                                &source, pattern.c_str(), caseSensitive, set.get(), stopWhenFull);
                            outcomes[indexed] = Collect(segments, result, set);
                        }
                        ASSERT_EQ(outcomes[0], outcomes[1])
                            << lexicon.what << ": pattern " << pattern << ", case " << caseSensitive
                            << ", stop " << stopWhenFull << ", capacity " << capacity;
                    }
                }
            }
        }
    }
}

TEST(KeyScanTest, SuggestAddsAndLoadsWhatTheWalkOverEveryKeyDoes) {
    const WordComparator comparators[] = {TypographicComparator, PhoneticComparator};
    for (const LexiconCase& lexicon : LexiconCases()) {
        Segments segments(lexicon.segments);
        // Twice over, so that the second round reads the scores kept for each head.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& word : WordsOf(11)) {
                for (WordComparator comparator : comparators) {
                    for (int32_t depth : {0, 30, 100}) {
                        Outcome outcomes[2];
                        for (bool indexed : {false, true}) {
                            TestSet set(5);
                            ClexSegmentSource source = segments.Source(indexed);
                            int16_t result =
                                ClexSuggest(&source, word.c_str(), depth, comparator, set.get());
                            outcomes[indexed] = Collect(segments, result, set);
                        }
                        ASSERT_EQ(outcomes[0], outcomes[1])
                            << lexicon.what << ": word " << word << ", depth " << depth;
                    }
                }
            }
        }
    }
}

// The engine's comparators, called as any other comparator is: each word
// scored in full, with no word prepared and no walk cut short.
int16_t PlainTypographic(const char* word, const char* candidate) {
    return TypographicComparator(word, candidate);
}
int16_t PlainPhonetic(const char* word, const char* candidate) {
    return PhoneticComparator(word, candidate);
}

// The suggest walk prepares the word for the engine's comparators and stops
// scoring a word (or a key) once it cannot enter the set (or reach the
// threshold): the sets must be those of scoring everything.
TEST(KeyScanTest, SuggestAddsWhatScoringEveryWordInFullDoes) {
    const std::pair<WordComparator, WordComparator> comparators[] = {
        {TypographicComparator, PlainTypographic}, {PhoneticComparator, PlainPhonetic}};
    for (const LexiconCase& lexicon : LexiconCases()) {
        Segments segments(lexicon.segments);
        for (const std::string& word : WordsOf(13)) {
            for (auto [prepared, plain] : comparators) {
                for (int32_t depth : {0, 30, 100}) {
                    for (int capacity : {1, 3, 5}) {
                        for (bool indexed : {false, true}) {
                            Outcome outcomes[2];
                            for (int full = 0; full < 2; ++full) {
                                TestSet set(capacity);
                                ClexSegmentSource source = segments.Source(indexed);
                                int16_t result = ClexSuggest(&source, word.c_str(), depth,
                                                             full ? plain : prepared, set.get());
                                outcomes[full] = Collect(segments, result, set);
                            }
                            ASSERT_EQ(outcomes[0], outcomes[1])
                                << lexicon.what << ": word " << word << ", depth " << depth
                                << ", capacity " << capacity << ", indexed " << indexed;
                        }
                    }
                }
            }
        }
    }
}

TEST(KeyScanTest, ASegmentThatCannotBeLoadedEndsBothWalksAlike) {
    Segments segments(SegmentsOf(RandomWords(5, 800, "abc")));
    ClexSegmentSource plain = segments.Source(false);
    int32_t refused =
        ClexFindSegment(&plain, reinterpret_cast<const uint8_t*>(KeyOf("bca").data()));
    ASSERT_GE(refused, 0);
    segments.Refuse(refused);
    for (const char* pattern : {"?ca", "?cab", "b?a", "bc?", "bca?", "bc?b"}) {
        for (bool stopWhenFull : {false, true}) {
            Outcome outcomes[2];
            for (bool indexed : {false, true}) {
                TestSet set(20);
                ClexSegmentSource source = segments.Source(indexed);
                int16_t result = ClexFindMatches(&source, pattern, 1, set.get(), stopWhenFull);
                outcomes[indexed] = Collect(segments, result, set);
            }
            EXPECT_EQ(outcomes[0].result, KODA_ERR_NO_MEMORY) << pattern;
            EXPECT_EQ(outcomes[0], outcomes[1]) << pattern;
        }
    }
    Outcome outcomes[2];
    for (bool indexed : {false, true}) {
        TestSet set(5);
        ClexSegmentSource source = segments.Source(indexed);
        int16_t result = ClexSuggest(&source, "bcab", 30, TypographicComparator, set.get());
        outcomes[indexed] = Collect(segments, result, set);
    }
    EXPECT_EQ(outcomes[0].result, KODA_ERR_NO_MEMORY);
    EXPECT_EQ(outcomes[0], outcomes[1]);
}

}  // namespace
