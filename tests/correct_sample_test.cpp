// The correction layer on a fixed sample of the OCR benchmark's pairs, with
// the bundled lexicon and the built models: its figures must stay above a
// floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "correct/word_priors.h"
#include "orth.h"
#include "orth_chars.h"
#include "orth_correct.h"

namespace {

const std::string kModels = ORTH_MODELS;

struct Pair {
    std::string kind, level, original, read;
};

// The sample is UTF-8; its words are Latin-1 letters, so the conversion to
// Windows-1252 is a byte each.
std::string ToCp1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out.push_back(static_cast<char>(((c & 0x1F) << 6) | (utf8[++i] & 0x3F)));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::vector<Pair> ReadSample() {
    std::vector<Pair> pairs;
    std::ifstream in(ORTH_OCR_SAMPLE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Pair p;
        std::getline(fields, p.kind, '\t');
        std::getline(fields, p.level, '\t');
        std::getline(fields, p.original, '\t');
        std::getline(fields, p.read, '\t');
        pairs.push_back({p.kind, p.level, ToCp1252(p.original), ToCp1252(p.read)});
    }
    return pairs;
}

std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

class CorrectSample : public ::testing::Test {
  protected:
    void SetUp() override {
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        ASSERT_GE(ORTH_OpenLex(session_, (kModels + "/en_US.clx").c_str()), 0);
        ASSERT_EQ(OrthCorrectOpen(session_, kModels.c_str(), &corrector_), KODA_OK);
    }
    void TearDown() override {
        OrthCorrectClose(corrector_);
        ORTH_CloseSession(session_);
    }
    int16_t session_ = -1;
    OrthCorrector* corrector_ = nullptr;
};

// Floors a little under what the sample gives today, so that a change that
// makes the ranking worse fails here.
constexpr double kTop1Floor = 0.50;
constexpr double kTop5Floor = 0.77;
constexpr double kKeptFloor = 0.93;

TEST_F(CorrectSample, NonWordErrorsFindTheirWords) {
    std::map<std::string, std::pair<int, int>> top;  // level -> top-1, top-5
    std::map<std::string, int> total;
    for (const Pair& p : ReadSample()) {
        if (p.kind != "error") continue;
        OrthCorrectCandidate found[5];
        int32_t count = OrthCorrectWord(corrector_, p.read.c_str(), found, 5);
        ASSERT_GE(count, 0);
        ++total[p.level];
        for (int32_t i = 0; i < count; ++i) {
            if (Lower(found[i].word) != Lower(p.original)) continue;
            if (i == 0) ++top[p.level].first;
            ++top[p.level].second;
        }
    }
    ASSERT_FALSE(total.empty());
    int top1 = 0, top5 = 0, all = 0;
    for (const auto& [level, n] : total) {
        std::printf("%s: %d pairs, top-1 %.1f %%, top-5 %.1f %%\n", level.c_str(), n,
                    100.0 * top[level].first / n, 100.0 * top[level].second / n);
        top1 += top[level].first;
        top5 += top[level].second;
        all += n;
    }
    EXPECT_GE(static_cast<double>(top1) / all, kTop1Floor);
    EXPECT_GE(static_cast<double>(top5) / all, kTop5Floor);
}

TEST_F(CorrectSample, CorrectWordsThatAreReportedAreMostlyKept) {
    int kept = 0, all = 0;
    for (const Pair& p : ReadSample()) {
        if (p.kind != "kept") continue;
        // Each word inside a sentence of its own, at the default confidence
        // of orth correct.
        std::string text = "It said " + p.read + " there.";
        int32_t count = OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()),
                                        ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE, nullptr, 0);
        ASSERT_GE(count, 0);
        ++all;
        if (count == 0) ++kept;
    }
    ASSERT_GT(all, 0);
    std::printf("%d of %d reported correct words kept\n", kept, all);
    EXPECT_GE(static_cast<double>(kept) / all, kKeptFloor);
}

// The priors made from the word lists at build time: the words in lower
// case, each at the smallest list that holds it, found by edit distance.
TEST(CorrectModels, TheBuiltPriorsHoldTheListsWordsInLowerCase) {
    orthcorrect::WordPriors priors;
    ASSERT_EQ(priors.Open(kModels + "/en_US.priors"), orthcorrect::ModelStatus::kOk);
    struct Case {
        const char* word;  // Windows-1252
        int level;         // 0: not held; -1: any list
    } cases[] = {
        {"the", 35},      {"caf\xe9", -1}, {"\xe5ngstr\xf6m", -1},  // Capitalised in the lists
        {"se\xf1or", -1}, {"The", 0},      {"\xc5ngstr\xf6m", 0},  {"qzxv", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        if (c.level < 0) {
            EXPECT_NE(priors.Level(c.word), 0);
        } else {
            EXPECT_EQ(priors.Level(c.word), c.level);
        }
    }
    EXPECT_GT(priors.WordsAtLevel(35), 10000u);
    EXPECT_GT(priors.Count("the"), priors.Count("concerned"));
    EXPECT_GT(priors.TotalCount(), static_cast<uint64_t>(priors.Count("the")));
    std::vector<orthcorrect::NearWord> near;
    priors.Near("teh", 1, 1, 0, near);
    std::vector<std::string> words;
    for (const orthcorrect::NearWord& w : near) {
        EXPECT_LE(w.distance, 1);
        EXPECT_EQ(w.level, priors.Level(w.word));
        words.push_back(w.word);
    }
    EXPECT_NE(std::find(words.begin(), words.end(), "the"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "ten"), words.end());
}

}  // namespace
