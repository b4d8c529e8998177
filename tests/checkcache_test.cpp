// The session's cache of recent word checks: a word checked again gets the
// same answer as a fresh check, whatever changed in between.
#include "engine/checkcache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "engine/api.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::EngineTest;

struct Answer {
    int16_t result;
    std::string replacement;
    bool operator==(const Answer&) const = default;
};

Answer Check(int16_t session, const char* word, int16_t size = KODA_WORD_BUFFER) {
    char buffer[KODA_WORD_BUFFER + 8];
    std::memset(buffer, 'Z', sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    int16_t result = KODA_CheckWord(session, word, buffer, size);
    return {result, buffer};
}

// The same words checked twice in one session and once each in a session
// that has checked nothing else give the same answers.
class CheckCacheTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string list =
            "colour\tAcolor\r\nteh\tathe\r\nrecieve\tcreceive\r\nParis\ti\r\n"
            "ain't\te\r\nwell\ti\r\nknown\ti\r\n";
        orthtest::WriteFile(dir_.File("words.lex"), "#LID 24941\r\n" + list);
        std::string words = "apple\r\nbanana\r\ncherry\r\nwalk\r\nwalks\r\nParis\r\n";
        orthtest::WriteFile(dir_.File("words.txt"), words);
        orthtest::WriteFile(dir_.File("suffixes.txt"), "s\r\ned\r\n");
        int16_t s = KODA_OpenSession();
        int32_t line = 0;
        ASSERT_GE(
            KODA_CompressLexInit(s, clx().c_str(), dir_.File("suffixes.txt").c_str(), 24941, &line),
            0);
        ASSERT_GE(KODA_CompressLexFile(s, dir_.File("words.txt").c_str(), &line), 0);
        ASSERT_GE(KODA_CompressLexEnd(s), 0);
        KODA_CloseSession(s);
    }
    std::string clx() const { return dir_.File("words.clx"); }

    orthtest::TempDir dir_;
};

// A session with a memory lexicon of change entries and the compressed one.
int16_t OpenChecking(int16_t session, const std::string& clx, uint32_t extraOptions) {
    EXPECT_GE(KODA_CreateLex(session, nullptr, 24941), 0);
    EXPECT_GE(KODA_AddToLex(session, 0, "colour", 'A', "color"), 0);
    EXPECT_GE(KODA_AddToLex(session, 0, "teh", 'a', "the"), 0);
    EXPECT_GE(KODA_AddToLex(session, 0, "recieve", 'c', "receive"), 0);
    EXPECT_GE(KODA_OpenLex(session, clx.c_str(), 0), 0);
    if (extraOptions != 0) KODA_SetOption(session, extraOptions, 1);
    return session;
}

TEST_F(CheckCacheTest, RepeatedChecksAnswerAsFreshOnes) {
    const char* words[] = {"apple",  "Apple",      "APPLE",   "aple",  "colour", "Colour", "COLOUR",
                           "teh",    "Teh",        "recieve", "paris", "Paris",  "ain't",  "walks",
                           "walk's", "well-known", "3apples", "",      "x",      "apple'"};
    for (uint32_t extra : {0u, KODA_OPT_CASE_SENSITIVE | KODA_OPT_REPORT_CAPITALIZATION,
                           KODA_OPT_SPLIT_HYPHENATED | KODA_OPT_REPORT_MIXED_DIGITS}) {
        int16_t cached = OpenChecking(Open(), clx(), extra);
        for (int16_t size : {int16_t{KODA_WORD_BUFFER}, int16_t{3}, int16_t{1}}) {
            for (const char* w : words) {
                Answer first = Check(cached, w, size);
                EXPECT_EQ(Check(cached, w, size), first) << w << " size " << size;
                // A session of its own that never met the word answers alike.
                int16_t fresh = OpenChecking(Open(), clx(), extra);
                EXPECT_EQ(Check(fresh, w, size), first) << w << " size " << size;
                KODA_CloseSession(fresh);
            }
        }
        KODA_CloseSession(cached);
    }
}

TEST_F(CheckCacheTest, ChangesToLexiconsAndOptionsAreSeenAtOnce) {
    int16_t s = Open();
    int16_t memory = KODA_CreateLex(s, nullptr, 24941);
    int16_t compressed = KODA_OpenLex(s, clx().c_str(), 0);
    EXPECT_EQ(Check(s, "zebra").result, KODA_CHECK_MISSPELLED);
    ASSERT_GE(KODA_AddToLex(s, memory, "zebra", 'i', nullptr), 0);
    EXPECT_EQ(Check(s, "zebra").result, KODA_CHECK_OK);
    ASSERT_GE(KODA_AddToLex(s, memory, "zebra", 'a', "horse"), 0);
    EXPECT_EQ(Check(s, "zebra"), (Answer{KODA_CHECK_AUTO_CHANGE, "horse"}));

    EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_OK);
    ASSERT_EQ(KODA_CloseLex(s, compressed), KODA_OK);
    EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_MISSPELLED);
    ASSERT_GE(KODA_OpenLex(s, clx().c_str(), -1), 0);
    EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_OK);

    EXPECT_EQ(Check(s, "APPLE").result, KODA_CHECK_OK);  // all capitals are ignored by default
    KODA_SetOption(s, KODA_OPT_IGNORE_ALL_CAPS, 0);
    KODA_SetOption(s, KODA_OPT_SPELL_CHECK, 0);
    EXPECT_EQ(Check(s, "aple").result, KODA_CHECK_OK);
    KODA_SetOption(s, KODA_OPT_SPELL_CHECK, 1);
    EXPECT_EQ(Check(s, "aple").result, KODA_CHECK_MISSPELLED);
}

// Words with replacements of their own, checked again and again between
// other words that take slots beside theirs and push them out: each check
// gives the replacement a fresh check gave, whether the word was kept,
// moved within its set or forgotten in between.
TEST_F(CheckCacheTest, ReplacementsSurviveWordsCheckedInBetween) {
    int16_t s = Open();
    int16_t memory = KODA_CreateLex(s, nullptr, 24941);
    ASSERT_GE(KODA_OpenLex(s, clx().c_str(), 0), 0);
    std::vector<std::string> changed;
    for (int i = 0; i < 256; ++i) {
        changed.push_back("wrong" + std::to_string(i));
        std::string right = "right" + std::to_string(i) + "-ward";
        ASSERT_GE(
            KODA_AddToLex(s, memory, changed.back().c_str(), i % 2 ? 'a' : 'c', right.c_str()), 0);
    }
    // The words in between have replacements of their own too, which take
    // the place of the ones they push back.
    constexpr int kRounds = 1500;
    constexpr int kBetween = 4;
    for (int i = 0; i < kRounds * kBetween; ++i) {
        ASSERT_GE(KODA_AddToLex(s, memory, ("filler" + std::to_string(i)).c_str(), 'a',
                                ("fixed" + std::to_string(i)).c_str()),
                  0);
    }
    std::vector<Answer> expected;
    for (const std::string& w : changed) expected.push_back(Check(s, w.c_str()));
    EXPECT_EQ(expected[1], (Answer{KODA_CHECK_AUTO_CHANGE, "right1-ward"}));
    int filler = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kBetween; ++i, ++filler) {
            std::string word = "filler" + std::to_string(filler);
            ASSERT_EQ(Check(s, word.c_str()),
                      (Answer{KODA_CHECK_AUTO_CHANGE, "fixed" + std::to_string(filler)}));
        }
        for (size_t i = 0; i < changed.size(); ++i) {
            ASSERT_EQ(Check(s, changed[i].c_str()), expected[i])
                << changed[i] << " round " << round;
        }
    }
}

// A disk-file text lexicon takes in its file's changes by another program
// at its next addition: the checks that follow see them.
TEST_F(CheckCacheTest, ADiskFileLexiconsMergedFileIsSeenAtOnce) {
    int16_t s = Open();
    std::string path = dir_.File("words.lex");
    int16_t lex = KODA_OpenLex(s, path.c_str(), 0);
    ASSERT_GE(lex, 0);
    EXPECT_EQ(Check(s, "teh"), (Answer{KODA_CHECK_AUTO_CHANGE, "the"}));
    EXPECT_EQ(Check(s, "zebra").result, KODA_CHECK_MISSPELLED);
    orthtest::WriteFile(path, "#LID 24941\r\nzebra\ti\r\nteh\tathee\r\n");
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    ASSERT_GE(KODA_AddToLex(s, lex, "okapi", 'i', nullptr), 0);
    EXPECT_EQ(Check(s, "zebra").result, KODA_CHECK_OK);
    EXPECT_EQ(Check(s, "okapi").result, KODA_CHECK_OK);
    EXPECT_EQ(Check(s, "teh"), (Answer{KODA_CHECK_AUTO_CHANGE, "thee"}));
}

// A session whose cache cannot be allocated on its first check checks
// uncached, with the same answers; sessions open side by side each answer
// from their own cache, and a closed session's tells a new one nothing.
TEST_F(CheckCacheTest, SessionsWithAndWithoutACacheAnswerRight) {
    int16_t uncached = Open();
    ASSERT_GE(KODA_OpenLex(uncached, clx().c_str(), -1), 0);
    KodaAllocFailAfter(0, 1);
    Answer refused = Check(uncached, "apple");
    KodaAllocFailAfter(-1, 0);
    EXPECT_EQ(refused.result, KODA_CHECK_OK);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Check(uncached, "apple").result, KODA_CHECK_OK);
        EXPECT_EQ(Check(uncached, "aple").result, KODA_CHECK_MISSPELLED);
    }

    int16_t sessions[6];
    for (int16_t& s : sessions) {
        s = Open();
        EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_MISSPELLED);
        ASSERT_GE(KODA_OpenLex(s, clx().c_str(), 0), 0);
        EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_OK);
        EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_OK);
    }
    for (int16_t s : sessions) EXPECT_EQ(Check(s, "walks").result, KODA_CHECK_OK);
    for (int16_t s : sessions) KODA_CloseSession(s);
    int16_t s = Open();
    EXPECT_EQ(Check(s, "apple").result, KODA_CHECK_MISSPELLED);
    KODA_CloseSession(uncached);
}

}  // namespace
