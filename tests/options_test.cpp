// A session's option word and language id, read and changed through
// KODA_GetOption and KODA_SetOption.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "engine/api.h"
#include "engine/koda.h"
#include "testutil.h"

namespace {

using orthtest::EngineTest;
using orthtest::LogCapture;

using OptionsTest = EngineTest;

// The option word as the bits that KODA_GetOption reports one by one.
uint32_t ReadOptionWord(int16_t session) {
    uint32_t word = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // The 1 is unsigned so that the shift to bit 31 is well defined.
        uint32_t mask = uint32_t{1} << bit;
        // One bit is asked for at a time because the answer for a wider mask is a single 0 or 1
        // and would not tell which bits are on.
        if (KODA_GetOption(session, mask) == 1) word |= mask;
    }
    return word;
}

TEST_F(OptionsTest, NewSessionHasTheDefaultWordAndLanguage) {
    int16_t s = Open();
    EXPECT_EQ(ReadOptionWord(s), KODA_DEFAULT_OPTIONS);
    EXPECT_EQ(KODA_GetOption(s, KODA_OPT_LANGUAGE), 24941);
    EXPECT_EQ(KODA_GetOption(s, KODA_OPT_CASE_SENSITIVE), 1);
    EXPECT_EQ(KODA_GetOption(s, KODA_OPT_IGNORE_CAPPED_WORDS), 0);
    // A mask of several bits also gets the plain answer 1, not the bits themselves.
    EXPECT_EQ(KODA_GetOption(s, 0xB8690u), 1);
    EXPECT_EQ(KODA_GetOption(s, 0), 0);
}

// Each case is a script of calls on a fresh session; every call's answer is
// checked, and at the end the option word and the language.
TEST_F(OptionsTest, GetAndSetFollowTheMaskRules) {
    enum Op { kGet, kSet };
    // For kSet, expected is the state before the call, not the one it brings about. For kGet,
    // value is not used.
    struct Step {
        Op op;
        uint32_t id;
        uint32_t value;
        int32_t expected;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        uint32_t finalWord;
        int32_t finalLanguage;
    };
    const uint32_t kDefault = KODA_DEFAULT_OPTIONS;
    // Setting 0x1 twice on a fresh session answers 0 and then 1. Clearing 0x3 while only 0x2 is on
    // answers 1, although 0x1 was off. The value 0x100 turns bit 0x1 on because only zero or
    // nonzero matters. As a language, 0x12345 is cut to 0x2345, which is 9029, and 0xFFFF reads
    // back as -1, which the next set then returns as the old language.
    const Case cases[] = {
        {"any nonzero value turns a bit on",
         {{kSet, 0x1, 5, 0}, {kGet, 0x1, 0, 1}, {kSet, 0x1, 5, 1}},
         kDefault | 0x1,
         24941},
        {"the value's other bits do not matter", {{kSet, 0x1, 0x100, 0}}, kDefault | 0x1, 24941},
        {"value 0 turns a bit off",
         {{kSet, KODA_OPT_SPELL_CHECK, 0, 1}, {kGet, KODA_OPT_SPELL_CHECK, 0, 0}},
         kDefault & ~KODA_OPT_SPELL_CHECK,
         24941},
        {"several bits are cleared together, 1 when any was set",
         {{kSet, 0x2, 1, 0}, {kSet, 0x3, 0, 1}, {kGet, 0x1, 0, 0}, {kGet, 0x2, 0, 0}},
         kDefault,
         24941},
        {"several bits are set together, 0 when none was set",
         {{kSet, 0x3, 1, 0}, {kGet, 0x1, 0, 1}, {kGet, 0x2, 0, 1}},
         kDefault | 0x3,
         24941},
        {"the language keeps its low 16 bits",
         {{kSet, KODA_OPT_LANGUAGE, 0x12345, 24941}, {kGet, KODA_OPT_LANGUAGE, 0, 9029}},
         kDefault,
         9029},
        {"the language is sign-extended",
         {{kSet, KODA_OPT_LANGUAGE, 0xFFFF, 24941},
          {kGet, KODA_OPT_LANGUAGE, 0, -1},
          {kSet, KODA_OPT_LANGUAGE, 7, -1}},
         kDefault,
         7},
        {"bit 31 is an ordinary mask bit",
         {{kSet, 0x80000001u, 1, 0}, {kGet, 0x80000000u, 0, 1}, {kGet, 0x1, 0, 1}},
         kDefault | 0x80000001u,
         24941},
        {"bits without meaning are stored",
         {{kSet, 0x01000000u, 1, 0}, {kGet, 0x01000000u, 0, 1}},
         kDefault | 0x01000000u,
         24941},
        {"mask 0 changes nothing",
         {{kSet, 0, 1, 0}, {kSet, 0, 0, 0}, {kGet, 0, 0, 0}},
         kDefault,
         24941},
        {"setting the language leaves the word alone",
         {{kSet, KODA_OPT_LANGUAGE, 0, 24941}, {kGet, KODA_OPT_LANGUAGE, 0, 0}},
         kDefault,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A session for each case, so that no script starts from the bits or the language another
        // one left.
        int16_t s = Open();
        for (const auto& step : c.steps) {
            int32_t got = step.op == kGet ? KODA_GetOption(s, step.id)
                                          : KODA_SetOption(s, step.id, step.value);
            EXPECT_EQ(got, step.expected)
                << (step.op == kGet ? "get " : "set ") << std::hex << step.id;
        }
        // Read back in full, so that a call which also changed a bit outside its mask is noticed.
        EXPECT_EQ(ReadOptionWord(s), c.finalWord);
        EXPECT_EQ(KODA_GetOption(s, KODA_OPT_LANGUAGE), c.finalLanguage);
        // Stops the test if the session stays open, since the following cases open their own.
        ASSERT_EQ(KODA_CloseSession(s), KODA_OK);
    }
}

TEST_F(OptionsTest, EachSessionHasItsOwnOptionsAndAReusedSlotStartsAfresh) {
    int16_t a = Open();
    int16_t b = Open();
    // The answer is 1 because the default word has bits set. The next call still gets 24941 as the
    // old language, so clearing all 32 bits did not touch it.
    ASSERT_EQ(KODA_SetOption(a, 0xFFFFFFFFu, 0), 1);
    ASSERT_EQ(KODA_SetOption(a, KODA_OPT_LANGUAGE, 0x7878), 24941);
    EXPECT_EQ(ReadOptionWord(b), KODA_DEFAULT_OPTIONS);
    EXPECT_EQ(KODA_GetOption(b, KODA_OPT_LANGUAGE), 24941);

    ASSERT_EQ(KODA_CloseSession(a), KODA_OK);
    // The id must be that of the session just closed; with any other, the checks below would say
    // nothing about a slot that is used again.
    ASSERT_EQ(KODA_OpenSession(), a);
    EXPECT_EQ(ReadOptionWord(a), KODA_DEFAULT_OPTIONS);
    EXPECT_EQ(KODA_GetOption(a, KODA_OPT_LANGUAGE), 24941);
}

TEST_F(OptionsTest, BadSessionIsRefusedAndChangesNothing) {
    int16_t s = Open();
    struct Case {
        int16_t id;
    };
    // A negative id, an id that no session holds while only s is open, and the largest int16_t.
    const Case cases[] = {{-1}, {1}, {32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A new capture for each id, so that the messages looked for come from this round.
        LogCapture log;
        int32_t got = KODA_GetOption(c.id, KODA_OPT_SPELL_CHECK);
        EXPECT_EQ(got, int32_t{KODA_ERR_BAD_SESSION});
        EXPECT_EQ(KODA_SetOption(c.id, 0xFFFFFFFFu, 0), int32_t{KODA_ERR_BAD_SESSION});
        EXPECT_EQ(KODA_SetOption(c.id, KODA_OPT_LANGUAGE, 1), int32_t{KODA_ERR_BAD_SESSION});
        EXPECT_TRUE(log.Contains("KODA_GetOption: bad session id " + std::to_string(c.id)));
        EXPECT_TRUE(log.Contains("KODA_SetOption: bad session id " + std::to_string(c.id)));
    }
    // The refused calls would have cleared all options and set language 1, so unchanged values
    // show that none of them reached the open session.
    EXPECT_EQ(ReadOptionWord(s), KODA_DEFAULT_OPTIONS);
    EXPECT_EQ(KODA_GetOption(s, KODA_OPT_LANGUAGE), 24941);
}

}  // namespace
