// Opening, creating, closing and adding to a session's lexicons.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "engine/api.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "faultsim.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::EngineTest;
using orthtest::LinesStartingWith;
using orthtest::LogCapture;
using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// Takes the top byte first, shifting by 24, 16, 8 and 0. The value 4, for instance, becomes the
// bytes 00 00 00 04.
std::string BigEndian32(uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
}

// The length counts the body alone, without the eight bytes of type and length before it.
// Section(2, BigEndian32(1)) is thus 12 bytes long: type 2, length 4, value 1.
std::string Section(uint32_t type, const std::string& body) {
    return BigEndian32(type) + BigEndian32(static_cast<uint32_t>(body.size())) + body;
}

// A compressed lexicon that holds the one word "hello": no suffixes and one
// segment, key "hel", whose only entry is the tail "lo".
std::string CompressedHello() {
    // The explicit length is needed because the text starts with a NUL; without it the string
    // would be empty.
    const std::string segment("\0lo\0", 4);
    // The tag comes first, then the sections. Section 4 describes the segment held in section 5: a
    // count of one, the key "hel", a 0 and the segment's size, 4. Changing the segment text
    // changes that size by itself, but the key and the count are written by hand.
    return BigEndian32(0x57000501u) + Section(1, BigEndian32(KODA_DEFAULT_LANGUAGE)) +
           Section(2, BigEndian32(1)) + Section(3, BigEndian32(0) + BigEndian32(0)) +
           Section(5, segment) +
           Section(4, BigEndian32(1) + "hel" + BigEndian32(0) +
                          BigEndian32(static_cast<uint32_t>(segment.size())));
}

// Returns -1 when the session has no such slot, which is below LEX_KIND_FREE. Tests can therefore
// check for "free or absent" with a single less-or-equal comparison.
int32_t KindOf(int16_t session, int16_t lexId) {
    LexiconRecord* lex = SessionLexicon(session, lexId);
    return lex == nullptr ? -1 : lex->kind;
}

// Gives every test one open session without lexicons, plus a plain word list and a compressed file
// in a temporary folder. Tests that need untouched ids open further sessions themselves.
class LexOpsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests that pass 1, 3 or 9 as a bad session id count on this being the only open
        // session and on its id being none of these.
        session_ = Open();
        wordList_ = dir_.File("words.txt");
        WriteFile(wordList_, "hello\r\nworld\r\n");
        compressed_ = dir_.File("hello.clx");
        WriteFile(compressed_, CompressedHello());
    }

    int16_t session_ = -1;
    TempDir dir_;
    std::string wordList_;
    std::string compressed_;
};

// ---------------------------------------------------------------------------
// KODA_OpenLex

TEST_F(LexOpsTest, OpenPicksTheKindFromTheFileContent) {
    // Each row is a file content and a memory limit, with the kind that must result. For
    // compressed content 0 and 4096 give the file-based kind and -1 the one in memory; for text
    // the limit makes no difference, as the "e.lex" row shows.
    struct Case {
        const char* what;
        const char* name;
        std::string content;
        int32_t memoryLimit;
        int32_t kind;
    };
    const Case cases[] = {
        {"compressed, no budget", "a.clx", CompressedHello(), 0, LEX_KIND_FCLEX},
        {"compressed, with a budget", "b.clx", CompressedHello(), 4096, LEX_KIND_FCLEX},
        {"compressed, read into memory", "c.clx", CompressedHello(), -1, LEX_KIND_MFCLEX},
        {"plain word list", "d.txt", "hello\r\nworld\r\n", 0, LEX_KIND_DFTLEX},
        {"text lexicon", "e.lex", "#LID 24941\r\nhello\ti\r\n", -1, LEX_KIND_DFTLEX},
        {"the extension plays no part", "f.clx", "hello\r\n", 0, LEX_KIND_DFTLEX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = dir_.File(c.name);
        WriteFile(name, c.content);
        // A new session per row, so that the ids expected below begin at 0 again.
        int16_t s = Open();
        LogCapture log;

        EXPECT_EQ(KODA_OpenLex(s, name.c_str(), c.memoryLimit), 0);
        EXPECT_EQ(KindOf(s, 0), c.kind);
        EXPECT_TRUE(log.Contains("KODA_OpenLex: " + name + " opened; id=0"));
        // Opening a file that is already open is no error and does not return the first id; it
        // makes a second lexicon in the next slot.
        EXPECT_EQ(KODA_OpenLex(s, name.c_str(), c.memoryLimit), 1) << "the same file again";
        EXPECT_EQ(KODA_CheckWord(s, "hello", nullptr, 0), KODA_CHECK_OK);
        // In the compressed rows help shares the key "hel" with hello, so only the tail "lo" tells
        // them apart.
        EXPECT_EQ(KODA_CheckWord(s, "help", nullptr, 0), KODA_CHECK_MISSPELLED);
        ASSERT_EQ(KODA_CloseSession(s), KODA_OK);
    }
}

TEST_F(LexOpsTest, FailedOpenLeavesTheSlotFree) {
    // Takes slot 0, so that a failing open has to work with slot 1 and leave it free.
    ASSERT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), 0);
    std::string missing = dir_.File("missing.txt");
    // Pads the name to exactly KODA_MAX_FILE_NAME characters; the 1 subtracted is the separator
    // between folder and name. This length passes the length check and fails only because there is
    // no such file, whereas one character more is refused before any open.
    std::string longest =
        dir_.File(std::string(KODA_MAX_FILE_NAME - dir_.path().string().size() - 1, 'n'));
    std::string tooLong = longest + "n";
    ASSERT_EQ(longest.size(), size_t{KODA_MAX_FILE_NAME});
    // A lexicon format that the probe knows and refuses: its tag, read
    // little-endian at offset 256, is 0x57000001.
    std::string foreign = dir_.File("foreign.lex");
    // The 256 filler bytes put the tag at its offset. The tag needs its length spelled out because
    // it contains NULs.
    WriteFile(foreign, std::string(256, 'x') + std::string("\x01\x00\x00\x57", 4) + "text");

    struct Case {
        const char* what;
        const char* name;
        int16_t expected;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", missing.c_str(), KODA_ERR_OPEN_FAILED,
         "KODA_OpenLex(" + missing + "): returning -4"},
        {"longest name, missing", longest.c_str(), KODA_ERR_OPEN_FAILED,
         "KODA_OpenLex(" + longest + "): returning -4"},
        {"refused lexicon format", foreign.c_str(), KODA_ERR_UNSUPPORTED,
         "KODA_OpenLex(" + foreign + "): returning -13"},
        {"name too long", tooLong.c_str(), KODA_ERR_BAD_ARGUMENT,
         "KODA_OpenLex: file name too long"},
        {"no name", nullptr, KODA_ERR_BAD_ARGUMENT, "KODA_OpenLex: no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(KODA_OpenLex(session_, c.name, 0), c.expected);
        EXPECT_TRUE(log.Contains(c.message));
        // Repeated after every failure, so a slot that stays taken is reported under the row that
        // caused it.
        EXPECT_LE(KindOf(session_, 1), LEX_KIND_FREE) << "slot 1 must be free or absent";
    }
    EXPECT_EQ(KODA_OpenLex(session_, wordList_.c_str(), 0), 1) << "the freed slot comes next";

    LogCapture log;
    // A bad session is reported even though the file name is good.
    EXPECT_EQ(KODA_OpenLex(1, wordList_.c_str(), 0), KODA_ERR_BAD_SESSION);
    EXPECT_TRUE(log.Contains("KODA_OpenLex: bad session id 1"));
}

// ---------------------------------------------------------------------------
// KODA_CreateLex

TEST_F(LexOpsTest, CreateMakesAMemoryOrAFileLexicon) {
    // The rows share one session and build on each other: the ids 0, 1 and 2 hold only in this
    // order. Null and the empty name both make a memory lexicon but are logged differently, hence
    // the two spaces in the second message. Each row has its own language, so a value carried over
    // from another row would be noticed.
    std::string named = dir_.File("user.lex");
    struct Case {
        const char* what;
        const char* name;
        uint16_t language;
        int16_t id;
        int32_t kind;
        std::string message;
    };
    const Case cases[] = {
        {"no name", nullptr, 0x6672, 0, LEX_KIND_DMTLEX,
         "KODA_CreateLex: temporary lex created; id=0"},
        {"empty name", "", KODA_DEFAULT_LANGUAGE, 1, LEX_KIND_DMTLEX,
         "KODA_CreateLex:  created; id=1"},
        {"file name", named.c_str(), 0x6465, 2, LEX_KIND_DFTLEX,
         "KODA_CreateLex: " + named + " created; id=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(KODA_CreateLex(session_, c.name, c.language), c.id);
        EXPECT_EQ(KindOf(session_, c.id), c.kind);
        EXPECT_EQ(LexGetLanguage(SessionLexicon(session_, c.id)), c.language);
        EXPECT_TRUE(log.Contains(c.message));
    }
    // The file exists as soon as the lexicon is created, before any word is added.
    EXPECT_TRUE(orthtest::FileExists(named));
}

TEST_F(LexOpsTest, FailedCreateLeavesTheSlotFree) {
    // The name part alone has the maximum length, so with the folder in front it is too long
    // wherever the temporary folder lies.
    std::string tooLong = dir_.File(std::string(KODA_MAX_FILE_NAME, 'n'));
    struct Case {
        const char* what;
        const char* name;
        int16_t expected;
        const char* message;
    };
    const Case cases[] = {
        {"existing file", wordList_.c_str(), KODA_ERR_FILE_EXISTS, "KODA_CreateLex: returning -14"},
        {"name too long", tooLong.c_str(), KODA_ERR_BAD_ARGUMENT,
         "KODA_CreateLex: file name too long"},
        {"bad session", nullptr, KODA_ERR_BAD_SESSION, "KODA_CreateLex: bad session id 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The rows hold no session, so the expected error decides which id is passed.
        int16_t session = c.expected == KODA_ERR_BAD_SESSION ? 1 : session_;
        EXPECT_EQ(KODA_CreateLex(session, c.name, KODA_DEFAULT_LANGUAGE), c.expected);
        EXPECT_TRUE(log.Contains(c.message));
    }
    EXPECT_EQ(ReadFile(wordList_), "hello\r\nworld\r\n") << "an existing file is left alone";
    // Getting id 0 shows that none of the failed calls kept a slot.
    EXPECT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), 0);
}

// ---------------------------------------------------------------------------
// Slots

TEST_F(LexOpsTest, OpenAndCreateTakeTheLowestFreeSlot) {
    // Fills slots 0 to 2 and then makes gaps. With 1 closed, the open gets 1 and the create after
    // it gets 3, as nothing lower is free; with 0 closed, the next open gets 0. Opening and
    // creating thus draw on the same slots.
    for (int16_t id = 0; id < 3; ++id) {
        ASSERT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), id);
    }
    ASSERT_EQ(KODA_CloseLex(session_, 1), KODA_OK);
    EXPECT_EQ(KODA_OpenLex(session_, wordList_.c_str(), 0), 1);
    EXPECT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), 3);
    ASSERT_EQ(KODA_CloseLex(session_, 0), KODA_OK);
    EXPECT_EQ(KODA_OpenLex(session_, compressed_.c_str(), 0), 0);

    int16_t other = Open();  // lexicon ids are per session
    EXPECT_EQ(KODA_CreateLex(other, nullptr, KODA_DEFAULT_LANGUAGE), 0);
}

// With every slot of the first storage taken, each allocation of an open or
// create fails in turn: the call fails, leaks nothing and frees its slot,
// which the call that finally succeeds takes.
TEST_F(LexOpsTest, OutOfMemoryFreesTheSlot) {
    struct Case {
        const char* name;
        // Takes the session as an argument because each row runs in a session of its own.
        std::function<int16_t(int16_t)> call;
    };
    const Case cases[] = {
        {"KODA_CreateLex",
         [](int16_t s) { return KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE); }},
        {"KODA_OpenLex", [this](int16_t s) { return KODA_OpenLex(s, wordList_.c_str(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t s = Open();
        // Six lexicons fill the first storage, so the seventh, which gets id 6, also has to make
        // room for its slot.
        for (int16_t id = 0; id < 6; ++id) {
            ASSERT_EQ(KODA_CreateLex(s, nullptr, KODA_DEFAULT_LANGUAGE), id);
        }
        faultsim::Sweep sweep(faultsim::kAllocation);
        // Every round lets a later allocation fail than the round before. The loop normally ends
        // at the break, once the fault lies beyond the last allocation and the call succeeds.
        while (sweep.Next()) {
            LogCapture log;
            // Counted afresh in each round and before arming, so the comparison below covers this
            // one call.
            long live = KodaAllocLive();
            // Armed around the call alone; otherwise the fault could hit an allocation made by the
            // test's own checks.
            sweep.Arm();
            int16_t id = c.call(s);
            sweep.Disarm();
            if (id >= 0) {
                EXPECT_EQ(id, 6);
                // A success in the very first round would mean that no allocation was ever made to
                // fail, and the test would have shown nothing.
                EXPECT_GT(sweep.n(), 0);
                break;
            }
            // Only the first allocation has a fixed error code and message here. In later rounds
            // the code is left open, but the checks below still apply.
            if (sweep.n() == 0) {
                EXPECT_EQ(id, KODA_ERR_NO_MEMORY);
                EXPECT_TRUE(log.Contains(std::string(c.name) + ": Out of memory"));
            }
            EXPECT_EQ(KodaAllocLive(), live) << "after " << sweep.Describe();
            // A failing path must also give the engine lock back, or the depth would stay above 0.
            EXPECT_EQ(EngineLockDepth(), 0);
            // Absent is allowed because the failure can come before the storage has grown to hold
            // slot 6.
            EXPECT_LE(KindOf(s, 6), LEX_KIND_FREE) << "slot 6 must be free or absent";
            sweep.Finish();
        }
        ASSERT_EQ(KODA_CloseSession(s), KODA_OK);
    }
}

// ---------------------------------------------------------------------------
// KODA_CloseLex

TEST_F(LexOpsTest, CloseFreesTheSlotOnce) {
    ASSERT_EQ(KODA_OpenLex(session_, wordList_.c_str(), 0), 0);
    {
        LogCapture log;
        EXPECT_EQ(KODA_CloseLex(session_, 0), KODA_OK);
        EXPECT_TRUE(log.Contains("KODA_CloseLex: closing 0"));
        // The slot itself remains and is marked free; an absent one would give -1.
        EXPECT_EQ(KindOf(session_, 0), LEX_KIND_FREE);
    }
    struct Case {
        const char* what;
        int16_t session;
        int16_t lexId;
        int16_t expected;
        std::string message;
    };
    // Only slot 0 was ever used, so id 1 lies past the end, while id 0 exists but is free. Both
    // get the same answer.
    const Case cases[] = {
        {"closed twice", session_, 0, KODA_ERR_BAD_LEXICON, "KODA_CloseLex: bad lex id 0"},
        {"negative id", session_, -1, KODA_ERR_BAD_LEXICON, "KODA_CloseLex: bad lex id -1"},
        {"id past the slots", session_, 1, KODA_ERR_BAD_LEXICON, "KODA_CloseLex: bad lex id 1"},
        {"bad session", 3, 0, KODA_ERR_BAD_SESSION, "KODA_CloseLex: bad session id 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(KODA_CloseLex(c.session, c.lexId), c.expected);
        EXPECT_TRUE(log.Contains(c.message));
    }
}

// ---------------------------------------------------------------------------
// KODA_AddToLex

TEST_F(LexOpsTest, AddChecksTheActionFirstThenTheIds) {
    // All accepted rows go into this lexicon, and the checks after the loop read from it.
    ASSERT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), 0);
    struct Case {
        const char* what;
        int16_t session;
        int16_t lexId;
        const char* word;
        // Compared at its full 16 bits. 0x169 has the low byte 0x69, which is 'i', and is still
        // refused as action 361; cutting it down to a char would let it through.
        uint16_t action;
        int16_t expected;
        std::string message;  // empty: none expected
    };
    const Case cases[] = {
        {"ignore", session_, 0, "w1", 'i', KODA_OK, ""},
        {"exclude", session_, 0, "w2", 'e', KODA_OK, ""},
        {"auto-change", session_, 0, "w3", 'a', KODA_OK, ""},
        {"auto-change, match case", session_, 0, "w4", 'A', KODA_OK, ""},
        {"conditional change", session_, 0, "w5", 'c', KODA_OK, ""},
        {"conditional change, match case", session_, 0, "w6", 'C', KODA_OK, ""},
        {"unknown action", session_, 0, "w7", 'x', KODA_ERR_BAD_ACTION,
         "KODA_AddToLex: unknown action 120"},
        {"action with a high byte", session_, 0, "w8", 0x169, KODA_ERR_BAD_ACTION,
         "KODA_AddToLex: unknown action 361"},
        {"bad action wins over a bad session", 9, 0, "w9", 'x', KODA_ERR_BAD_ACTION,
         "KODA_AddToLex: unknown action 120"},
        {"bad session", 9, 0, "w10", 'i', KODA_ERR_BAD_SESSION, "KODA_AddToLex: bad session id 9"},
        {"bad lexicon", session_, 4, "w11", 'i', KODA_ERR_BAD_LEXICON,
         "KODA_AddToLex: bad lex id 4"},
        {"null word", session_, 0, nullptr, 'i', KODA_ERR_BAD_ARGUMENT, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(KODA_AddToLex(c.session, c.lexId, c.word, c.action, "other"), c.expected);
        // An empty message means that the log is not looked at for that row, not that it has to be
        // silent.
        if (!c.message.empty()) {
            EXPECT_TRUE(log.Contains(c.message));
        }
    }
    // Looks at the effect of the adds: w6, added with 'C', answers with its replacement, while w7,
    // whose action was refused, has not been stored.
    char replacement[81] = "";
    EXPECT_EQ(KODA_CheckWord(session_, "w6", replacement, 81), KODA_CHECK_CONDITIONAL_CHANGE);
    EXPECT_STREQ(replacement, "other");
    EXPECT_EQ(KODA_CheckWord(session_, "w7", nullptr, 0), KODA_CHECK_MISSPELLED);
}

TEST_F(LexOpsTest, AddNormalisesTheWord) {
    ASSERT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), 0);
    ASSERT_EQ(KODA_AddToLex(session_, 0, "dog's", 'i', nullptr), KODA_OK);
    // Asks the lexicon record directly, to see the word as stored. The possessive ending was taken
    // off before the add, so dog is an entry and dog's is not.
    EXPECT_EQ(LexLookupWord(SessionLexicon(session_, 0), "dog", 1, nullptr, 0), 'i');
    EXPECT_EQ(LexLookupWord(SessionLexicon(session_, 0), "dog's", 1, nullptr, 0),
              KODA_ERR_BAD_ARGUMENT);
}

TEST_F(LexOpsTest, CompressedLexiconsTakeNoWordsAndNoBackup) {
    // Backups are switched on so that a backup made before the refusal would leave a hello.bak
    // behind.
    ASSERT_EQ(KODA_SetOption(session_, KODA_OPT_BACKUP_LEXICONS, 1), 0);
    ASSERT_EQ(KODA_OpenLex(session_, compressed_.c_str(), 0), 0);
    // The same file with limit -1 gives the in-memory kind, so the loop covers both compressed
    // kinds that a session can open.
    ASSERT_EQ(KODA_OpenLex(session_, compressed_.c_str(), -1), 1);
    for (int16_t lex : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(KindOf(session_, lex));
        LogCapture log;
        EXPECT_EQ(KODA_AddToLex(session_, lex, "word", 'i', nullptr), KODA_ERR_UNSUPPORTED);
        // The refusal is reported by the return code alone; no line in the log belongs to it.
        EXPECT_TRUE(LinesStartingWith(log, "KODA_AddToLex").empty());
    }
    EXPECT_FALSE(orthtest::FileExists(dir_.File("hello.bak")));
}

// Follows three adds. The backup always lags one word behind: none after alpha, because the option
// is still off, alpha without beta after the second add, and beta without gamma after the third.
// Its name is the lexicon's with the extension replaced, user.txt becoming user.bak.
TEST_F(LexOpsTest, BackupIsRewrittenBeforeEachAddToAFileLexicon) {
    std::string name = dir_.File("user.txt");
    std::string backup = dir_.File("user.bak");
    ASSERT_EQ(KODA_CreateLex(session_, name.c_str(), KODA_DEFAULT_LANGUAGE), 0);

    ASSERT_EQ(KODA_AddToLex(session_, 0, "alpha", 'i', nullptr), KODA_OK);
    EXPECT_FALSE(orthtest::FileExists(backup)) << "backups are off by default";

    ASSERT_EQ(KODA_SetOption(session_, KODA_OPT_BACKUP_LEXICONS, 1), 0);
    ASSERT_EQ(KODA_AddToLex(session_, 0, "beta", 'i', nullptr), KODA_OK);
    std::string first = ReadFile(backup);
    EXPECT_NE(first.find("alpha"), std::string::npos);
    EXPECT_EQ(first.find("beta"), std::string::npos) << "the backup is written before the add";

    // Shows that an existing backup is overwritten and not kept from the first time.
    ASSERT_EQ(KODA_AddToLex(session_, 0, "gamma", 'i', nullptr), KODA_OK);
    std::string second = ReadFile(backup);
    EXPECT_NE(second.find("beta"), std::string::npos);
    EXPECT_EQ(second.find("gamma"), std::string::npos);
    // The lexicon's own file already holds gamma although the lexicon is still open, so an add
    // reaches the file without waiting for the close.
    EXPECT_NE(ReadFile(name).find("gamma"), std::string::npos);
}

// A memory lexicon has no file to copy. Even with the option on, the add succeeds and logs neither
// a backup nor a failure to make one.
TEST_F(LexOpsTest, MemoryLexiconsGetNoBackup) {
    ASSERT_EQ(KODA_SetOption(session_, KODA_OPT_BACKUP_LEXICONS, 1), 0);
    ASSERT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), 0);
    LogCapture log;
    EXPECT_EQ(KODA_AddToLex(session_, 0, "alpha", 'i', nullptr), KODA_OK);
    EXPECT_TRUE(LinesStartingWith(log, "KODA_AddToLex").empty());
}

TEST_F(LexOpsTest, FailedBackupIsLoggedAndTheAddGoesOn) {
    std::string name = dir_.File("user.txt");
    std::string backup = dir_.File("user.bak");
    // A folder of that name makes the write fail without depending on file permissions.
    std::filesystem::create_directory(backup);  // nothing can be written under this name
    ASSERT_EQ(KODA_CreateLex(session_, name.c_str(), KODA_DEFAULT_LANGUAGE), 0);
    ASSERT_EQ(KODA_SetOption(session_, KODA_OPT_BACKUP_LEXICONS, 1), 0);

    LogCapture log;
    EXPECT_EQ(KODA_AddToLex(session_, 0, "alpha", 'i', nullptr), KODA_OK);
    // The text ends at "(-", so the code in brackets must be negative but its value is left open.
    auto lines =
        LinesStartingWith(log, "KODA_AddToLex: Unable to backup " + name + " to " + backup + " (-");
    EXPECT_EQ(lines.size(), 1u);
    // The word must really be in the lexicon, not merely reported as added.
    EXPECT_EQ(KODA_CheckWord(session_, "alpha", nullptr, 0), KODA_CHECK_OK);
}

// A name without any dot gets ".bak" appended; once that would pass the
// longest file name, no backup is written and the add goes on.
TEST_F(LexOpsTest, BackupNameMustFitTheFileNameBuffer) {
    // A dot anywhere in the path would count as a dot in the name, so ".bak" would not simply be
    // appended and the lengths below would no longer fit.
    if (dir_.path().string().find('.') != std::string::npos) {
        GTEST_SKIP() << "the temporary folder's name holds a dot";
    }
    // Two folders keep every part of the name below the file system's limit.
    std::filesystem::path folder = dir_.path() / std::string(150, 'd') / std::string(150, 'e');
    std::filesystem::create_directories(folder);
    ASSERT_EQ(KODA_SetOption(session_, KODA_OPT_BACKUP_LEXICONS, 1), 0);

    struct Case {
        size_t length;
        bool backedUp;
    };
    // ".bak" takes four characters: a name four below the limit reaches it exactly and is backed
    // up, while one that is three below would pass it by one.
    const Case cases[] = {{KODA_MAX_FILE_NAME - 4, true}, {KODA_MAX_FILE_NAME - 3, false}};
    int16_t lexId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Joining with an empty name leaves a separator at the end, so name.size() already counts
        // it.
        std::string name = (folder / "").string();
        // Fills up to exactly c.length characters. This needs a folder path shorter than that
        // length, since the subtraction is unsigned.
        name += std::string(c.length - name.size(), 'f');
        ASSERT_EQ(KODA_CreateLex(session_, name.c_str(), KODA_DEFAULT_LANGUAGE), lexId);

        LogCapture log;
        EXPECT_EQ(KODA_AddToLex(session_, lexId, "alpha", 'i', nullptr), KODA_OK);
        EXPECT_EQ(orthtest::FileExists(name + ".bak"), c.backedUp);
        // The message has to appear in the refused case and must be missing in the other.
        EXPECT_EQ(log.Contains("KODA_AddToLex: backup name of " + name + " too long"), !c.backedUp);
        ++lexId;
    }
    // The two lexicon names differ in length and so are separate files. A backup written under a
    // shortened name would show up as a fourth entry.
    long entries = orthtest::CountEntries(folder);
    EXPECT_EQ(entries, 3) << "two lexicons and one backup, nothing under a cut-short name";
}

}  // namespace
