// Fault sweeps over the engine's operations: every allocation and every
// file operation that opening, creating, adding, saving, loading segments,
// compressing, checking and suggesting reach is failed in turn, once and
// from then on. After each fault the operation gives one of its documented
// results, nothing leaks, the engine lock is balanced, the files on disk
// are whole and the session goes on working.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#include "api_fixture.h"
#include "engine/api.h"
#include "engine/koda.h"
#include "faultsim.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::WriteFile;

// Runs each engine call again and again under injected faults and checks every outcome. The
// fixture opens a session and puts a text lexicon and a compressed one in a temporary folder. A
// pass prepares its files, calls Arm, makes the call under test, calls Disarm, and only then looks
// at results, files and memory, so the checks themselves meet no fault. A pass ends by closing
// what it opened and calling Finish. An error is accepted only when the sweep did inject a fault.
// The last tests drive the fault hooks directly, without the fixture or a sweep.
const std::string kTextLexicon = "#LID 24941\r\nalpha\r\nbeta\tagamma\r\ndelta\te\r\n";
// The pair apple and apples differs by the one suffix, s, that the fixture's suffix file holds.
// The form cherries is left out on purpose of the lookups: a test relies on it being unknown.
const std::string kWordList = "apple\r\napples\r\napricot\r\nbanana\r\nband\r\nbe\r\ncherry\r\n";

// Callers list the codes in braces at the call. The int16_t results of the API widen to int32_t
// here, so negative codes keep their value and compare equal.
bool Documented(int32_t result, std::initializer_list<int32_t> codes) {
    return std::set<int32_t>(codes).count(result) != 0;
}

// Each test starts with a fresh folder, an open session and both lexicon files on disk. SetUp does
// not open those files as lexicons; a test opens them itself, with the memory limit it wants.
class FaultSweep : public orthtest::EngineTest {
  protected:
    // The order matters: the base SetUp comes before Open, and Compress needs session_ to be set
    // already. No fault is armed yet, so the files the sweeps start from are complete.
    void SetUp() override {
        EngineTest::SetUp();
        session_ = Open();
        textLexicon_ = dir_.File("user.tlx");
        WriteFile(textLexicon_, kTextLexicon);
        compressed_ = dir_.File("words.clx");
        Compress(compressed_, kWordList);
    }

    // Builds a compressed lexicon through the three steps Init, File and End. The helper returns
    // void because the ASSERT macros need it; a failed one leaves only this function, but
    // googletest then skips the body of a test whose SetUp failed fatally.
    void Compress(const std::string& lexicon, const std::string& list) {
        std::string suffixes = dir_.File("suffixes.txt");
        std::string words = dir_.File("words.txt");
        WriteFile(suffixes, "s\r\n");
        WriteFile(words, list);
        int32_t errLine = 0;
        ASSERT_EQ(KODA_CompressLexInit(session_, lexicon.c_str(), suffixes.c_str(),
                                       KODA_DEFAULT_LANGUAGE, &errLine),
                  KODA_OK);
        ASSERT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_OK);
        ASSERT_EQ(KODA_CompressLexEnd(session_), KODA_OK);
    }

    // The call names no lexicon, so the answer comes from whatever the session has open. That is
    // why the sweeps close each lexicon before the next pass: one left open could answer for the
    // one under test. The replacement text is dropped, as only the result code is compared.
    int16_t CheckWord(const char* word) {
        char replacement[KODA_WORD_BUFFER];
        return KODA_CheckWord(session_, word, replacement, sizeof replacement);
    }

    orthtest::TempDir dir_;
    int16_t session_ = -1;
    std::string textLexicon_;
    std::string compressed_;
};

// ---- Opening each lexicon kind and creating ---------------------------------

TEST_F(FaultSweep, OpeningEachFileKindFailsCleanly) {
    struct Case {
        const char* what;
        std::string file;
        // As the cases show, -1 loads the compressed lexicon as a memory file, 0 leaves it
        // file-based, and a positive number leaves it file-based with a budget.
        int32_t memoryLimit;
    };
    const Case cases[] = {
        {"disk-file text lexicon", textLexicon_, 0},
        {"file-based compressed lexicon", compressed_, 0},
        {"file-based compressed lexicon with a budget", compressed_, 64},
        {"memory-file compressed lexicon", compressed_, -1},
    };
    for (const Case& c : cases) {
        for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
            for (faultsim::Mode mode : {faultsim::kTransient, faultsim::kPersistent}) {
                SCOPED_TRACE(c.what);
                faultsim::Sweep sweep(target, mode);
                while (sweep.Next()) {
                    sweep.Arm();
                    int16_t id = KODA_OpenLex(session_, c.file.c_str(), c.memoryLimit);
                    sweep.Disarm();
                    // A failure needs an injected fault as its cause, but the reverse is not asked
                    // for: an open that succeeds although a fault struck passes too, and is closed
                    // like any other.
                    if (id < 0) {
                        EXPECT_TRUE(sweep.Faulted()) << id;
                        EXPECT_TRUE(
                            Documented(id, {KODA_ERR_NO_MEMORY, KODA_ERR_OPEN_FAILED, KODA_ERR_READ,
                                            KODA_ERR_BAD_FORMAT, KODA_ERR_CREATE}))
                            << id << " after " << sweep.Describe();
                    } else {
                        EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
                    }
                    // Runs after Disarm and after the close, so that it shows the session itself
                    // is still usable and not merely that the faulted call returned.
                    faultsim::ExpectSessionWorks(session_);
                    sweep.Finish();
                }
            }
        }
    }
}

TEST_F(FaultSweep, CreatingFailsCleanlyAndLeavesNoFile) {
    for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
        // With a null file name the lexicon has no file on disk, so the second round checks the
        // same result codes without the test for a leftover file.
        for (bool onDisk : {true, false}) {
            faultsim::Sweep sweep(target);
            std::string file = dir_.File("new.tlx");
            while (sweep.Next()) {
                sweep.Arm();
                int16_t id = KODA_CreateLex(session_, onDisk ? file.c_str() : nullptr,
                                            KODA_DEFAULT_LANGUAGE);
                sweep.Disarm();
                if (id < 0) {
                    EXPECT_TRUE(sweep.Faulted());
                    EXPECT_TRUE(Documented(id, {KODA_ERR_NO_MEMORY, KODA_ERR_CREATE, KODA_ERR_WRITE,
                                                KODA_ERR_OPEN_FAILED}))
                        << id << " after " << sweep.Describe();
                    if (onDisk) {
                        // A create that fails must take away the file it may already have made.
                        EXPECT_FALSE(orthtest::FileExists(file)) << sweep.Describe();
                    }
                } else {
                    EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
                }
                // Clears the file of a pass that succeeded, since the next pass must start without
                // one: otherwise its FileExists check would see the old file. In the round without
                // a file there is nothing to remove, and the result is ignored.
                std::remove(file.c_str());
                faultsim::ExpectSessionWorks(session_);
                sweep.Finish();
            }
        }
    }
}

// ---- Adding and saving ----------------------------------------------------

// A failed add, with or without the backup before it, leaves the file as it
// was and the lexicon in memory agreeing with it; a completed one has both
// hold the word.
TEST_F(FaultSweep, AddingAndSavingKeepTheOldFileAndMemoryAgreeing) {
    for (bool backup : {false, true}) {
        for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
            for (faultsim::Mode mode : {faultsim::kTransient, faultsim::kPersistent}) {
                SCOPED_TRACE(backup ? "with backup" : "without backup");
                // Any result that is not negative counts as success here, so the check is not a
                // comparison with KODA_OK.
                ASSERT_EQ(KODA_SetOption(session_, KODA_OPT_BACKUP_LEXICONS, backup ? 1 : 0) >= 0,
                          true);
                faultsim::Sweep sweep(target, mode);
                while (sweep.Next()) {
                    // An earlier pass may have saved epsilon into the file. Writing the original
                    // text again, before the open, gives both disk and memory the same known
                    // start.
                    WriteFile(textLexicon_, kTextLexicon);
                    int16_t id = KODA_OpenLex(session_, textLexicon_.c_str(), 0);
                    ASSERT_GE(id, 0);
                    // Armed only after the open, so the faults fall on the add and its save and
                    // not on the loading of the lexicon.
                    sweep.Arm();
                    int16_t result = KODA_AddToLex(session_, id, "epsilon", 'i', nullptr);
                    sweep.Disarm();
                    // Read while the lexicon is still open, so that the comparison sees what the
                    // add left on disk and nothing that closing might do.
                    std::string after = ReadFile(textLexicon_);
                    if (result == KODA_OK) {
                        EXPECT_NE(after.find("epsilon"), std::string::npos) << sweep.Describe();
                        EXPECT_EQ(CheckWord("epsilon"), KODA_CHECK_OK);
                    } else {
                        EXPECT_TRUE(sweep.Faulted());
                        EXPECT_TRUE(
                            Documented(result, {KODA_ERR_NO_MEMORY, KODA_ERR_WRITE, KODA_ERR_CREATE,
                                                KODA_ERR_READ, KODA_ERR_OPEN_FAILED}))
                            << result << " after " << sweep.Describe();
                        EXPECT_EQ(after, kTextLexicon) << sweep.Describe();
                        // The word must be gone from memory as well. If it stayed after a failed
                        // save, the session would accept a word that the file does not hold.
                        EXPECT_EQ(CheckWord("epsilon"), KODA_CHECK_MISSPELLED)
                            << "memory no longer agrees with the file after " << sweep.Describe();
                    }
                    EXPECT_EQ(CheckWord("alpha"), KODA_CHECK_OK) << sweep.Describe();
                    EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
                    faultsim::ExpectSessionWorks(session_);
                    sweep.Finish();
                }
            }
        }
    }
}

// ---- Read errors of text lexicons ---------------------------------------------

// A lexicon file that cannot be read to its end is never taken for a
// shorter one, nor for one of another kind: the open fails; and an add
// whose re-read of a file changed elsewhere fails writes nothing, so the
// next save cannot drop the lines that were not read.
TEST_F(FaultSweep, ALexiconThatCannotBeReadToItsEndIsNeverTakenForAShorterOne) {
    // Taken once before any fault, as the reference that the file must still match byte for byte
    // after each pass.
    const std::string compressedBytes = ReadFile(compressed_);
    struct Case {
        std::string file;
        int32_t memoryLimit;
        const char* word;
        std::string bytes;
    };
    for (const Case& c : {Case{textLexicon_, 0, "alpha", kTextLexicon},
                          Case{compressed_, 0, "apple", compressedBytes},
                          Case{compressed_, -1, "apple", compressedBytes}}) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.memoryLimit));
        // Only reads are armed, and each fault strikes once. The reads after it work again, which
        // is the case where a loader could carry on and mistake a partial file for a whole one.
        faultsim::Sweep sweep(faultsim::kIo, faultsim::kTransient, PORT_IO_READ);
        while (sweep.Next()) {
            sweep.Arm();
            int16_t id = KODA_OpenLex(session_, c.file.c_str(), c.memoryLimit);
            sweep.Disarm();
            if (sweep.Faulted()) {
                // For the text lexicon the second half is false, because its bytes equal
                // kTextLexicon, so KODA_ERR_READ is the only answer allowed. The compressed file
                // may also be refused as KODA_ERR_BAD_FORMAT.
                EXPECT_TRUE(id == KODA_ERR_READ ||
                            (c.bytes != kTextLexicon && id == KODA_ERR_BAD_FORMAT))
                    << id << " after " << sweep.Describe();
                if (id >= 0) {
                    EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
                }
            } else {
                ASSERT_GE(id, 0);
                EXPECT_EQ(CheckWord(c.word), KODA_CHECK_OK);
                EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
            }
            EXPECT_EQ(ReadFile(c.file), c.bytes) << sweep.Describe();
            sweep.Finish();
        }
        // The text lexicon has four lines: the #LID header, alpha, beta and delta. The lower bound
        // keeps the sweep from passing without having reached the reads it is meant to fail.
        EXPECT_GE(sweep.Sites(), 4) << "every line of the file is a read";
    }

    const std::string changed = kTextLexicon + "zeta\r\n";
    faultsim::Sweep sweep(faultsim::kIo, faultsim::kTransient, PORT_IO_READ);
    while (sweep.Next()) {
        WriteFile(textLexicon_, kTextLexicon);
        int16_t id = KODA_OpenLex(session_, textLexicon_.c_str(), 0);
        ASSERT_GE(id, 0);
        // Written after the open, so memory lacks zeta and the add has to read the file again
        // before it saves.
        WriteFile(textLexicon_, changed);  // another process adds a line
        sweep.Arm();
        int16_t result = KODA_AddToLex(session_, id, "epsilon", 'i', nullptr);
        sweep.Disarm();
        if (sweep.Faulted()) {
            EXPECT_EQ(result, KODA_ERR_READ) << sweep.Describe();
            // The file must still hold zeta and must not hold epsilon: the failed add may not
            // write from the older state in memory.
            EXPECT_EQ(ReadFile(textLexicon_), changed) << sweep.Describe();
            EXPECT_EQ(CheckWord("alpha"), KODA_CHECK_OK) << "memory was half loaded";
            EXPECT_EQ(CheckWord("epsilon"), KODA_CHECK_MISSPELLED);
            // The next add reads the file again and loses none of its lines.
            EXPECT_EQ(KODA_AddToLex(session_, id, "epsilon", 'i', nullptr), KODA_OK);
        } else {
            EXPECT_EQ(result, KODA_OK);
        }
        std::string after = ReadFile(textLexicon_);
        // Both branches end with epsilon added, either by the armed add or by the second one. The
        // file must then hold the three original entries, the line from outside and the new word;
        // a save from stale memory would lose zeta.
        for (const char* line : {"alpha", "beta\tagamma", "delta\te", "zeta", "epsilon"}) {
            EXPECT_NE(after.find(line), std::string::npos) << line << " " << sweep.Describe();
        }
        EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
        sweep.Finish();
    }
}

// ---- Segment loads ----------------------------------------------------------

// A file-based compressed lexicon reads its segments on demand: a load that
// fails answers that the word is not found, and a later lookup loads the
// segment again.
TEST_F(FaultSweep, SegmentLoadsOfAFileBasedLexiconFailCleanly) {
    for (int32_t budget : {0, 16}) {
        for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
            SCOPED_TRACE(budget);
            faultsim::Sweep sweep(target);
            while (sweep.Next()) {
                // Opened before Arm, so the faults fall on the segment loads that the two lookups
                // cause and not on the open.
                int16_t id = KODA_OpenLex(session_, compressed_.c_str(), budget);
                ASSERT_GE(id, 0);
                sweep.Arm();
                int16_t apple = CheckWord("apple");
                int16_t cherry = CheckWord("cherry");
                sweep.Disarm();
                for (int16_t result : {apple, cherry}) {
                    // KODA_CHECK_OK is allowed under a fault too, since one fault may hit the
                    // lookup of apple and leave that of cherry untouched, or the reverse. Without
                    // a fault it is the only result allowed.
                    EXPECT_TRUE(result == KODA_CHECK_OK ||
                                (sweep.Faulted() && result == KODA_CHECK_MISSPELLED) ||
                                (sweep.Faulted() && result == KODA_ERR_NO_MEMORY))
                        << result << " after " << sweep.Describe();
                }
                // Asked again in the same open lexicon with the faults off: a failed load must not
                // be remembered as an empty segment or a missing word.
                EXPECT_EQ(CheckWord("apple"), KODA_CHECK_OK) << sweep.Describe();
                EXPECT_EQ(CheckWord("cherry"), KODA_CHECK_OK) << sweep.Describe();
                // Shows that the reloaded segments still reject a word that is not in the list, so
                // the two successes above are real lookups.
                EXPECT_EQ(CheckWord("cherries"), KODA_CHECK_MISSPELLED);
                EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
                sweep.Finish();
            }
        }
    }
}

// ---- The compressor ---------------------------------------------------------

// A run that meets a fault fails (it never reports success for a file it
// could not write, nor for input it could not read to its end); a run that
// succeeds wrote a file that opens and holds every word.
TEST_F(FaultSweep, TheCompressorNeverReportsAFailedRunAsSuccess) {
    // The names differ from those Compress uses, so the fixture's own word list and suffix file
    // stay as they were.
    std::string suffixes = dir_.File("run-suffixes.txt");
    std::string words = dir_.File("run-words.txt");
    WriteFile(suffixes, "s\r\n");
    WriteFile(words, "pear\r\npears\r\nplum\r\n");
    for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
        for (faultsim::Mode mode : {faultsim::kTransient, faultsim::kPersistent}) {
            faultsim::Sweep sweep(target, mode);
            std::string lexicon = dir_.File("run.clx");
            while (sweep.Next()) {
                int32_t errLine = 0;
                sweep.Arm();
                int16_t result = KODA_CompressLexInit(session_, lexicon.c_str(), suffixes.c_str(),
                                                      KODA_DEFAULT_LANGUAGE, &errLine);
                if (result == KODA_OK)
                    result = KODA_CompressLexFile(session_, words.c_str(), &errLine);
                // End is called only if Init and File both succeeded; otherwise Abort closes the
                // run, even when Init itself failed. Either call happens while the faults are
                // still armed, so the cleanup is swept as well. A failing End gets no Abort after
                // it.
                if (result == KODA_OK) {
                    result = KODA_CompressLexEnd(session_);
                } else {
                    KODA_CompressLexAbort(session_);
                }
                sweep.Disarm();
                // Success is checked whether or not a fault struck, by opening the file and
                // looking up all three words. A fault that was swallowed on the way would show
                // here.
                if (result == KODA_OK) {
                    int16_t id = KODA_OpenLex(session_, lexicon.c_str(), 0);
                    ASSERT_GE(id, 0) << "a successful run wrote a file that does not open after "
                                     << sweep.Describe();
                    EXPECT_EQ(CheckWord("pear"), KODA_CHECK_OK) << sweep.Describe();
                    EXPECT_EQ(CheckWord("pears"), KODA_CHECK_OK) << sweep.Describe();
                    EXPECT_EQ(CheckWord("plum"), KODA_CHECK_OK) << sweep.Describe();
                    EXPECT_EQ(KODA_CloseLex(session_, id), KODA_OK);
                } else {
                    EXPECT_TRUE(sweep.Faulted());
                    EXPECT_TRUE(Documented(result, {KODA_ERR_NO_MEMORY, KODA_ERR_WRITE,
                                                    KODA_ERR_CREATE, KODA_ERR_READ}))
                        << result << " after " << sweep.Describe();
                }
                // Removed after every pass, so that a later run claiming success cannot be vouched
                // for by the file of an earlier one.
                std::remove(lexicon.c_str());
                faultsim::ExpectSessionWorks(session_);
                sweep.Finish();
            }
        }
    }
}

#ifndef _WIN32
// A real read error, not an injected one: a folder opens as a stream on
// POSIX hosts, and every read of it fails.
TEST_F(FaultSweep, TheCompressorFailsOnInputThatCannotBeRead) {
    std::string suffixes = dir_.File("run-suffixes.txt");
    std::string folder = dir_.File("folder");
    std::string lexicon = dir_.File("run.clx");
    WriteFile(suffixes, "s\r\n");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    int32_t errLine = 0;
    EXPECT_EQ(KODA_CompressLexInit(session_, lexicon.c_str(), folder.c_str(), KODA_DEFAULT_LANGUAGE,
                                   &errLine),
              KODA_ERR_READ);
    // Follows the failed Init with no Abort between them, so it also shows that a failed Init
    // leaves nothing behind that blocks a new run.
    ASSERT_EQ(KODA_CompressLexInit(session_, lexicon.c_str(), suffixes.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              KODA_OK);
    EXPECT_EQ(KODA_CompressLexFile(session_, folder.c_str(), &errLine), KODA_ERR_READ);
    // The failed File call leaves the run open, and Abort ends it without writing a finished
    // lexicon.
    KODA_CompressLexAbort(session_);
}
#endif

// ---- Checking and suggesting ------------------------------------------------

// A check needs no memory of its own: what it allocates (the session's
// cache, a segment's word table) it can do without, so every answer is
// right whatever allocation fails.
// Each run opens the lexicons afresh, so that the word tables are built
// under the faults.
TEST_F(FaultSweep, CheckingNeverFailsForWantOfMemory) {
    for (faultsim::Mode mode : {faultsim::kTransient, faultsim::kPersistent}) {
        faultsim::Sweep sweep(faultsim::kAllocation, mode);
        while (sweep.Next()) {
            int16_t text = KODA_OpenLex(session_, textLexicon_.c_str(), 0);
            int16_t compressed = KODA_OpenLex(session_, compressed_.c_str(), -1);
            ASSERT_GE(text, 0);
            ASSERT_GE(compressed, 0);
            sweep.Arm();
            int16_t misspelled = CheckWord("Aple");
            int16_t known = CheckWord("apple");
            sweep.Disarm();
            EXPECT_EQ(misspelled, KODA_CHECK_MISSPELLED) << sweep.Describe();
            EXPECT_EQ(known, KODA_CHECK_OK) << sweep.Describe();
            EXPECT_EQ(CheckWord("beta"), KODA_CHECK_AUTO_CHANGE);
            EXPECT_EQ(KODA_CloseLex(session_, text), KODA_OK);
            EXPECT_EQ(KODA_CloseLex(session_, compressed), KODA_OK);
            faultsim::ExpectSessionWorks(session_);
            sweep.Finish();
        }
    }
}

// Each run opens the lexicons afresh, so that the segments of the
// file-based compressed lexicon are loaded under the faults too.
TEST_F(FaultSweep, SuggestingFailsCleanlyAtEveryDepth) {
    for (int16_t depth : {10, 30, 100}) {
        SCOPED_TRACE(depth);
        char clean[512];
        int16_t text = KODA_OpenLex(session_, textLexicon_.c_str(), 0);
        int16_t compressed = KODA_OpenLex(session_, compressed_.c_str(), 0);
        // Run without faults, this gives the reference list for the depth. Both lexicons are then
        // closed, so the passes below start with nothing loaded from it.
        ASSERT_EQ(KODA_Suggest(session_, "aple", depth, clean, sizeof clean, nullptr, 5), KODA_OK);
        ASSERT_EQ(KODA_CloseLex(session_, text), KODA_OK);
        ASSERT_EQ(KODA_CloseLex(session_, compressed), KODA_OK);
        for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
            faultsim::Sweep sweep(target);
            while (sweep.Next()) {
                char buffer[512];
                text = KODA_OpenLex(session_, textLexicon_.c_str(), 0);
                compressed = KODA_OpenLex(session_, compressed_.c_str(), 0);
                ASSERT_GE(text, 0);
                ASSERT_GE(compressed, 0);
                sweep.Arm();
                int16_t result =
                    KODA_Suggest(session_, "aple", depth, buffer, sizeof buffer, nullptr, 5);
                sweep.Disarm();
                EXPECT_TRUE(result == KODA_OK || (sweep.Faulted() && result == KODA_ERR_NO_MEMORY))
                    << result << " after " << sweep.Describe();
                // A pass hit by a fault may return KODA_OK with other suggestions, so only a pass
                // without one must match the reference. The buffer starts uninitialised and is
                // read only here, where KODA_OK is already expected.
                if (!sweep.Faulted()) {
                    EXPECT_EQ(std::string(buffer), std::string(clean));
                }
                EXPECT_EQ(KODA_CloseLex(session_, text), KODA_OK);
                EXPECT_EQ(KODA_CloseLex(session_, compressed), KODA_OK);
                faultsim::ExpectSessionWorks(session_);
                sweep.Finish();
            }
        }
    }
}

}  // namespace

namespace {

// The hooks themselves: the nth operation of the armed kinds fails, once or
// from then on, and operations of other kinds pass untouched.
TEST(FaultHooks, TheIoHookFailsTheNthOperationOfItsKinds) {
    orthtest::TempDir dir;
    std::string file = dir.File("bytes.bin");
    WriteFile(file, "abcdef");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_NE(fid, nullptr);
    char byte;
    // The arguments are how many operations pass first, whether failing goes on, and which kinds
    // count. With 1 and 0 the first read passes, the second fails and the third passes.
    PortIoFailAfter(1, 0, PORT_IO_READ);
    EXPECT_EQ(PortRead(fid, &byte, 1), 1);
    EXPECT_EQ(PortSeek(fid, 2, 0), KODA_OK);  // not an armed kind
    EXPECT_EQ(PortRead(fid, &byte, 1), 0);    // the second read fails
    EXPECT_EQ(PortRead(fid, &byte, 1), 1);    // transient: the third passes
    // The three reads count and the seek does not, since it is not of an armed kind.
    EXPECT_EQ(PortIoReached(), 3);
    EXPECT_EQ(PortIoFailures(), 1);
    // With 0 and 1 every operation of the two kinds fails from the first one on.
    PortIoFailAfter(0, 1, PORT_IO_READ | PORT_IO_CLOSE);
    EXPECT_EQ(PortRead(fid, &byte, 1), 0);
    // PortGetc belongs to the read kind too, but reports the failure as an error code where
    // PortRead returns a count of 0.
    EXPECT_EQ(PortGetc(fid), KODA_ERR_FAILED);
    EXPECT_EQ(PortClose(fid), KODA_ERR_FAILED);  // the handle is released all the same
    // Arming again restarted the count: the read, the PortGetc and the close make 3, where a
    // running total would be 4.
    EXPECT_EQ(PortIoFailures(), 3);
    // A negative count switches the hook off. Its state outlives this test, so it must be off
    // before anything else uses files.
    PortIoFailAfter(-1, 0, 0);
    fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(PortClose(fid), KODA_OK);
}

TEST(FaultHooks, TheAllocationHookCountsTheFailuresItInjects) {
    KodaAllocFailAfter(1, 0);
    void* first = KodaMalloc(8);
    void* second = KodaMalloc(8);
    void* third = KodaMalloc(8);
    // Switched off before the assertions, with the three pointers kept, so that nothing but the
    // three allocations above is counted or failed.
    KodaAllocFailAfter(-1, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    // Only the first and third blocks exist; the second call returned null.
    KodaFree(first);
    KodaFree(third);
    KodaAllocFailAfter(0, 1);
    EXPECT_EQ(KodaMalloc(1), nullptr);
    EXPECT_EQ(KodaMalloc(1), nullptr);
    // Counts the two failures since the last arming, without the one from the first half. It has
    // to be read before the hook is switched off, because that sets the count back to 0, as the
    // last check shows.
    EXPECT_EQ(KodaAllocFailures(), 2);
    KodaAllocFailAfter(-1, 0);
    EXPECT_EQ(KodaAllocFailures(), 0);
}

}  // namespace
