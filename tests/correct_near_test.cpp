// The search of the word priors for the words near a token, against the
// distance of every word of a small priors file computed on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "correct/priors_builder.h"
#include "correct/word_priors.h"
#include "testutil.h"

namespace {

using orthtest::TempDir;
using orthtest::WriteFile;

// The optimal-string-alignment distance: insertions, deletions,
// substitutions and transpositions of neighbours, no substring edited twice.
int Distance(const std::string& a, const std::string& b) {
    constexpr size_t kLongest = 32;  // longer than the words and tokens below
    int d[kLongest + 1][kLongest + 1];
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

struct Query {
    int nearDistance, farDistance;
    uint8_t farLevel;
};

// Every word within the near distance, and the words of at most the far
// level within the far distance, in byte order (the trie's), from the
// distance of each word of the list to the token.
std::vector<orthcorrect::NearWord> Expected(const std::map<std::string, uint8_t>& levels,
                                            const std::vector<int>& distances, Query q) {
    std::vector<orthcorrect::NearWord> near;
    size_t k = 0;
    for (const auto& [word, level] : levels) {
        int distance = distances[k++];
        if (distance <= q.nearDistance || (distance <= q.farDistance && level <= q.farLevel)) {
            near.push_back({word, level, static_cast<uint8_t>(distance)});
        }
    }
    return near;
}

// Words over a few letters, so that many lie within a few edits of each
// other, and tokens made from them by random edits, each edit sometimes
// a transposition.
class NearTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::mt19937 random(23);
        auto letter = [&] { return static_cast<char>('a' + random() % 5); };
        while (levels_.size() < 3000) {
            std::string word;
            size_t length = 1 + random() % 9;
            while (word.size() < length) word.push_back(letter());
            levels_[word] = static_cast<uint8_t>(1 + random() % 120);
        }
        levels_["abcdefghijklmn"] = 10;  // longer than every token below
        WriteFile(dir_.File("p.priors"), orthcorrect::BuildPriors(levels_, {}));
        ASSERT_EQ(priors_.Open(dir_.File("p.priors")), orthcorrect::ModelStatus::kOk);

        std::vector<std::string> words;
        for (const auto& entry : levels_) words.push_back(entry.first);
        for (int k = 0; k < 150; ++k) {
            std::string token = words[random() % words.size()];
            for (int edit = random() % 4; edit > 0; --edit) {
                size_t at = token.empty() ? 0 : random() % token.size();
                switch (random() % 4) {
                    case 0:
                        token.insert(token.begin() + static_cast<long>(at), letter());
                        break;
                    case 1:
                        if (!token.empty()) token.erase(at, 1);
                        break;
                    case 2:
                        if (!token.empty()) token[at] = letter();
                        break;
                    default:
                        if (at + 1 < token.size()) std::swap(token[at], token[at + 1]);
                }
            }
            tokens_.push_back(token);
        }
        tokens_.insert(tokens_.end(), {"", "a", "ba", "abcdefghijkl", "fgh", "zzzz"});
    }

    TempDir dir_;
    std::map<std::string, uint8_t> levels_;
    orthcorrect::WordPriors priors_;
    std::vector<std::string> tokens_;
};

TEST_F(NearTest, FindsEveryWordWithinTheDistancesAndNoOther) {
    const Query queries[] = {
        {1, 2, 70}, {1, 3, 70}, {1, 1, 255}, {0, 2, 100}, {2, 2, 0}, {0, 0, 255}, {0, 3, 40},
    };
    for (const std::string& token : tokens_) {
        std::vector<int> distances;
        for (const auto& entry : levels_) distances.push_back(Distance(entry.first, token));
        for (const Query& q : queries) {
            SCOPED_TRACE(token + " near " + std::to_string(q.nearDistance) + " far " +
                         std::to_string(q.farDistance) + " level " + std::to_string(q.farLevel));
            std::vector<orthcorrect::NearWord> found;
            priors_.Near(token, q.nearDistance, q.farDistance, q.farLevel, found);
            std::vector<orthcorrect::NearWord> expected = Expected(levels_, distances, q);
            ASSERT_EQ(found.size(), expected.size());
            for (size_t k = 0; k < found.size(); ++k) {
                EXPECT_EQ(found[k].word, expected[k].word);
                EXPECT_EQ(found[k].level, expected[k].level);
                EXPECT_EQ(found[k].distance, expected[k].distance);
            }
        }
    }
}

TEST_F(NearTest, AppendsToWhatTheListHolds) {
    std::vector<orthcorrect::NearWord> found{{"kept", 1, 0}};
    priors_.Near("abc", 1, 1, 255, found);
    ASSERT_GT(found.size(), 1u);
    EXPECT_EQ(found[0].word, "kept");
}

TEST_F(NearTest, RefusesDistancesItCannotSearch) {
    const Query refused[] = {{-1, 1, 255}, {2, 1, 255}, {1, 4, 255}};
    for (const Query& q : refused) {
        std::vector<orthcorrect::NearWord> found;
        priors_.Near("abc", q.nearDistance, q.farDistance, q.farLevel, found);
        EXPECT_TRUE(found.empty());
    }
}

}  // namespace
