#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/api.h"
#include "exports/suggest_score.h"
#include "orth.h"
#include "testutil.h"

namespace {

struct ScoreCase {
    const char* word;
    const char* suggestion;
    uint16_t score;
};

TEST(SuggestScore, WorkedValues) {
    const ScoreCase cases[] = {
        {"teh", "the", 66},         {"recieve", "receive", 85}, {"speling", "spelling", 86},
        {"helo", "hello", 78},      {"Word", "word", 75},       {"word", "word", 100},
        {"abc", "xyz", 0},          {"", "word", 0},            {"word", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SuggestScore(c.word, c.suggestion), c.score) << c.word << " / " << c.suggestion;
    }
    EXPECT_EQ(SuggestScore(nullptr, "word"), 0);
    EXPECT_EQ(LcsLength("speling", "spelling"), 7);
}

TEST(SuggestScore, LongTextsAreScoredOnTheirFirst99Characters) {
    std::string longWord(150, 'a');
    std::string sameStart = std::string(99, 'a') + "bbbbb";
    EXPECT_EQ(LcsLength(longWord.c_str(), longWord.c_str()), 99);
    EXPECT_EQ(SuggestScore(longWord.c_str(), sameStart.c_str()), 100);
}

class ExportedSuggest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        lex_ = ORTH_CreateLex(session_, nullptr, 24941);
        ASSERT_GE(lex_, 0);
    }
    void TearDown() override { ORTH_CloseSession(session_); }
    void Add(const char* word) { ASSERT_EQ(ORTH_AddToLex(session_, lex_, word, 'i', nullptr), 0); }

    int16_t session_ = -1;
    int16_t lex_ = -1;
};

TEST_F(ExportedSuggest, CountsAndScoresEverySuggestionInListOrder) {
    for (const char* w : {"the", "ten", "tea"}) Add(w);
    char buffer[256];
    int16_t count = -1;
    uint16_t scores[5] = {999, 999, 999, 999, 999};
    ASSERT_EQ(ORTH_Suggest(session_, "teh", buffer, sizeof buffer, 10, &count, scores), 0);
    ASSERT_GE(count, 1);
    const char* entry = buffer;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(scores[i], SuggestScore("teh", entry)) << entry;
        entry += std::strlen(entry) + 1;
    }
    EXPECT_EQ(*entry, '\0');
    for (int i = count; i < 5; ++i) EXPECT_EQ(scores[i], 999);
}

TEST_F(ExportedSuggest, NothingToSuggestLeavesAnEmptyList) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    int16_t count = -1;
    uint16_t scores[5] = {999, 999, 999, 999, 999};
    EXPECT_EQ(ORTH_Suggest(session_, "qqqqzz", buffer, sizeof buffer, 10, &count, scores), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(scores[0], 999);
}

TEST_F(ExportedSuggest, BufferOfSizeZeroOrLessIsNeverWritten) {
    Add("the");
    for (int32_t size : {0, -5}) {
        char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        int16_t count = -1;
        uint16_t scores[5] = {999, 999, 999, 999, 999};
        ORTH_Suggest(session_, "teh", buffer, size, 10, &count, scores);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(scores[0], 999);
        EXPECT_EQ(buffer[0], 'x');
    }
}

TEST_F(ExportedSuggest, NullOutputsAreNotWritten) {
    Add("the");
    char buffer[64];
    EXPECT_EQ(ORTH_Suggest(session_, "teh", buffer, sizeof buffer, 10, nullptr, nullptr), 0);
    EXPECT_STREQ(buffer, "the");
}

TEST(ExportedOptions, GetOptionGivesBitsAndBadSessionAsThirtyTwoBitValues) {
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    EXPECT_EQ(ORTH_GetOption(session, KODA_OPT_CASE_SENSITIVE), 1);
    EXPECT_EQ(ORTH_GetOption(session, KODA_OPT_IGNORE_CAPPED_WORDS), 0);
    EXPECT_EQ(ORTH_SetOption(session, KODA_OPT_IGNORE_CAPPED_WORDS, 1), 0);
    EXPECT_EQ(ORTH_GetOption(session, KODA_OPT_IGNORE_CAPPED_WORDS), 1);
    EXPECT_EQ(ORTH_CloseSession(session), 0);
    int32_t bad = ORTH_GetOption(session, KODA_OPT_CASE_SENSITIVE);
    EXPECT_EQ(bad, -2);
    EXPECT_EQ(ORTH_Suggest(session, "word", nullptr, 0, 10, nullptr, nullptr), KODA_ERR_BAD_SESSION);
}

}  // namespace
