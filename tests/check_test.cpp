// Word checking: ignore rules, lookups with their case and accent
// fallbacks, split and run-together words, the reports and their
// replacements, and the text walk with its doubled-word report.
#include "engine/check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "engine/api.h"
#include "engine/extract.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/mclex.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

// A session with one memory lexicon, reached through the engine interface.
class CheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        liveAtStart_ = KodaAllocLive();
        session_ = KODA_OpenSession();
        ASSERT_GE(session_, 0);
        lexicon_ = KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE);
        ASSERT_GE(lexicon_, 0);
    }
    void TearDown() override {
        KODA_CloseSession(session_);
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "blocks leaked";
    }

    // Entries separated by blanks, each "word" (action i) or
    // "word:action:otherWord".
    void AddEntries(const std::string& entries, int16_t lexicon = -1) {
        std::istringstream in(entries);
        std::string entry;
        while (in >> entry) {
            std::string word = entry.substr(0, entry.find(':'));
            char action = KODA_ACTION_IGNORE;
            std::string other;
            if (entry.size() > word.size() + 1) {
                action = entry[word.size() + 1];
                if (entry.size() > word.size() + 3) other = entry.substr(word.size() + 3);
            }
            ASSERT_EQ(KODA_AddToLex(session_, lexicon < 0 ? lexicon_ : lexicon, word.c_str(),
                                    static_cast<uint16_t>(action),
                                    other.empty() ? nullptr : other.c_str()),
                      0)
                << entry;
        }
    }
    void SetOptions(uint32_t on, uint32_t off) {
        if (on != 0) KODA_SetOption(session_, on, 1);
        if (off != 0) KODA_SetOption(session_, off, 0);
    }
    int16_t Check(const char* word, std::string* replacement = nullptr) {
        char buffer[KODA_WORD_BUFFER] = "untouched";
        int16_t result = KODA_CheckWord(session_, word, buffer, sizeof buffer);
        if (replacement != nullptr) *replacement = buffer;
        return result;
    }
    uint32_t Options() { return SessionLookup(session_)->options; }
    // A fresh session with an empty lexicon and the default options.
    void StartOver() {
        TearDown();
        SetUp();
    }

    // CheckText over the session's lexicons, with the session's options
    // plus `on` and less `off`.
    int16_t CheckTextAt(const char* text, uint32_t on, uint32_t off, int32_t* cursor,
                        std::string* word) {
        LexiconRecord** lexicons = SessionLexicons(SessionLookup(session_));
        EXPECT_NE(lexicons, nullptr);
        char wordBuffer[KODA_WORD_BUFFER] = "";
        char replacement[KODA_WORD_BUFFER] = "";
        uint32_t options = (Options() | on) & ~off;
        int16_t result = CheckText(text, lexicons, options, cursor, wordBuffer, sizeof wordBuffer,
                                   replacement, sizeof replacement);
        *word = wordBuffer;
        return result;
    }

    int16_t session_ = -1;
    int16_t lexicon_ = -1;
    long liveAtStart_ = 0;
};

constexpr uint32_t kCaseSensitive = KODA_OPT_CASE_SENSITIVE;
constexpr uint32_t kAccentedCapitals = KODA_OPT_ACCENTED_CAPITALS;
constexpr uint32_t kNonAlpha = KODA_OPT_IGNORE_NON_ALPHA;

TEST_F(CheckTest, ResultsAndReplacements) {
    struct Case {
        const char* entries;
        uint32_t on;   // options set on top of the defaults
        uint32_t off;  // default options cleared
        const char* word;
        int16_t result;
        const char* replacement;  // null: not checked
    };
    const Case cases[] = {
        {"", 0, 0, "", 0, nullptr},
        {"", 0, 0, "'s", 0, nullptr},  // nothing left once the ending is off
        {"", 0, 0, "wrod", 1, "wrod"},
        {"", 0, KODA_OPT_SPELL_CHECK, "wrod", 0, nullptr},
        // Case fallbacks of a case-sensitive lookup.
        {"paris", 0, 0, "Paris", 0, nullptr},
        {"paris", 0, 0, "PARIS", 0, nullptr},
        {"Paris", 0, 0, "paris", 9, "Paris"},
        {"NASA", 0, 0, "nasa", 9, "NASA"},
        {"Paris", 0, 0, "pariss", 1, "pariss"},
        {"Paris", 0, kCaseSensitive, "paris", 0, nullptr},
        {"Paris", 0, kCaseSensitive, "pariss", 1, "pariss"},  // never a capitalisation finding
        {"Paris", 0, KODA_OPT_REPORT_CAPITALIZATION, "paris", 1, "paris"},
        // Any action of the Capitalised form counts; without case sensitivity
        // the lookup itself finds the excluded entry and nothing more is said.
        {"Paris:e", 0, 0, "paris", 9, "Paris"},
        {"Paris:e", 0, kCaseSensitive, "paris", 1, ""},
        // Actions and case-matched replacements.
        {"color:A:colour", 0, 0, "COLOR", 2, "COLOUR"},
        {"color:a:colour", 0, 0, "COLOR", 2, "colour"},
        {"color:C:colour", 0, 0, "Color", 4, "Colour"},
        {"teh:e", 0, 0, "teh", 1, nullptr},
        // Hyphenated words part by part.
        {"well known", 0, 0, "well-known", 0, nullptr},
        {"well known", 0, 0, "well-knwon", 1, "knwon"},
        {"well known", 0, KODA_OPT_SPLIT_HYPHENATED, "well-knwon", 1, "well-knwon"},
        {"teh:a:the", 0, 0, "teh-xyz", 2, "the"},
        {"can t", KODA_OPT_SPLIT_CONTRACTIONS, KODA_OPT_STRIP_POSSESSIVES, "can't", 0, nullptr},
        // Run-together words.
        {"sun flower pot", KODA_OPT_RUN_TOGETHER, 0, "sunflower", 0, nullptr},
        {"sun flower pot", KODA_OPT_RUN_TOGETHER, 0, "sunflowerpot", 0, nullptr},
        {"sun flower pot", KODA_OPT_RUN_TOGETHER, 0, "sunflowe", 1, nullptr},
        {"sun flower pot", 0, 0, "sunflower", 1, nullptr},
        {"a sun", KODA_OPT_RUN_TOGETHER, 0, "asun", 1,
         nullptr},  // the left part needs 2 characters
        // Digits and mixed case.
        {"", KODA_OPT_REPORT_MIXED_DIGITS, 0, "abc12def", 33, "abc 12 def"},
        {"", KODA_OPT_REPORT_MIXED_DIGITS, 0, "12abc", 33, "12 abc"},
        {"abc12def", KODA_OPT_REPORT_MIXED_DIGITS, 0, "abc12def", 32, "abc 12 def"},
        {"", KODA_OPT_IGNORE_MIXED_DIGITS, 0, "abc12def", 0, nullptr},
        {"hello", KODA_OPT_REPORT_MIXED_CASE, 0, "HEllo", 17, "Hello"},
        {"hello", KODA_OPT_REPORT_MIXED_CASE, 0, "mcDONALD", 17, "mcdonald"},
        {"hello", KODA_OPT_IGNORE_MIXED_CASE, 0, "mcDONALD", 0, nullptr},
        // Other ignore rules.
        {"", KODA_OPT_IGNORE_CAPPED_WORDS, 0, "Wrod", 0, nullptr},
        {"", KODA_OPT_IGNORE_ALL_CAPS, 0, "WROD", 0, nullptr},
        {"", KODA_OPT_IGNORE_ALL_CAPS, 0, "WR'OD", 1, nullptr},
        {"", 0, 0, "--", 0, nullptr},
        {"", 0, kNonAlpha, "--", 1, nullptr},
        // Domain names, URLs and paths.
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "readme.txt", 0, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "3.14", 0, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "http://x", 0, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "abc/def", 0, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "www.abc.com/x", 0, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "readme.abcdef", 1, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "abcde/x", 1, nullptr},
        {"", KODA_OPT_IGNORE_DOMAIN_NAMES, kNonAlpha, "a.b", 1, nullptr},
        {"", 0, kNonAlpha, "readme.txt", 1, nullptr},
        // Accented capitals when capitals may not carry accents.
        {"\xC9"
         "cole",
         0, kAccentedCapitals, "ECOLE", 0, nullptr},
        {"\xC9"
         "cole",
         0, kAccentedCapitals,
         "\xC9"
         "COLE",
         1, ""},
        {"\xC9"
         "cole",
         0, 0, "ECOLE", 1, nullptr},
        {"\xC9t\xE9", 0, kAccentedCapitals, "Et\xE9", 0, nullptr},
        {"\xE9l\xE8ve", 0, kAccentedCapitals, "ELEVE", 0, nullptr},
        {"\xE9l\xE8ve", 0, kAccentedCapitals, "ELEVES", 1, nullptr},
        {"", 0, kAccentedCapitals, "AEIOUAEIOUAEIOUAEIOUAEIOU", 1, nullptr},  // a bounded walk
        {"\xD0ing", 0, kAccentedCapitals, "\xD0ing", 1, ""},  // Ð has no base letter
        // Entity references and possessives.
        {"caf\xE9", KODA_OPT_HTML, 0, "caf&eacute;", 0, nullptr},
        {"caf\xE9", 0, 0, "caf&eacute;", 1, nullptr},
        {"Jone:a:Jones", 0, 0, "Jone's", 2, "Jones'"},
        {"Jonn:a:Jon", 0, 0, "Jonn's", 2, "Jon's"},
        {"dog", 0, 0, "dog's", 0, "'s"},  // the found entry's empty text gets the ending
        {"dog", 0, KODA_OPT_STRIP_POSSESSIVES, "dog's", 1, "dog's"},
    };
    for (const Case& c : cases) {
        StartOver();
        AddEntries(c.entries);
        SetOptions(c.on, c.off);
        std::string replacement;
        EXPECT_EQ(Check(c.word, &replacement), c.result) << c.word << " with " << c.entries;
        if (c.replacement != nullptr) {
            EXPECT_EQ(replacement, c.replacement) << c.word << " with " << c.entries;
        }
    }
}

TEST(ActionResult, MapsActionsToFindings) {
    struct Case {
        int16_t action;
        int16_t result;
    };
    const Case cases[] = {{'a', 2}, {'A', 2}, {'c', 4}, {'C', 4}, {'e', 1}, {'i', 0}, {'x', 0}};
    for (const Case& c : cases) EXPECT_EQ(ActionResult(c.action), c.result) << char(c.action);
}

TEST_F(CheckTest, RunTogetherSearchStaysFastOnLongWords) {
    // Every cut into a and aa leaves an acceptable left part; the last letter
    // fails them all. The search must not try every way of cutting the word.
    AddEntries("aa aaa");
    SetOptions(KODA_OPT_RUN_TOGETHER, 0);
    const std::string failing = std::string(79, 'a') + "b";
    EXPECT_EQ(Check(failing.c_str()), 1);
    EXPECT_EQ(Check(std::string(80, 'a').c_str()), 0);
}

TEST_F(CheckTest, FirstLexiconInListOrderAnswers) {
    int16_t second = KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE);
    ASSERT_GE(second, 0);
    AddEntries("teh:a:the");
    AddEntries("teh:e", second);
    std::string replacement;
    EXPECT_EQ(Check("teh", &replacement), 2);
    EXPECT_EQ(replacement, "the");

    // A closed lexicon keeps its slot in the list and is passed over.
    ASSERT_EQ(KODA_CloseLex(session_, lexicon_), 0);
    EXPECT_EQ(Check("teh"), 1);
}

TEST_F(CheckTest, ReplacementBufferIsAlwaysBounded) {
    AddEntries("color:A:colour Paris Jone:a:Jones");
    SetOptions(KODA_OPT_REPORT_MIXED_CASE | KODA_OPT_REPORT_MIXED_DIGITS, 0);
    const char* words[] = {"wrod", "HEllo", "abc12def", "COLOR", "paris", "Jone's", "well-knwon"};
    for (const char* word : words) {
        char one[2] = {'x', '#'};
        EXPECT_NE(KODA_CheckWord(session_, word, one, 1), 0) << word;
        EXPECT_EQ(one[0], '\0') << word;
        EXPECT_EQ(one[1], '#') << word;

        char small[5] = {'x', 'x', 'x', 'x', '#'};
        KODA_CheckWord(session_, word, small, 4);
        EXPECT_LE(std::strlen(small), 3u) << word;
        EXPECT_EQ(small[4], '#') << word;
    }
    // A null replacement means none.
    EXPECT_EQ(KODA_CheckWord(session_, "HEllo", nullptr, 0), 17);
}

TEST_F(CheckTest, DigitSplitInsertsBlanksOnlyWhileTheyFit) {
    SetOptions(KODA_OPT_REPORT_MIXED_DIGITS, 0);
    struct Case {
        int16_t size;
        const char* replacement;
    };
    const Case cases[] = {
        {81, "abc 12 def"}, {11, "abc 12 def"}, {10, "abc 12def"}, {9, "abc12def"}, {5, "abc1"}};
    for (const Case& c : cases) {
        char buffer[KODA_WORD_BUFFER];
        EXPECT_EQ(KODA_CheckWord(session_, "abc12def", buffer, c.size), 33);
        EXPECT_STREQ(buffer, c.replacement) << c.size;
    }
}

TEST_F(CheckTest, ChecksOnlyTheFirstEightyCharacters) {
    const std::string stored(80, 'a');
    AddEntries(stored);
    EXPECT_EQ(Check((stored + "bbbbbbbbbb").c_str()), 0);
    std::string replacement;
    EXPECT_EQ(Check((std::string(79, 'a') + "cdd").c_str(), &replacement), 1);
    EXPECT_EQ(replacement, std::string(79, 'a') + "c");
}

TEST_F(CheckTest, SingleWordCheckMovesToTheMisspelledPart) {
    AddEntries("well known");
    int32_t cursor = 0;
    std::string word;
    EXPECT_EQ(CheckTextAt("well-knwon", KODA_OPT_SINGLE_WORD, 0, &cursor, &word), 1);
    EXPECT_EQ(cursor, 5);
    EXPECT_EQ(word, "knwon");

    cursor = 0;
    EXPECT_EQ(CheckTextAt("well-known", KODA_OPT_SINGLE_WORD, 0, &cursor, &word), 64);
    EXPECT_EQ(cursor, 0);
}

// A single word is the text from the cursor on, at most 80 characters of
// it, however long the text runs past them or however short it stops.
TEST_F(CheckTest, SingleWordCheckReadsAtMost80CharactersFromTheCursor) {
    AddEntries("own");
    const std::string longText = "xx " + std::string(100, 'q') + " tail";
    struct Case {
        std::string text;
        int32_t cursor;
        int16_t result;
        std::string word;
    } cases[] = {
        {longText, 3, 1, std::string(80, 'q')},
        {"known", 2, 64, "own"},
        {"known", 5, 64, ""},
        {"known", 40, 64, ""},
    };
    for (const Case& c : cases) {
        int32_t cursor = c.cursor;
        std::string word;
        EXPECT_EQ(CheckTextAt(c.text.c_str(), KODA_OPT_SINGLE_WORD, 0, &cursor, &word), c.result)
            << c.text << " at " << c.cursor;
        EXPECT_EQ(word, c.word) << c.text << " at " << c.cursor;
    }
}

TEST_F(CheckTest, TextWalkStopsAtTheFirstFinding) {
    AddEntries("the a is well known");
    SetOptions(KODA_OPT_REPORT_DOUBLED_WORD, 0);
    struct Case {
        const char* text;
        uint32_t off;  // options cleared for this walk
        int32_t start;
        int16_t result;
        int32_t cursor;
        const char* word;
    };
    const Case cases[] = {
        {"the wrod is", 0, 0, 1, 4, "wrod"},
        {"is well-knwon", 0, 0, 1, 8, "knwon"},
        {"the the", 0, 0, 128, 4, "the"},
        {"the  \n the", 0, 0, 128, 7, "the"},
        {"the, the", 0, 0, 64, -1, nullptr},
        {"a a", 0, 2, 128, 2, "a"},  // the word before the start counts
        {"The the", 0, 0, 64, -1, nullptr},
        {"The the", kCaseSensitive, 0, 128, 4, "the"},
        {"the the", KODA_OPT_REPORT_DOUBLED_WORD, 0, 64, -1, nullptr},
        {"the wrod wrod", 0, 9, 129, 9, "wrod"},
        {"... !!", 0, 0, 64, -1, nullptr},
        {"is well known", 0, 0, 64, -1, nullptr},
    };
    for (const Case& c : cases) {
        int32_t cursor = c.start;
        std::string word;
        EXPECT_EQ(CheckTextAt(c.text, 0, c.off, &cursor, &word), c.result) << c.text;
        if (c.word != nullptr) {
            EXPECT_EQ(cursor, c.cursor) << c.text;
            EXPECT_EQ(word, c.word) << c.text;
        }
    }
}

// Capitals without accents against a compressed lexicon file that holds only
// "École" (\311 is É), opened through KODA_OpenLex as either compressed kind.
// The lexicon leaves the replacement buffer alone, so it holds the raw word.
TEST_F(CheckTest, AccentedCapitalsAgainstACompressedLexiconFile) {
    orthtest::TempDir dir;
    const std::string words = dir.File("words.txt");
    const std::string suffixes = dir.File("suffixes.txt");
    const std::string lexicon = dir.File("ecole.clx");
    orthtest::WriteFile(words, "\311cole\r\n");
    orthtest::WriteFile(suffixes, "");
    int32_t errLine = 0;
    ASSERT_EQ(KODA_CompressLexInit(session_, lexicon.c_str(), suffixes.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              0);
    ASSERT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), 0);
    ASSERT_EQ(KODA_CompressLexEnd(session_), 0);

    struct Case {
        bool accentedCapitals;
        const char* word;
        int16_t result;
        const char* replacement;
    };
    const Case cases[] = {
        // ÉCOLE is found without case and reported for its accented capital.
        {false, "\311COLE", 1, "ECOLE"},
        // ECOLE is found through its variant ÉCOLE, which matches École.
        {false, "ECOLE", 0, "ECOLE"},
        {true, "\311COLE", 0, "\311COLE"},
        {true, "ECOLE", 1, "ECOLE"},
    };
    for (int32_t memoryLimit : {0, -1}) {
        SCOPED_TRACE(memoryLimit);
        int16_t compressed = KODA_OpenLex(session_, lexicon.c_str(), memoryLimit);
        ASSERT_GE(compressed, 0);
        for (const Case& c : cases) {
            KODA_SetOption(session_, kAccentedCapitals, c.accentedCapitals ? 1 : 0);
            std::string replacement;
            EXPECT_EQ(Check(c.word, &replacement), c.result) << c.word;
            EXPECT_EQ(replacement, c.replacement) << c.word;
        }
        ASSERT_EQ(KODA_CloseLex(session_, compressed), 0);
    }
}

// A compressed lexicon answers 'i' and leaves the replacement buffer alone,
// so the buffer still holds the raw word when the later steps shape it.
class CompressedLexiconCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        // Segments keyed by their first three characters; each entry is the
        // prefix byte, the characters after the key, and 0.
        static const uint8_t kEcole[] = {0x00, 'L', 'E', 0x00};
        static const uint8_t kDog[] = {0x00, 0x00};
        segments_[0] = SegmentEntry{kDog, sizeof kDog, {'d', 'o', 'g'}};
        segments_[1] = SegmentEntry{kEcole, sizeof kEcole, {0xC9, 'C', 'O'}};
        static const char* const kNoSuffixes[] = {""};
        ASSERT_EQ(MclexInit(&record_.u.mc, segments_, 2, KODA_DEFAULT_LANGUAGE, 1, kNoSuffixes, 0,
                            kNoSuffixes, 0),
                  0);
        record_.kind = LEX_KIND_MCLEX;
        list_[0] = &record_;
        list_[1] = nullptr;
    }
    void TearDown() override { LexClose(&record_); }

    int16_t Check(const char* word, uint32_t options, std::string* replacement) {
        char buffer[KODA_WORD_BUFFER] = "";
        int32_t cursor = 0;
        char wordBuffer[KODA_WORD_BUFFER];
        int16_t result = CheckText(word, list_, options | KODA_OPT_SINGLE_WORD, &cursor, wordBuffer,
                                   sizeof wordBuffer, buffer, sizeof buffer);
        *replacement = buffer;
        return result;
    }

    SegmentEntry segments_[2];
    LexiconRecord record_{};
    LexiconRecord* list_[2];
};

TEST_F(CompressedLexiconCheck, LaterStepsShapeTheRawWord) {
    std::string replacement;
    EXPECT_EQ(Check("\xC9"
                    "COLE",
                    KODA_DEFAULT_OPTIONS & ~kAccentedCapitals, &replacement),
              1);
    EXPECT_EQ(replacement, "ECOLE");
    EXPECT_EQ(Check("\xC9"
                    "COLE",
                    KODA_DEFAULT_OPTIONS, &replacement),
              64);

    EXPECT_EQ(Check("dog's", KODA_DEFAULT_OPTIONS, &replacement), 64);
    EXPECT_EQ(replacement, "dog's'");
}

}  // namespace
