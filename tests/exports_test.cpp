/*
 * Checks the ORTH_ exports and the scoring behind their suggestion lists. SuggestScore and
 * LcsLength are first pinned on known values; ORTH_Suggest is then run against a small lexicon,
 * and the scores it writes are compared with SuggestScore or with fixed numbers. Outputs are
 * filled beforehand with marker values, so a test can tell what was written from what was left
 * alone. The remaining tests open a freshly compressed lexicon and read options before and after
 * their session is closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/suggest_score.h"
#include "orth.h"
#include "testutil.h"

namespace {

struct ScoreCase {
    const char* word;
    const char* suggestion;
    uint16_t score;
};

TEST(SuggestScore, WorkedValues) {
    // Pairs of equal length score the common subsequence's share of the word, rounded down: teh
    // and the share 2 of 3 letters, so 66. Word against word gets 3 of 4 because case counts. An
    // extra letter costs too: hello contains all of helo in order, yet the score is 78.
    const ScoreCase cases[] = {
        {"teh", "the", 66},
        {"recieve", "receive", 85},
        {"speling", "spelling", 86},
        {"helo", "hello", 78},
        {"Word", "word", 75},
        {"word", "word", 100},
        {"abc", "xyz", 0},
        {"", "word", 0},
        {"word", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SuggestScore(c.word, c.suggestion), c.score) << c.word << " / " << c.suggestion;
    }
    EXPECT_EQ(SuggestScore(nullptr, "word"), 0);
    EXPECT_EQ(LcsLength("speling", "spelling"), 7);
}

TEST(SuggestScore, LongTextsAreScoredOnTheirFirst99Characters) {
    std::string longWord(150, 'a');
    // The two texts first differ at the 100th character, so a full score shows that nothing from
    // there on is compared.
    std::string sameStart = std::string(99, 'a') + "bbbbb";
    EXPECT_EQ(LcsLength(longWord.c_str(), longWord.c_str()), 99);
    EXPECT_EQ(SuggestScore(longWord.c_str(), sameStart.c_str()), 100);
}

// Gives each test its own session with one empty lexicon. Closing the session is the only cleanup;
// no test closes the lexicon itself.
class ExportedSuggest : public ::testing::Test {
  protected:
    void SetUp() override {
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        lex_ = ORTH_CreateLex(session_, nullptr, 24941);
        ASSERT_GE(lex_, 0);
    }
    void TearDown() override { ORTH_CloseSession(session_); }
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
    void Add(const char* word) { ASSERT_EQ(ORTH_AddToLex(session_, lex_, word, 'i', nullptr), 0); }

    int16_t session_ = -1;
    int16_t lex_ = -1;
};

TEST_F(ExportedSuggest, CountsAndScoresEverySuggestionInListOrder) {
    for (const char* w : {"the", "ten", "tea"}) Add(w);
    char buffer[256];
    int16_t count = -1;
    // ORTH_Suggest is not told the array's length, so the array must have room for every
    // suggestion. 999 is far above a full score of 100 and marks untouched slots.
    uint16_t scores[5] = {999, 999, 999, 999, 999};
    ASSERT_EQ(ORTH_Suggest(session_, "teh", buffer, sizeof buffer, 10, &count, scores), 0);
    ASSERT_GE(count, 1);
    const char* entry = buffer;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(scores[i], SuggestScore("teh", entry)) << entry;
        // Each word ends in a NUL and one more NUL closes the list, so the step past the last word
        // lands on that closing NUL.
        entry += std::strlen(entry) + 1;
    }
    EXPECT_EQ(*entry, '\0');
    for (int i = count; i < 5; ++i) EXPECT_EQ(scores[i], 999);
}

// At depth 0 the lexicon offers the (73), ten (70) and tea (66); the export
// scores each against teh by their common subsequence: 66 all three. A
// buffer that ends inside the list is counted only as far as it holds whole
// words; the heap block is exactly the size given, so no read goes past it.
TEST_F(ExportedSuggest, CountsAndScoresTheListAsFarAsTheBufferHoldsIt) {
    for (const char* w : {"tea", "ten", "the"}) Add(w);
    using namespace std::string_literals;
    struct Case {
        int32_t size;
        int16_t result;
        std::string written;
        int16_t count;
    };
    // Each word takes 4 bytes and the closing NUL one more, so 13 is the smallest size that holds
    // all three. At 12 that last NUL no longer fits after tea, which is not counted; at 8 the same
    // happens to ten. The s suffix keeps the NULs inside the literals.
    const Case cases[] = {
        {64, 0, "the\0ten\0tea\0\0"s, 3},
        {13, 0, "the\0ten\0tea\0\0"s, 3},
        {12, KODA_ERR_BUFFER_TOO_SMALL, "the\0ten\0"s, 2},
        {8, KODA_ERR_BUFFER_TOO_SMALL, "the\0"s, 1},
        {3, KODA_ERR_BUFFER_TOO_SMALL, "\0"s, 0},
        {1, KODA_ERR_BUFFER_TOO_SMALL, "\0"s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> buffer(static_cast<size_t>(c.size), 'x');
        int16_t count = -1;
        uint16_t scores[5] = {999, 999, 999, 999, 999};
        EXPECT_EQ(ORTH_Suggest(session_, "teh", buffer.data(), c.size, 0, &count, scores),
                  c.result);
        EXPECT_EQ(std::string(buffer.data(), c.written.size()), c.written);
        EXPECT_EQ(count, c.count);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(scores[i], i < c.count ? 66 : 999) << i;
    }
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
    // There is no room even for a closing NUL, yet the count is still set to 0. The result code is
    // left unchecked.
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

// The export opens every compressed lexicon file as the file-based kind,
// without a budget for its segments.
TEST(ExportedOpenLex, CompressedFilesBecomeFileBasedLexiconsWithoutBudget) {
    orthtest::TempDir dir;
    const std::string lexicon = dir.File("words.clx");
    orthtest::WriteFile(dir.File("suffixes.txt"), "s\r\n");
    orthtest::WriteFile(dir.File("words.txt"), "walk\r\nwalks\r\n");
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    int32_t errLine = 0;
    ASSERT_EQ(KODA_CompressLexInit(session, lexicon.c_str(), dir.File("suffixes.txt").c_str(),
                                   24941, &errLine),
              0);
    ASSERT_EQ(KODA_CompressLexFile(session, dir.File("words.txt").c_str(), &errLine), 0);
    ASSERT_EQ(KODA_CompressLexEnd(session), 0);

    int16_t lexId = ORTH_OpenLex(session, lexicon.c_str());
    ASSERT_EQ(lexId, 0);
    // Reads the engine's own record, since ORTH_OpenLex returns just an id and tells neither kind
    // nor budget.
    const LexiconRecord* lex = SessionLexicon(session, lexId);
    ASSERT_NE(lex, nullptr);
    EXPECT_EQ(lex->kind, LEX_KIND_FCLEX);
    EXPECT_EQ(lex->u.fc.budget, 0);
    EXPECT_EQ(ORTH_CheckWord(session, "walks", nullptr, 0), KODA_CHECK_OK);
    EXPECT_EQ(ORTH_OpenLex(session, dir.File("missing.clx").c_str()), KODA_ERR_OPEN_FAILED);
    EXPECT_EQ(ORTH_CloseSession(session), 0);
}

TEST(ExportedOptions, GetOptionGivesBitsAndBadSessionAsThirtyTwoBitValues) {
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    EXPECT_EQ(ORTH_GetOption(session, KODA_OPT_CASE_SENSITIVE), 1);
    EXPECT_EQ(ORTH_GetOption(session, KODA_OPT_IGNORE_CAPPED_WORDS), 0);
    EXPECT_EQ(ORTH_SetOption(session, KODA_OPT_IGNORE_CAPPED_WORDS, 1), 0);
    EXPECT_EQ(ORTH_GetOption(session, KODA_OPT_IGNORE_CAPPED_WORDS), 1);
    EXPECT_EQ(ORTH_CloseSession(session), 0);
    // The session is closed by now, so its id is stale. A 16-bit -2 widened without its sign would
    // read 65534, which the next comparison would catch.
    int32_t bad = ORTH_GetOption(session, KODA_OPT_CASE_SENSITIVE);
    EXPECT_EQ(bad, -2);
    // The bad session is what gets reported, although the buffer is null as well.
    EXPECT_EQ(ORTH_Suggest(session, "word", nullptr, 0, 10, nullptr, nullptr),
              KODA_ERR_BAD_SESSION);
}

}  // namespace
