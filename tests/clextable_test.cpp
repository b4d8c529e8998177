// A segment's word table answers every lookup exactly as a walk of the
// segment does, damaged segments included.
#include "engine/clextable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/chartab.h"
#include "engine/clex.h"
#include "engine/clexformat.h"
#include "fclex_fixture.h"

namespace {

using orthtest::Bytes;
using orthtest::EncodeSegment;

const std::vector<std::string> kSuffixes = {"s", "ed", "ing", "\xE9s"};

// A segment's bytes with the suffix tables it is decoded with.
class Segment {
  public:
    Segment(std::string key, std::string data) : key_(std::move(key)), data_(std::move(data)) {
        for (const std::string& s : kSuffixes) pointers_.push_back(s.c_str());
    }

    ClexSegmentView View() const {
        return {reinterpret_cast<const uint8_t*>(data_.data()), static_cast<uint32_t>(data_.size()),
                reinterpret_cast<const uint8_t*>(key_.data()), 1,
                ClexSuffixes{pointers_.data(), static_cast<int32_t>(pointers_.size()), nullptr, 0}};
    }

    // The table, or an empty block when the segment gets none.
    std::vector<uint32_t> Table() const {
        ClexWordTablePlan plan;
        if (!ClexWordTablePlanFor(View(), &plan)) return {};
        std::vector<uint32_t> block((plan.bytes + 3) / 4);
        ClexWordTableBuild(View(), plan, block.data());
        return block;
    }

    // What a walk of the segment answers.
    bool Walk(const std::string& word, int16_t caseSensitive) const {
        ClexSegmentView view = View();
        return ClexScanSegment(view.data, view.size, view.key, view.charWidth, &view.suffixes,
                               word.c_str(), caseSensitive != 0 ? nullptr : ClexCheckCallback,
                               nullptr) != 0;
    }

    const std::string& Key() const { return key_; }

  private:
    std::string key_;
    std::string data_;
    std::vector<const char*> pointers_;
};

// Ascending distinct words that begin with `key`, some with capitals,
// accents and the suffixes.
std::vector<std::string> RandomWords(std::mt19937* random, const std::string& key, int count) {
    const std::string letters = "abceilnorstzAEZ\xE9\xC9'-";
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<size_t> suffix(0, kSuffixes.size());
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word = key;
        for (int n = length(*random); n > 0; --n) word += letters[letter(*random)];
        size_t s = suffix(*random);
        if (s < kSuffixes.size()) word += kSuffixes[s];
        words.push_back(word.substr(0, KODA_MAX_WORD));
    }
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// The words themselves, other capitals of them, and near misses; of a long
// list, every so many words (each query walks the whole segment).
std::vector<std::string> QueriesFor(const std::vector<std::string>& words) {
    std::vector<std::string> queries;
    size_t step = words.size() / 100 + 1;
    for (size_t i = 0; i < words.size(); i += step) {
        const std::string& w = words[i];
        std::string upper = w;
        std::string lower = w;
        for (char& c : upper) c = static_cast<char>(CharToUpper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = static_cast<char>(CharToLower(static_cast<unsigned char>(c)));
        queries.insert(queries.end(), {w, upper, lower, w + "s", w + "z"});
        if (w.size() > 3) queries.push_back(w.substr(0, w.size() - 1));
        if (w.size() > 4) queries.push_back(w.substr(0, 3) + "q" + w.substr(4));
    }
    return queries;
}

// A damaged segment may get no table (its decoded words out of order); a
// sound one always gets one.
void ExpectTableAgreesWithWalk(const Segment& segment, const std::vector<std::string>& queries,
                               bool sound = true) {
    std::vector<uint32_t> table = segment.Table();
    if (!sound && table.empty()) return;
    ASSERT_FALSE(table.empty());
    for (const std::string& q : queries) {
        for (int16_t caseSensitive : {int16_t{1}, int16_t{0}}) {
            // An exact lookup comes only to the segment of its own key.
            if (caseSensitive != 0 && q.compare(0, 3, segment.Key()) != 0) continue;
            EXPECT_EQ(ClexWordTableHolds(table.data(), q.c_str(), caseSensitive),
                      segment.Walk(q, caseSensitive))
                << q << " caseSensitive " << caseSensitive;
        }
    }
}

// The example segment: walk, walked, walking, walks.
TEST(ClexWordTable, FindsTheWordsOfTheSegmentByCaseRule) {
    Segment segment("wal", Bytes({0, 'k', 0, 1, 3, 1, 4, 1, 2}));
    std::vector<uint32_t> table = segment.Table();
    ASSERT_FALSE(table.empty());
    struct Case {
        const char* word;
        int16_t caseSensitive;
        bool held;
    };
    const Case cases[] = {
        {"walk", 1, true},      {"walking", 1, true}, {"walks", 1, true},    {"walked", 0, true},
        {"WALKING", 0, true},   {"Walks", 0, true},   {"WALKING", 1, false}, {"walkin", 1, false},
        {"walkings", 0, false}, {"wal", 1, false},    {"walka", 0, false},   {"", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClexWordTableHolds(table.data(), c.word, c.caseSensitive), c.held)
            << c.word << " caseSensitive " << c.caseSensitive;
    }
}

// Many segments, from a few words to one whose text needs wide slots.
TEST(ClexWordTable, AnswersAsTheWalkForRandomSegments) {
    std::mt19937 random(20270104);
    for (int count : {1, 2, 7, 60, 400, 9000}) {
        SCOPED_TRACE(count);
        for (const std::string key : {"abc", "A\xE9z", "it'"}) {
            std::vector<std::string> words = RandomWords(&random, key, count);
            Segment segment(key, EncodeSegment(words, kSuffixes));
            ExpectTableAgreesWithWalk(segment, QueriesFor(words));
        }
    }
}

// A walk ends at a damaged entry as if the data ended: the table holds the
// words before it, and only those.
TEST(ClexWordTable, ADamagedSegmentHoldsTheWordsBeforeTheDamage) {
    std::mt19937 random(7);
    std::vector<std::string> words = RandomWords(&random, "bar", 40);
    std::string data = EncodeSegment(words, kSuffixes);
    const std::string damages[] = {
        data.substr(0, data.size() / 2),                                // cut off inside
        data.substr(0, data.size() / 3) + Bytes({0, 31}) + data,        // a suffix beyond the table
        data.substr(0, data.size() / 4) + Bytes({90, 'x', 0}),          // a prefix too long
        data.substr(0, data.size() / 5) + std::string(90, 'y') + '\0',  // a word too long
    };
    for (const std::string& damaged : damages) {
        Segment segment("bar", damaged);
        ExpectTableAgreesWithWalk(segment, QueriesFor(words), false);
    }
}

// An exact walk stops at the first word above the one it looks for; over
// words out of order no table could answer alike, so none is made.
TEST(ClexWordTable, WordsOutOfOrderGetNoTable) {
    EXPECT_TRUE(Segment("wal", EncodeSegment({"walk", "walz", "walb"})).Table().empty());
    EXPECT_TRUE(Segment("wal", "").Table().empty());
    EXPECT_FALSE(Segment("wal", EncodeSegment({"walk", "walk", "walks"})).Table().empty())
        << "a word may repeat";
}

}  // namespace
