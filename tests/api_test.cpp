// Sessions and the session table, and the check and suggest entry points.
#include "engine/api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "engine/koda.h"
#include "faultsim.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::EngineTest;
using orthtest::LinesStartingWith;
using orthtest::LogCapture;

using SessionTest = EngineTest;

// Closing 1 leaves a hole below the end of the table, so the next open answers 1 rather than 3.
// Closing 0 does the same for slot 0. Once 0, 1 and 2 are all taken again, the open has no hole to
// fill and the table gets slot 3. The sessions still open here are closed by the fixture's sweep.
TEST_F(SessionTest, IdsAreTableIndexesAndTheLowestFreeSlotIsReused) {
    EXPECT_EQ(KODA_OpenSession(), 0);
    EXPECT_EQ(KODA_OpenSession(), 1);
    EXPECT_EQ(KODA_OpenSession(), 2);
    EXPECT_EQ(KODA_CloseSession(1), KODA_OK);
    EXPECT_EQ(KODA_OpenSession(), 1);
    EXPECT_EQ(KODA_CloseSession(0), KODA_OK);
    EXPECT_EQ(KODA_OpenSession(), 0);
    EXPECT_EQ(KODA_OpenSession(), 3);
}

TEST_F(SessionTest, TableGrowsAsSessionsAreAdded) {
    // Both loops use ASSERT because each id depends on the calls before it: one wrong id would
    // make the remaining comparisons meaningless. Closing runs downwards, so session 0 goes last
    // and the live count is read with an empty table.
    for (int16_t id = 0; id < 30; ++id) ASSERT_EQ(KODA_OpenSession(), id);
    for (int16_t id = 29; id >= 0; --id) ASSERT_EQ(KODA_CloseSession(id), KODA_OK);
    EXPECT_EQ(KodaAllocLive(), liveAtStart_);
}

TEST_F(SessionTest, LastCloseReleasesTheTableAndTheNextOpenStartsAtZero) {
    LogCapture log;
    ASSERT_EQ(KODA_OpenSession(), 0);
    ASSERT_EQ(KODA_OpenSession(), 1);
    EXPECT_EQ(KODA_CloseSession(1), KODA_OK);
    EXPECT_EQ(KODA_CloseSession(0), KODA_OK);
    // A live count equal to the starting one shows that the last close gave back the table itself
    // as well as the session records.
    EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "the table's storage is still there";
    EXPECT_EQ(SessionLookup(0), nullptr);
    EXPECT_EQ(KODA_OpenSession(), 0);

    std::vector<std::string> expected = {
        "KODA_OpenSession: session 0 opened",  "KODA_OpenSession: session 1 opened",
        "KODA_CloseSession: Session 1 closed", "KODA_CloseSession: Session 0 closed",
        "KODA_OpenSession: session 0 opened",
    };
    // The lists are compared whole, so order, number and spelling all count: the open message
    // writes "session" in lower case and the close message writes "Session". The last entry is id
    // 0 again, from the open that had to build a new table.
    EXPECT_EQ(LinesStartingWith(log, "KODA_"), expected);
}

TEST_F(SessionTest, CloseRefusesIdsThatNameNoOpenSession) {
    ASSERT_EQ(KODA_OpenSession(), 0);
    ASSERT_EQ(KODA_OpenSession(), 1);
    ASSERT_EQ(KODA_CloseSession(1), KODA_OK);  // the table still counts 2 slots

    struct Case {
        const char* what;
        int16_t id;
    };
    // With two slots counted, 2 is the first id past the end, while 1 lies inside the table but
    // names a free slot. A range test alone would refuse 2 and let 1 through, which is why both
    // are listed. The two extremes of int16_t check that the id is refused without being used as
    // an index.
    const Case cases[] = {
        {"negative", -1},      {"equal to the table's count", 2}, {"already closed", 1},
        {"largest id", 32767}, {"smallest id", -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(KODA_CloseSession(c.id), KODA_ERR_BAD_SESSION);
        EXPECT_TRUE(log.Contains("KODA_CloseSession: bad session id " + std::to_string(c.id)));
    }
    EXPECT_NE(SessionLookup(0), nullptr) << "session 0 must stay open";
}

TEST_F(SessionTest, EveryOperationRefusesASessionOnceTheLastOneIsClosed) {
    int16_t s = Open();
    // The lexicon makes lexicon id 0 a valid one before the close. The lexicon calls below are
    // then refused because of the session and not because the lexicon id was wrong from the start.
    ASSERT_GE(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), 0);
    ASSERT_EQ(KODA_CloseSession(s), KODA_OK);

    char buffer[81] = "";
    uint16_t scores[5] = {};
    struct Case {
        const char* name;
        std::function<int32_t()> call;
    };
    // The lambdas capture by reference and run while s, buffer and scores are still in scope. The
    // value of s stays 0 after the close, since the fixture guarantees an empty table at the
    // start, and that is why the message expected below names id 0 for each call.
    const Case cases[] = {
        {"KODA_CloseSession", [&] { return KODA_CloseSession(s); }},
        {"KODA_GetOption", [&] { return KODA_GetOption(s, KODA_OPT_SPELL_CHECK); }},
        {"KODA_SetOption", [&] { return KODA_SetOption(s, KODA_OPT_SPELL_CHECK, 0); }},
        {"KODA_OpenLex", [&] { return KODA_OpenLex(s, "missing.lex", 0); }},
        {"KODA_CreateLex", [&] { return KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE); }},
        {"KODA_CloseLex", [&] { return KODA_CloseLex(s, 0); }},
        {"KODA_AddToLex", [&] { return KODA_AddToLex(s, 0, "word", 'i', nullptr); }},
        {"KODA_CheckWord", [&] { return KODA_CheckWord(s, "word", buffer, 81); }},
        {"KODA_Suggest", [&] { return KODA_Suggest(s, "word", 10, buffer, 81, scores, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.call(), KODA_ERR_BAD_SESSION);
        EXPECT_TRUE(log.Contains(std::string(c.name) + ": bad session id 0"));
        // A refused call must leave the engine lock as well: an early return that skipped the
        // leave would show here as a depth above 0, right after the call that caused it.
        EXPECT_EQ(EngineLockDepth(), 0);
    }
    EXPECT_EQ(KodaAllocLive(), liveAtStart_);
}

TEST_F(SessionTest, CloseClosesTheOpenLexiconsInSlotOrder) {
    int16_t s = Open();
    for (int16_t lex = 0; lex < 3; ++lex) {
        ASSERT_EQ(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), lex);
        ASSERT_EQ(KODA_AddToLex(s, lex, "word", 'i', nullptr), KODA_OK);
    }
    // Slot 1 is emptied beforehand so that closing the session meets a gap. It must pass over the
    // gap, which gives the messages for 0 and 2 with none for 1. The log is opened after this
    // call, so it holds just the messages of the session's close.
    ASSERT_EQ(KODA_CloseLex(s, 1), KODA_OK);

    LogCapture log;
    EXPECT_EQ(KODA_CloseSession(s), KODA_OK);
    std::vector<std::string> expected = {
        "KODA_CloseSession: closing lexId 0",
        "KODA_CloseSession: closing lexId 2",
        "KODA_CloseSession: Session 0 closed",
    };
    EXPECT_EQ(LinesStartingWith(log, "KODA_CloseSession"), expected);
    EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "the lexicons' storage is still there";
}

// No exported function opens a block; the test puts two in by hand: one
// whose text the block owns and one that only borrows its text.
TEST_F(SessionTest, CloseFreesOnlyTheTextsItsBlocksOwn) {
    int16_t s = Open();
    // This text lives in static storage and did not come from KodaMalloc, so releasing it would be
    // an error. The close must leave it alone, and the last line of the test reads it back
    // unchanged.
    static char borrowed[] = "borrowed text";
    auto* owned = static_cast<char*>(KodaMalloc(16));
    ASSERT_NE(owned, nullptr);
    // Apart from the pointer and the size, the two records differ in the fourth value: 1 for the
    // text the block owns and 0 for the borrowed one. The close has to go by that mark, because
    // the pointers themselves do not tell the two kinds apart.
    BlockRecord blocks[] = {{owned, 16, 0, 1, 0}, {borrowed, sizeof borrowed, 0, 0, 0}};
    for (const auto& block : blocks) {
        ASSERT_GE(KodaVectorAppend(&SessionLookup(s)->blocks, &block), 0);
    }
    EXPECT_EQ(KODA_CloseSession(s), KODA_OK);
    // The 16 bytes of the owned text were allocated after the fixture took its count, so the
    // numbers match only if the close released them together with the session.
    EXPECT_EQ(KodaAllocLive(), liveAtStart_);
    EXPECT_STREQ(borrowed, "borrowed text");
}

TEST_F(SessionTest, CloseReleasesAnUnfinishedCompression) {
    orthtest::TempDir dir;
    std::string suffixes = dir.File("suffixes.txt");
    orthtest::WriteFile(suffixes, "s\r\ning\r\n");
    int16_t s = Open();
    int32_t errLine = 0;
    ASSERT_EQ(KODA_CompressLexInit(s, dir.File("out.clx").c_str(), suffixes.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              KODA_OK);
    // Makes sure that the session really holds a compressor at this point. Without one the close
    // would have nothing extra to release, and the live count below would pass without testing
    // anything.
    ASSERT_NE(SessionLookup(s)->compressor, nullptr);
    EXPECT_EQ(KODA_CloseSession(s), KODA_OK);
    EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "the compressor's state is still there";
}

// Every allocation of an open fails in turn: each failure answers -12 with
// the message, leaks nothing and leaves the slot free for the open after it.
TEST_F(SessionTest, OpenOutOfMemoryLeavesTheSlotFree) {
    struct Case {
        const char* what;
        int16_t openBefore;
        int16_t closeBefore;  // -1: none
        int16_t expectedId;
        // Runs that fail: a slot appended before a failure stays (free) for
        // the next run, which then fails one step later. The session's check
        // cache comes last and fails nothing: the session checks uncached.
        int expectedFailures;
    };
    // The opens made beforehand bring the table into the wanted state. In the second row ids 0 and
    // 1 are opened and 0 is closed, so the tested open takes slot 0 of an existing table. In the
    // third row ids 0 to 5 fill the table, so the open for id 6 has to make it larger.
    const Case cases[] = {
        {"first open builds the table", 0, -1, 0, 5},  // table, lexicons, list, blocks, guard
        {"reused slot", 2, 0, 0, 4},                   // lexicons, list, blocks, guard
        {"full table grows", 6, -1, 6, 4},             // new slot, lexicons, list, guard
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t i = 0; i < c.openBefore; ++i) ASSERT_EQ(KODA_OpenSession(), i);
        if (c.closeBefore >= 0) {
            ASSERT_EQ(KODA_CloseSession(c.closeBefore), KODA_OK);
        }

        int failures = 0;
        faultsim::Sweep sweep(faultsim::kAllocation);
        // Each pass moves the fault one allocation further and opens again. The passes go on while
        // the open fails, and the first one that yields an id ends the loop. The number of failing
        // passes is thus the number of allocations the open cannot do without, as counted from
        // this table state.
        while (sweep.Next()) {
            LogCapture log;
            // Measured anew in each pass, just before the fault is armed, so a leak is charged to
            // the pass that caused it. The fault is disarmed directly after the open, which keeps
            // the lookups and log checks below out of its reach.
            long live = KodaAllocLive();
            sweep.Arm();
            int16_t id = KODA_OpenSession();
            sweep.Disarm();
            if (id >= 0) {
                EXPECT_EQ(id, c.expectedId);
                // The open gave an id although an allocation failed, so the failed one was for the
                // optional cache. The session must then be usable without it. If no fault was hit,
                // there is nothing special to try.
                if (sweep.Faulted()) faultsim::ExpectSessionWorks(id);  // without its cache
                break;
            }
            ++failures;
            EXPECT_EQ(id, KODA_ERR_NO_MEMORY);
            EXPECT_TRUE(log.Contains("KODA_OpenSession: Out of memory"));
            EXPECT_EQ(KodaAllocLive(), live) << "after " << sweep.Describe();
            EXPECT_EQ(EngineLockDepth(), 0);
            // The id that the open would have returned must not resolve after a failure. A
            // half-built session left in the slot would be found here and would also push the next
            // open to a different id.
            EXPECT_EQ(SessionLookup(c.expectedId), nullptr);
            sweep.Finish();
        }
        // The count is exact, so a change that adds or removes a required allocation in the open
        // also needs a new number in the table above.
        EXPECT_EQ(failures, c.expectedFailures);

        // The rows share one test body, so the fixture's own sweep comes too late for them. Each
        // row has to begin with an empty table, or the ids asserted at its start would not be 0, 1
        // and so on.
        for (int16_t id = 0; id < orthtest::kSessionSweep; ++id) {
            if (SessionLookup(id) != nullptr) KODA_CloseSession(id);
        }
        EXPECT_EQ(KodaAllocLive(), liveAtStart_);
    }
}

// ---------------------------------------------------------------------------
// KODA_CheckWord

using CheckWordTest = EngineTest;

TEST_F(CheckWordTest, RefusesBadArgumentsBeforeChecking) {
    int16_t s = Open();
    struct Case {
        const char* what;
        int16_t session;
        const char* word;
        bool withBuffer;
        int16_t size;
        int16_t expected;
    };
    // The test has one session open, with id 0, so 7 names none. The last row breaks two rules at
    // once and fixes their order: the session is checked before the word, so the answer is the
    // session error.
    const Case cases[] = {
        {"bad session", 7, "word", true, 81, KODA_ERR_BAD_SESSION},
        {"null word", s, nullptr, true, 81, KODA_ERR_BAD_ARGUMENT},
        {"buffer of size 0", s, "word", true, 0, KODA_ERR_BAD_ARGUMENT},
        {"buffer of negative size", s, "word", true, -1, KODA_ERR_BAD_ARGUMENT},
        {"bad session wins over a null word", 7, nullptr, true, 81, KODA_ERR_BAD_SESSION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[81];
        // The fill shows whether a refused call touched the buffer. Even an empty string written
        // as a courtesy would turn the first byte from 'Z' into NUL and be noticed.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(KODA_CheckWord(c.session, c.word, c.withBuffer ? buffer : nullptr, c.size),
                  c.expected);
        EXPECT_EQ(buffer[0], 'Z') << "the buffer must stay as it was";
    }
    LogCapture log;
    KODA_CheckWord(7, "word", nullptr, 0);
    EXPECT_TRUE(log.Contains("KODA_CheckWord: bad session id 7"));
}

TEST_F(CheckWordTest, NullBufferMeansNoReplacementWhateverTheSize) {
    int16_t s = Open();  // no lexicons: every word is misspelled
    // The braces give each element the type int16_t, which the initializer list needs to deduce a
    // single type. Sizes -7 and 0 are refused when a buffer is passed, but without a buffer the
    // size is not looked at, so all three get the normal answer.
    for (int16_t size : {int16_t{-7}, int16_t{0}, int16_t{81}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(KODA_CheckWord(s, "qzxv", nullptr, size), KODA_CHECK_MISSPELLED);
    }
    // One byte is the smallest size accepted along with a buffer. It has room for the terminator
    // alone, so the word is cut down to an empty string and the result code stays the same as with
    // more room.
    char one[1] = {'Z'};
    EXPECT_EQ(KODA_CheckWord(s, "qzxv", one, 1), KODA_CHECK_MISSPELLED);
    EXPECT_EQ(one[0], '\0');
}

// A check takes no memory: with every allocation refused it answers as
// always, and so does a session that opened without room for its cache.
TEST_F(CheckWordTest, ChecksWithoutMemory) {
    int16_t s = Open();
    int16_t lex = KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE);
    ASSERT_EQ(KODA_AddToLex(s, lex, "word", KODA_ACTION_IGNORE, nullptr), KODA_OK);
    // Refusal starts after the lexicon has been made and filled, so that set-up is not affected.
    // Both outcomes are then tried, a known word and an unknown one, because each could take a
    // different path that allocates.
    KodaAllocFailAfter(0, 1);
    char buffer[81];
    EXPECT_EQ(KODA_CheckWord(s, "word", buffer, 81), KODA_CHECK_OK);
    EXPECT_EQ(KODA_CheckWord(s, "wrod", buffer, 81), KODA_CHECK_MISSPELLED);
    KodaAllocFailAfter(-1, 0);

    // The session's allocations come in this order: its record and vectors,
    // its lexicon list, its guard, then its cache, which it can do without.
    int16_t opened = -1;
    // The failing allocation moves one step later per round until the open returns an id. That
    // first success comes in the round where the refused allocation was one the open can do
    // without, which leaves the session without its cache. The limit of 16 turns an open that
    // never succeeds into a test failure instead of an endless loop.
    for (long failing = 0; opened < 0; ++failing) {
        ASSERT_LT(failing, 16) << "the open never succeeds";
        KodaAllocFailAfter(failing, 0);
        opened = KODA_OpenSession();
        KodaAllocFailAfter(-1, 0);
        EXPECT_TRUE(opened >= 0 || opened == KODA_ERR_NO_MEMORY) << opened;
    }
    int16_t other = KODA_CreateLex(opened, nullptr, KODA_DEFAULT_LANGUAGE);
    ASSERT_EQ(KODA_AddToLex(opened, other, "word", KODA_ACTION_IGNORE, nullptr), KODA_OK);
    // The second round repeats the same two words. With a cache it could be answered from the
    // first round; here it has to be worked out again and must give the same result.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(KODA_CheckWord(opened, "word", buffer, 81), KODA_CHECK_OK);
        EXPECT_EQ(KODA_CheckWord(opened, "wrod", buffer, 81), KODA_CHECK_MISSPELLED);
    }
}

// The session keeps the list of lexicons that a check asks: it follows the
// slots as they grow past their first storage (and the records move), and
// as closed slots are taken again.
TEST_F(CheckWordTest, AsksTheLexiconsOfSlotsAddedAndReused) {
    int16_t s = Open();
    std::vector<std::string> words;
    for (int i = 0; i < 12; ++i) {
        int16_t lex = KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE);
        ASSERT_EQ(lex, i);
        // Each lexicon gets one word found nowhere else: slot 0 has "worda", slot 5 has "wordf"
        // and slot 11 has "wordl". A wrong answer therefore points at one slot.
        words.push_back("word" + std::string(1, static_cast<char>('a' + i)));
        ASSERT_EQ(KODA_AddToLex(s, lex, words.back().c_str(), 'i', nullptr), KODA_OK);
        // All earlier words are asked again after each new lexicon, so if growing the slots leaves
        // the list pointing at old records, it shows at the step where the growth happened and not
        // at the end.
        for (const std::string& w : words) {
            EXPECT_EQ(KODA_CheckWord(s, w.c_str(), nullptr, 0), KODA_CHECK_OK) << w;
        }
    }
    ASSERT_EQ(KODA_CloseLex(s, 5), KODA_OK);
    // Slot 5 held the one copy of "wordf", so the word must become unknown at once. It was
    // answered as correct several times before, so a remembered answer that outlived the lexicon
    // would fail here.
    EXPECT_EQ(KODA_CheckWord(s, "wordf", nullptr, 0), KODA_CHECK_MISSPELLED);
    ASSERT_EQ(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), 5);
    ASSERT_EQ(KODA_AddToLex(s, 5, "reused", 'i', nullptr), KODA_OK);
    EXPECT_EQ(KODA_CheckWord(s, "reused", nullptr, 0), KODA_CHECK_OK);
    // Slot 11 lies behind the slot that was closed and filled again. Its word must still be found,
    // which shows that the list was not cut short at the gap.
    EXPECT_EQ(KODA_CheckWord(s, "wordl", nullptr, 0), KODA_CHECK_OK);
}

TEST_F(CheckWordTest, AsksEverySlotAndReadsTheOptionsOfEachCall) {
    int16_t s = Open();
    ASSERT_EQ(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), 0);
    ASSERT_EQ(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), 1);
    ASSERT_EQ(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), 2);
    ASSERT_EQ(KODA_AddToLex(s, 0, "hello", 'i', nullptr), KODA_OK);
    ASSERT_EQ(KODA_AddToLex(s, 1, "teh", 'a', "the"), KODA_OK);
    ASSERT_EQ(KODA_AddToLex(s, 2, "word", 'i', nullptr), KODA_OK);
    ASSERT_EQ(KODA_CloseLex(s, 0), KODA_OK);  // a closed slot knows nothing

    struct Case {
        const char* word;
        int16_t expected;
        const char* replacement;
    };
    // The replacement depends on the result: empty for a correct word, the other word of the entry
    // for an auto-change, and a copy of the checked word itself when it is misspelled. The word
    // "hello" falls in the last group because the lexicon holding it was closed above.
    const Case cases[] = {
        {"word", KODA_CHECK_OK, ""},  // the entry has no other word
        {"teh", KODA_CHECK_AUTO_CHANGE, "the"},
        {"hello", KODA_CHECK_MISSPELLED, "hello"},
        {"Qzxv", KODA_CHECK_MISSPELLED, "Qzxv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        char replacement[81] = "";
        EXPECT_EQ(KODA_CheckWord(s, c.word, replacement, 81), c.expected);
        EXPECT_STREQ(replacement, c.replacement);
    }

    ASSERT_EQ(KODA_SetOption(s, KODA_OPT_IGNORE_CAPPED_WORDS, 1), 0);
    // The same word was answered as misspelled a moment ago. The option must be read again for
    // this call, and an answer kept from before the change must not be reused.
    EXPECT_EQ(KODA_CheckWord(s, "Qzxv", nullptr, 0), KODA_CHECK_OK);
}

// ---------------------------------------------------------------------------
// KODA_Suggest

// Three lexicons whose auto-change entries for "teh" each put their
// replacement in at 99. The lexicons are asked from the last to the first, so
// the list is the, ten, tea.
class SuggestTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first because it records the live count. If the session were
        // opened earlier, its blocks would be part of that count and the comparison in TearDown
        // would no longer balance.
        EngineTest::SetUp();
        session_ = Open();
        AddChange("tea");
        AddChange("ten");
        AddChange("the");
    }

    // Each call makes a lexicon of its own in the next slot, so a change added later is asked
    // earlier. That is how the order of the list is controlled by the order of these calls.
    void AddChange(const char* otherWord) {
        int16_t lex = KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE);
        ASSERT_GE(lex, 0);
        ASSERT_EQ(KODA_AddToLex(session_, lex, "teh", 'a', otherWord), KODA_OK);
    }

    // Fill values that the expected output does not contain: no expected word uses the byte 0x7F,
    // and the scores written are 99. Any place that no longer holds its fill value was written to.
    static constexpr char kUnwritten = 0x7F;
    static constexpr uint16_t kUnwrittenScore = 0xBEEF;
    int16_t session_ = -1;
};

TEST_F(SuggestTest, WritesWithinTheBufferAndTheWantedCount) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        const char* word;
        int32_t size;
        int16_t most;
        int16_t expected;
        std::string written;  // the bytes written from offset 0; the rest stays as it was
        int scoresWritten;
    };
    // Each word takes its letters and a NUL, and one more NUL ends the list: 3 * 4 + 1 = 13 bytes
    // for all three. With 12 bytes the third word would need 8 + 4 + 1 = 13, so two words stay and
    // the call reports the short buffer. In that case the closing NUL is not added: byte 8 keeps
    // its fill. With 4 bytes even the first word, needing 5, does not fit, and a single NUL is
    // written.
    const Case cases[] = {
        {"room for all", "teh", 64, 5, KODA_OK, "the\0ten\0tea\0\0"s, 3},
        {"exact fit", "teh", 13, 5, KODA_OK, "the\0ten\0tea\0\0"s, 3},
        {"no room for the final NUL", "teh", 12, 5, KODA_ERR_BUFFER_TOO_SMALL, "the\0ten\0"s, 2},
        {"too small for the second", "teh", 8, 5, KODA_ERR_BUFFER_TOO_SMALL, "the\0"s, 1},
        {"too small for the first", "teh", 4, 5, KODA_ERR_BUFFER_TOO_SMALL, "\0"s, 0},
        {"size 0", "teh", 0, 5, KODA_ERR_BUFFER_TOO_SMALL, ""s, 0},
        {"negative size", "teh", -5, 5, KODA_ERR_BUFFER_TOO_SMALL, ""s, 0},
        {"two wanted", "teh", 64, 2, KODA_OK, "the\0ten\0\0"s, 2},
        {"none wanted", "teh", 64, 0, KODA_OK, "\0"s, 0},
        {"none wanted, size 0", "teh", 0, 0, KODA_OK, ""s, 0},
        {"negative count wanted", "teh", 64, -3, KODA_OK, "\0"s, 0},
        {"nothing to suggest", "qqqq", 64, 5, KODA_OK, "\0"s, 0},
        {"nothing to suggest, size 0", "qqqq", 0, 5, KODA_OK, ""s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[64];
        std::memset(buffer, kUnwritten, sizeof buffer);
        // Eight entries are more than the largest count asked for, so a score written past the
        // wanted number lands in an entry that is checked.
        uint16_t scores[8];
        for (auto& score : scores) score = kUnwrittenScore;
        LogCapture log;

        EXPECT_EQ(KODA_Suggest(session_, c.word, 0, buffer, c.size, scores, c.most), c.expected);

        EXPECT_EQ(std::string(buffer, c.written.size()), c.written);
        // The real buffer always has 64 bytes, whatever size the call is told. Writing beyond the
        // stated size is therefore caught as a changed byte and does not damage other memory.
        for (size_t i = c.written.size(); i < sizeof buffer; ++i) {
            ASSERT_EQ(buffer[i], kUnwritten) << "byte " << i << " was written";
        }
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(scores[i], i < c.scoresWritten ? 99 : kUnwrittenScore) << "score " << i;
        }
        EXPECT_EQ(log.Contains("KODA_Suggest: buffer too small"),
                  c.expected == KODA_ERR_BUFFER_TOO_SMALL);
    }
}

TEST_F(SuggestTest, AnEmptyReplacementNeverEntersTheList) {
    AddChange("");  // asked first: the empty word stands first in the set
    struct Case {
        int16_t most;
        std::string written;
        int scoresWritten;
    };
    using namespace std::string_literals;
    // The empty word takes one of the wanted places and is dropped when the list is written. With
    // 2 wanted the set holds the empty word and "the", so one word comes out; with 1 wanted
    // nothing is left.
    const Case cases[] = {
        {5, "the\0ten\0tea\0\0"s, 3},
        {2, "the\0\0"s, 1},
        {1, "\0"s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.most);
        char buffer[64];
        std::memset(buffer, kUnwritten, sizeof buffer);
        uint16_t scores[5] = {kUnwrittenScore, kUnwrittenScore, kUnwrittenScore, kUnwrittenScore,
                              kUnwrittenScore};
        EXPECT_EQ(KODA_Suggest(session_, "teh", 0, buffer, 64, scores, c.most), KODA_OK);
        EXPECT_EQ(std::string(buffer, c.written.size()), c.written);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(scores[i], i < c.scoresWritten ? 99 : kUnwrittenScore) << "score " << i;
        }
    }
}

TEST_F(SuggestTest, WithoutAScoresArrayOnlyTheWordsAreWritten) {
    char buffer[64];
    EXPECT_EQ(KODA_Suggest(session_, "teh", 0, buffer, 64, nullptr, 5), KODA_OK);
    // The length is given explicitly because the list contains NULs; without it the string would
    // end after "the".
    EXPECT_EQ(std::string(buffer, 13), std::string("the\0ten\0tea\0\0", 13));
}

TEST_F(SuggestTest, RefusesBadArguments) {
    char buffer[16];
    std::memset(buffer, kUnwritten, sizeof buffer);
    uint16_t scores[5] = {};
    {
        LogCapture log;
        EXPECT_EQ(KODA_Suggest(9, "teh", 0, buffer, 16, scores, 5), KODA_ERR_BAD_SESSION);
        EXPECT_TRUE(log.Contains("KODA_Suggest: bad session id 9"));
    }
    EXPECT_EQ(KODA_Suggest(session_, nullptr, 0, buffer, 16, scores, 5), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(buffer[0], kUnwritten);
    // A null buffer is a bad argument when the size claims room for 16 bytes. With size 0 the next
    // call gets as far as the suggestions and fails because the first one does not fit.
    EXPECT_EQ(KODA_Suggest(session_, "teh", 0, nullptr, 16, scores, 5), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KODA_Suggest(session_, "teh", 0, nullptr, 0, scores, 5), KODA_ERR_BUFFER_TOO_SMALL)
        << "no buffer and no room: nothing is written";
}

TEST_F(SuggestTest, OutOfMemory) {
    struct Case {
        long failingAllocation;
        const char* message;
    };
    const Case cases[] = {
        {0, "KODA_Suggest: out of memory"},  // the set's storage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        char buffer[16];
        std::memset(buffer, kUnwritten, sizeof buffer);
        uint16_t scores[5] = {};
        LogCapture log;
        long live = KodaAllocLive();
        // Armed after the set-up and switched off right after the call, so the first allocation
        // that KODA_Suggest itself makes is the one that fails.
        KodaAllocFailAfter(c.failingAllocation, 0);
        EXPECT_EQ(KODA_Suggest(session_, "teh", 0, buffer, 16, scores, 5), KODA_ERR_NO_MEMORY);
        KodaAllocFailAfter(-1, 0);
        EXPECT_TRUE(log.Contains(c.message));
        // Unlike the refusals for bad arguments, which leave the buffer as it was, running out of
        // memory leaves an empty list in it.
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(KodaAllocLive(), live);
        EXPECT_EQ(EngineLockDepth(), 0);
    }
}

}  // namespace
