/*
 * Checks a bounded list of suggestions that holds distinct words, best score first, in storage
 * owned by the caller. Most cases are short scripts of additions and removals, which TestSet runs
 * against a real set and then turns back into text for comparison. A guard entry behind the
 * storage reveals a write past the capacity. The last test checks the score comparison by itself,
 * in a stable sort.
 */
#include "engine/suggset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A set over caller storage, with one guard entry past its capacity that no
// operation may touch.
class TestSet {
  public:
    // One entry more than the capacity is allocated, and a negative capacity counts as 0 here, so
    // the guard exists even then. The set itself still receives the negative value. It points into
    // storage_, so a copied TestSet would go on using the storage of the first one.
    explicit TestSet(int32_t capacity) : storage_(static_cast<size_t>(std::max(capacity, 0)) + 1) {
        std::memset(storage_.data(), 0x5A, storage_.size() * sizeof(SuggestionEntry));
        set_ = SuggestionSet{storage_.data(), 0, capacity};
    }

    SuggestionSet* get() { return &set_; }

    // "+word50" adds word with score 50, "-word" removes it.
    void Run(const std::string& ops) {
        std::istringstream in(ops);
        std::string op;
        while (in >> op) {
            if (op[0] == '-') {
                SuggestionSetRemove(&set_, op.substr(1).c_str());
                continue;
            }
            // The search starts after the plus sign and also stops at a minus, so "+a-5" gives the
            // word a and the score -5. An added word therefore cannot contain digits or a hyphen,
            // and its score must not be left out.
            size_t digits = op.find_first_of("-0123456789", 1);
            std::string word = op.substr(1, digits - 1);
            auto score = static_cast<int16_t>(std::atoi(op.c_str() + digits));
            SuggestionSetAdd(&set_, word.c_str(), score);
        }
    }

    // "b70 d60 a50"
    std::string Contents() const {
        std::string text;
        for (int32_t i = 0; i < set_.count; ++i) {
            if (!text.empty()) text += ' ';
            text += set_.entries[i].word + std::to_string(set_.entries[i].score);
        }
        return text;
    }

    // The guard is the entry at index capacity, or the only one when the capacity is 0 or less. It
    // is compared byte by byte, so a change to any part of it shows.
    bool GuardIntact() const {
        const auto* guard = reinterpret_cast<const unsigned char*>(&storage_.back());
        for (size_t i = 0; i < sizeof(SuggestionEntry); ++i) {
            if (guard[i] != 0x5A) return false;
        }
        return true;
    }

  private:
    std::vector<SuggestionEntry> storage_;
    SuggestionSet set_;
};

TEST(SuggestionSet, KeepsTheBestDistinctWordsInScoreOrder) {
    struct Case {
        int32_t capacity;
        const char* ops;
        const char* expected;
    };
    // In the first case the set holds b70 a50 c50 when d60 arrives; d goes in after b and pushes
    // the last entry out. Words are compared with case, so Word, word and WORD are three entries
    // and "-A" does not remove a.
    const Case kCases[] = {
        // c came after a among equal scores, so it is the one that falls off.
        {3, "+a50 +b70 +c50 +d60", "b70 d60 a50"},
        {3, "+a50 +b50 +c50", "a50 b50 c50"},
        // A full set admits only a strictly better word.
        {3, "+a60 +b55 +c50 +e50", "a60 b55 c50"},
        {3, "+a60 +b55 +c50 +e51", "a60 b55 e51"},
        {3, "+a60 +b55 +c50 +e99", "e99 a60 b55"},
        // A present word keeps its score; removing it is the way to raise it.
        {3, "+a50 +b40 +a90", "a50 b40"},
        {2, "+a50 +b40 +a90", "a50 b40"},
        {3, "+a50 +b40 -a +a90", "a90 b40"},
        {3, "+Word50 +word40 +WORD60", "WORD60 Word50 word40"},
        {3, "+a-5 +b0 +c7", "c7 b0 a-5"},
        {0, "+a50 +b70", ""},
        {-1, "+a50", ""},
        {1, "+a50 +b60 +c55", "b60"},
        // Removal closes the gap and leaves the order as it was.
        {4, "+a4 +b3 +c2 +d1 -b", "a4 c2 d1"},
        {4, "+a4 +b3 +c2 +d1 -a -d", "b3 c2"},
        {3, "+a50 -b -A", "a50"},
        {3, "+a50 -a -a", ""},
        {3, "+a3 +b2 +c1 -c +d0", "a3 b2 d0"},
    };
    for (const Case& c : kCases) {
        TestSet set(c.capacity);
        set.Run(c.ops);
        EXPECT_EQ(set.Contents(), c.expected) << c.ops;
        EXPECT_TRUE(set.GuardIntact()) << c.ops;
    }
}

TEST(SuggestionSet, LongWordsAreKeptAndComparedCutTo80Characters) {
    std::string longWord(120, 'x');
    // The odd character is the 80th, the last one kept, so a cut that is one character too short
    // would lose it.
    longWord[79] = 'y';
    std::string cut = longWord.substr(0, 80);

    TestSet set(3);
    SuggestionSetAdd(set.get(), longWord.c_str(), 50);
    ASSERT_EQ(set.get()->count, 1);
    EXPECT_EQ(std::string(set.get()->entries[0].word), cut);

    // Both spellings count as the word already present, so neither adds an entry nor raises the
    // score from 50 to 90.
    SuggestionSetAdd(set.get(), longWord.c_str(), 90);
    SuggestionSetAdd(set.get(), cut.c_str(), 90);
    EXPECT_EQ(set.get()->count, 1);
    EXPECT_EQ(set.get()->entries[0].score, 50);

    SuggestionSetRemove(set.get(), longWord.c_str());
    EXPECT_EQ(set.get()->count, 0);
    EXPECT_TRUE(set.GuardIntact());
}

TEST(SuggestionSet, ScoreOrderKeepsArrivalOrderInAStableSort) {
    std::vector<SuggestionEntry> entries(5);
    const char* words[] = {"a", "b", "c", "d", "e"};
    const int16_t scores[] = {10, 30, 10, 30, 20};
    for (size_t i = 0; i < entries.size(); ++i) {
        std::strcpy(entries[i].word, words[i]);
        entries[i].score = scores[i];
    }
    // The comparison must be false for equal scores, or the sort would have no valid order to work
    // with. With it b and d (30) come first, then e (20), then a and c (10), each pair in the
    // order it arrived.
    std::stable_sort(entries.begin(), entries.end(), SuggestionEntryScoreGreater);
    std::string order;
    for (const SuggestionEntry& e : entries) order += e.word;
    EXPECT_EQ(order, "bdeac");
}

}  // namespace
