// The case of the letters of Windows-1252 as checks and suggestions see it:
// each letter and its partner (Š and š, Ÿ and ÿ, É and é), and ß, which has
// no capital, kept or spelled SS in a word written in capitals. Through the exported
// functions, with a text lexicon of such words and a compressed one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "orth.h"
#include "testutil.h"

namespace {

using orthtest::TempDir;
using orthtest::WriteFile;

class CaseLetters : public orthtest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        // Capitals are checked, not passed over.
        ASSERT_GE(ORTH_SetOption(session_, KODA_OPT_IGNORE_ALL_CAPS, 0), 0);
        ASSERT_EQ(ORTH_GetOption(session_, KODA_OPT_IGNORE_ALL_CAPS), 0);
        std::string lexicon = dir_.File("words.lex");
        WriteFile(lexicon,
                  "#LID 25701\r\nstra\xDF"
                  "e\ti\r\n\x9Akoda\ti\r\n\xFF"
                  "es\ti\r\n\x9C"
                  "uvre\ti\r\ncaf\xE9\ti\r\nfu\xDF"
                  "ball\ti\r\nmasse\ti\r\nschlo\xDF"
                  "stra\xDF"
                  "e\ti\r\n");
        ASSERT_GE(ORTH_OpenLex(session_, lexicon.c_str()), 0);
    }

    int16_t Check(const char* word) { return ORTH_CheckWord(session_, word, nullptr, 0); }

    std::vector<std::string> Suggest(const char* word) {
        char list[KODA_SUGGESTION_BUFFER];
        int16_t count = 0;
        uint16_t scores[KODA_MAX_SUGGESTIONS];
        std::vector<std::string> out;
        if (ORTH_Suggest(session_, word, list, sizeof list, 30, &count, scores) < 0) return out;
        for (const char* s = list; *s != '\0'; s += std::string(s).size() + 1) out.push_back(s);
        return out;
    }

    TempDir dir_;
    int16_t session_ = -1;
};

TEST_F(CaseLetters, EveryLetterMeetsItsPartnerAndCapitalsKeepSharpS) {
    for (const char* word : {"stra\xDF"
                             "e",
                             "Stra\xDF"
                             "e",
                             "STRA\xDF"
                             "E",
                             "\x9Akoda", "\x8Akoda", "\x8AKODA",
                             "\xFF"
                             "es",
                             "\x9F"
                             "es",
                             "\x9F"
                             "ES",
                             "\x8CUVRE", "\x8Cuvre", "CAF\xC9"}) {
        EXPECT_EQ(Check(word), 0) << word;
    }
    // ß is no capital, and no code that is no letter stands in for one.
    for (const char* word : {"STRA\xBF"
                             "E",
                             "\xAAkoda",
                             "\xDF"
                             "ES",
                             "stra\xDF"
                             "E"}) {
        EXPECT_NE(Check(word), 0) << word;
    }
}

TEST_F(CaseLetters, CapitalsMaySpellSharpSAsDoubleS) {
    for (const char* word :
         {"STRASSE", "FUSSBALL", "MASSE", "SCHLOSSSTRASSE", "SCHLO\xDFSTRASSE"}) {
        EXPECT_EQ(Check(word), 0) << word;
    }
    // Only capitals spell it so, and SS stands for nothing else.
    for (const char* word : {"Strasse", "strasse", "STRASE", "FUSBALL",
                             "MA\xDF"
                             "E"}) {
        EXPECT_NE(Check(word), 0) << word;
    }
}

TEST_F(CaseLetters, SuggestionsInCapitalsKeepTheLetters) {
    std::vector<std::string> got = Suggest("STRASE");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0],
              "STRA\xDF"
              "E");
    for (const std::string& s : got) {
        for (unsigned char c : s) EXPECT_NE(c, 0xBF) << s;  // never ¿
    }
    got = Suggest("\x8AKODE");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "\x8AKODA");
}

}  // namespace
