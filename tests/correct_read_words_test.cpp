// Words that the session accepts but that were misread: a word read for
// another (of for or) and a letter read in the wrong case, corrected by
// OrthCorrectText over small model files made in a temporary folder.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "correct/priors_builder.h"
#include "orth.h"
#include "orth_correct.h"
#include "testutil.h"

namespace {

using orthtest::TempDir;
using orthtest::WriteFile;

constexpr uint16_t kLanguage = 24941;

const char* const kWords[] = {"a",     "and",   "applies", "are",      "broken",  "check", "file",
                              "fie",   "if",    "is",      "it",       "license", "list",  "links",
                              "of",    "one",   "or",      "packages", "read",    "see",   "send",
                              "the",   "this",  "three",   "think",    "to",      "two",   "under",
                              "until", "we",    "ways",    "will",     "wil",     "works", "you",
                              "bill",  "asked", "more",    "special",  "cases"};
// Word counts of prose, and pairs of words.
const char* const kCounts =
    "#orth-counts 1\n"
    "the\t500\n"
    "of\t300\n"
    "to\t250\n"
    "a\t200\n"
    "or\t100\n"
    "will\t60\n"
    "file\t40\n";
const char* const kContext =
    "#orth-bigrams 1\n"
    "the\t5000\n"
    "of\t3000\n"
    "or\t1000\n"
    "two\t600\n"
    "three\t400\n"
    "one\t500\n"
    "ways\t100\n"
    "will\t600\n"
    "file\t400\n"
    "send\t200\n"
    "we\t300\n"
    "links\t100\n"
    "are\t1000\n"
    "packages\t200\n"
    "cases\t100\n"
    "Cases\t30\n"
    "two or\t200\n"
    "or three\t150\n"
    "one of\t300\n"
    "of the\t1500\n"
    "the file\t150\n"
    "file to\t50\n"
    "we will\t100\n"
    "will send\t40\n"
    "the links\t20\n"
    "links are\t20\n"
    "the packages\t40\n"
    "packages are\t30\n"
    "special cases\t20\n"
    "cases are\t10\n";
// Meant, read, cost: r read as f, a dropped l.
const char* const kConfusions =
    "#orth-confusions 1\n"
    "@match\t0.005\n"
    "@substitute\t10\n"
    "@insert\t10.5\n"
    "@delete\t10.5\n"
    "r\tf\t3\n"
    "l\t\t3\n";

struct Change {
    std::string text;
    std::vector<uint16_t> sources;
};

class ReadWordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::map<std::string, uint8_t> levels;
        for (const char* word : kWords) levels[word] = 50;
        orthcorrect::WordCounts counts, context;
        ASSERT_TRUE(orthcorrect::ParseWordCounts(kCounts, &counts));
        ASSERT_TRUE(orthcorrect::ParseContextCounts(kContext, &context));
        WriteFile(models_.File("en_US.priors"), orthcorrect::BuildPriors(levels, counts, context));
        WriteFile(models_.File("ocr.confusions"), kConfusions);
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        int16_t lexicon = ORTH_CreateLex(session_, nullptr, kLanguage);
        ASSERT_GE(lexicon, 0);
        for (const char* word : kWords) {
            ASSERT_EQ(ORTH_AddToLex(session_, lexicon, word, KODA_ACTION_IGNORE, nullptr), 0);
        }
        ASSERT_EQ(OrthCorrectOpen(session_, models_.path().string().c_str(), &corrector_), KODA_OK);
    }
    void TearDown() override {
        OrthCorrectClose(corrector_);
        ORTH_CloseSession(session_);
    }

    // The text with its corrections applied, and where they come from.
    Change Corrected(const std::string& text, double minConfidence) {
        OrthCorrection found[8];
        int32_t count = OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()),
                                        minConfidence, found, 8);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, 8);
        Change change;
        int32_t at = 0;
        for (int32_t i = 0; i < count && i < 8; ++i) {
            change.text +=
                text.substr(static_cast<size_t>(at), static_cast<size_t>(found[i].offset - at));
            change.text += found[i].replacement;
            at = found[i].offset + found[i].length;
            change.sources.push_back(found[i].source);
        }
        change.text += text.substr(static_cast<size_t>(at));
        return change;
    }

    TempDir models_;
    int16_t session_ = -1;
    OrthCorrector* corrector_ = nullptr;
};

TEST_F(ReadWordsTest, AWordIsChangedOnlyWhereItsNeighboursWantAnotherFarMore) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"two of three ways", "two or three ways"},  // both neighbours want or
        {"we wil send the fie to you", "we will send the file to you"},
        {"one of the ways", "one of the ways"},  // they want of
        {"think of", "think of"},                // nothing known of the pair
        {"of", "of"},                            // no neighbours at all
        {"two of/three", "two of/three"},        // a path is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // However little the caller asks, a real word needs near certainty.
        Change change = Corrected(c.text, 0);
        EXPECT_EQ(change.text, c.expected);
        for (uint16_t source : change.sources) EXPECT_EQ(source, ORTH_CORRECT_REAL_WORD);
    }
    EXPECT_STREQ(OrthCorrectSourceName(ORTH_CORRECT_REAL_WORD), "real-word");
}

TEST_F(ReadWordsTest, ASmallLetterReadAsACapitalAtALineStartIsLowered) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"check that the\nPackages are read", "check that the\npackages are read"},
        {"check that the\nLinks are read", "check that the\nLinks are read"},  // L is no o or s
        {"see the Packages are read", "see the Packages are read"},  // inside a line: meant
        {"This License applies.\nRead the\nLicense and see",
         "This License applies.\nRead the\n"
         "License and see"},  // a defined term
        {"see this Packages list and the\nPackages are read",
         "see this Packages list and the\nPackages are read"},  // used Capitalised elsewhere
        {"We asked\nBill to see", "We asked\nBill to see"},     // a name
        {"the\nPackages List", "the\nPackages List"},           // a heading
        {"It works.\nPackages are read", "It works.\nPackages are read"},  // a sentence's start
        // The prose often writes it Capitalised inside a sentence (a noun).
        {"see the special\nCases are read", "see the special\nCases are read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Change change = Corrected(c.text, ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE);
        EXPECT_EQ(change.text, c.expected);
        for (uint16_t source : change.sources) EXPECT_EQ(source, ORTH_CORRECT_CASE);
    }
    EXPECT_STREQ(OrthCorrectSourceName(ORTH_CORRECT_CASE), "case");
}

TEST_F(ReadWordsTest, ACapitalIReadAsASmallOneStartsASentenceAgain) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"It works. if you see", "It works. If you see"},
        {"It works!\n\nit is read", "It works!\n\nIt is read"},
        {"see e.g. if it works", "see e.g. if it works"},  // an abbreviation's period
        {"two cases etc. in a list", "two cases etc. in a list"},
        {"read file.txt. if it works", "read file.txt. if it works"},  // a file name's period
        {"if it works", "if it works"},                                // the text's first word
        {"It works: if you see", "It works: if you see"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Corrected(c.text, ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE).text, c.expected);
    }
}

}  // namespace
