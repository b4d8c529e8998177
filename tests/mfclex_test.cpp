/*
 * Checks the dictionary kind that loads a whole file at the open and then answers from memory. The
 * fixture writes a lexicon file, opens it and calls the record through its method table, so the
 * tests take the path a caller of that table would. Each test ends with a close and a comparison
 * of the live allocation count with the one at its start. The tests cover lookups once the file is
 * deleted, files refused as a whole, single damaged segments that are logged and skipped, and an
 * open that runs out of memory.
 */
#include "engine/mfclex.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/koda.h"
#include "faultsim.h"
#include "fclex_fixture.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::Be32;
using orthtest::ClexFileOf;
using orthtest::ClexLexicon;
using orthtest::EncodeSegment;
using orthtest::kClexMagic;
using orthtest::Section;
using orthtest::TestSet;

// Holds words shorter than a three-character key (a, ab), one as long as the key (wal), a family
// that the suffixes can shorten, and hello in two spellings that differ in case alone.
const ClexLexicon kLexicon = {
    {"a", "ab", "wal", "walk", "walked", "walking", "walks", "hello", "Hello", "zebra"},
    {"s", "ed", "ing"},
    {"ness"},
    0x6465};

class MfclexTest : public ::testing::Test {
  protected:
    void SetUp() override { liveAtStart_ = KodaAllocLive(); }
    void TearDown() override {
        // The close has to come before the count, or the memory of a record still open would be
        // taken for a leak.
        Close();
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "the record leaked memory";
    }
    // Writes the bytes to path_ and opens them, closing an earlier record first so that its memory
    // is not lost when lex_ is filled again. After a refusal open_ stays false and there is
    // nothing to close.
    int16_t Open(const std::string& bytes) {
        orthtest::WriteFile(path_, bytes);
        Close();
        int16_t result = MfclexOpen(&lex_, path_.c_str());
        open_ = result == KODA_OK;
        return result;
    }
    void Close() {
        if (open_) {
            EXPECT_EQ(kMfclexMethods.close(&lex_), KODA_OK);
        }
        open_ = false;
    }
    int16_t Lookup(const char* word, int16_t caseSensitive = 1) {
        return kMfclexMethods.lookupWord(&lex_, word, caseSensitive, nullptr, 0);
    }

    orthtest::TempDir dir_;
    // Initialised from dir_, which must therefore stay declared before it.
    std::string path_ = dir_.File("memory.clx");
    MfclexRecord lex_{};
    bool open_ = false;
    long liveAtStart_ = 0;
};

TEST_F(MfclexTest, WorksFromMemoryAfterTheFileIsGone) {
    ASSERT_EQ(Open(ClexFileOf(kLexicon)), KODA_OK);
    EXPECT_EQ(lex_.magic, MFCLEX_MAGIC);
    std::filesystem::remove(path_);

    struct Case {
        const char* word;
        int16_t caseSensitive;
        int16_t expected;
    };
    // Zebra fails because the lexicon has it in small letters and case counts in that row, while
    // HELLO with case ignored is found.
    const Case cases[] = {
        {"walking", 1, KODA_ACTION_IGNORE},  {"walks", 1, KODA_ACTION_IGNORE},
        {"wal", 1, KODA_ACTION_IGNORE},      {"ab", 1, KODA_ACTION_IGNORE},
        {"HELLO", 0, KODA_ACTION_IGNORE},    {"Hello", 1, KODA_ACTION_IGNORE},
        {"Zebra", 1, KODA_ERR_BAD_ARGUMENT}, {"walkin", 1, KODA_ERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lookup(c.word, c.caseSensitive), c.expected) << c.word;
    }

    TestSet matches(5);
    EXPECT_EQ(kMfclexMethods.findMatches(&lex_, "wal??", 1, matches.get()), KODA_OK);
    EXPECT_EQ(matches.Words(), std::vector<std::string>{"walks"});
    TestSet suggestions(5);
    EXPECT_EQ(kMfclexMethods.suggest(&lex_, "walkd", 0, TypographicComparator, suggestions.get()),
              KODA_OK);
    EXPECT_GT(suggestions.ScoreOf("walked"), 0);
    EXPECT_EQ(kMfclexMethods.getLanguage(&lex_), 0x6465);
}

TEST_F(MfclexTest, GetFileNameGivesTheNameAsOpened) {
    // Names the same file with an extra ./ in the path, which would be gone if the name were
    // tidied before it is stored.
    std::string oddName = dir_.File("./memory.clx");
    orthtest::WriteFile(path_, ClexFileOf(kLexicon));
    ASSERT_EQ(MfclexOpen(&lex_, oddName.c_str()), KODA_OK);
    // The Open helper is passed by here because it opens path_, so the flag is set by hand;
    // otherwise TearDown would not close the record.
    open_ = true;
    char name[600];
    EXPECT_EQ(kMfclexMethods.getFileName(&lex_, name, sizeof name), KODA_OK);
    EXPECT_EQ(std::string(name), oddName);
    // Room for the terminator and nothing else: the name is cut to an empty string and the call
    // still succeeds.
    char one[1] = {'x'};
    EXPECT_EQ(kMfclexMethods.getFileName(&lex_, one, 1), KODA_OK);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(MfclexTest, OpensALexiconWithoutSuffixes) {
    // Without suffix tables walks has to be spelled out in literals, and both tables come back
    // with a count of 0.
    ASSERT_EQ(Open(ClexFileOf(ClexLexicon{{"walk", "walks"}, {}, {}, 0x656E})), KODA_OK);
    EXPECT_EQ(lex_.numSimpleSuffixes, 0);
    EXPECT_EQ(lex_.numExtSuffixes, 0);
    EXPECT_EQ(Lookup("walks"), KODA_ACTION_IGNORE);
    EXPECT_EQ(Lookup("walked"), KODA_ERR_BAD_ARGUMENT);
}

TEST_F(MfclexTest, RefusesBrokenFilesAsTheFileBasedKindDoes) {
    for (const orthtest::ClexOpenFailure& c : orthtest::ClexOpenFailures()) {
        orthtest::LogCapture log;
        log.Clear();
        EXPECT_EQ(Open(c.bytes), c.result) << c.what;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{orthtest::WithFileName(c.message, path_)})
            << c.what;
        // A refused open leaves no magic behind, so the record cannot be taken for an open one.
        EXPECT_EQ(lex_.magic, 0u) << c.what;
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << c.what;
    }
    orthtest::LogCapture log;
    log.Clear();
    std::string missing = dir_.File("missing.clx");
    EXPECT_EQ(MfclexOpen(&lex_, missing.c_str()), KODA_ERR_OPEN_FAILED);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"file open(" + missing + ") failed"});
}

TEST_F(MfclexTest, DamagedSegmentsAreLoggedAtTheOpenAndHoldNothing) {
    using orthtest::Bytes;
    const std::vector<orthtest::ClexSegment> segments = {
        {"abc", Bytes({0, 0})},
        {"wal", Bytes({0, 'k', 0, 0, 'a', 0})},  // walk, then wala before it
        {"wam", {}},                             // no data at all
        {"zoo", Bytes({0, 'm', 0})},
    };
    orthtest::LogCapture log;
    log.Clear();
    ASSERT_EQ(Open(ClexFileOf(segments)), KODA_OK);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               path_ + ": damaged segment 1 ('wal'): words out of order (entry 1)",
                               path_ + ": damaged segment 2 ('wam'): no data (entry 0)",
                           }));
    // walk is decoded before the fault, yet it is not found: a damaged segment is dropped whole,
    // with the words in front of the damage. wamx belongs to the segment without data.
    for (const char* word : {"walk", "wala", "wamx"}) {
        EXPECT_EQ(Lookup(word), KODA_ERR_BAD_ARGUMENT) << word;
        EXPECT_EQ(Lookup(word, 0), KODA_ERR_BAD_ARGUMENT) << word;
    }
    // The sound segments on either side of the damaged ones still answer.
    EXPECT_EQ(Lookup("abc"), KODA_ACTION_IGNORE);
    EXPECT_EQ(Lookup("zoom"), KODA_ACTION_IGNORE);
    TestSet matches(10);
    // No sound word has five characters, so the set is still empty when the next search uses it.
    EXPECT_EQ(kMfclexMethods.findMatches(&lex_, "?????", 1, matches.get()), KODA_OK);
    EXPECT_EQ(matches.SortedWords(), std::vector<std::string>{});
    EXPECT_EQ(kMfclexMethods.findMatches(&lex_, "??o?", 1, matches.get()), KODA_OK);
    EXPECT_EQ(matches.SortedWords(), std::vector<std::string>{"zoom"});
}

TEST_F(MfclexTest, RefusesASegmentOutsideTheDataSection) {
    std::string data = EncodeSegment({"walk"});
    // Each index entry is a key, an offset and a size. The entry for hel claims 64 bytes from
    // offset 1, up to 65, far past the data of one short word, while that for wal fits. The one
    // bad range refuses the whole file, unlike damage inside a segment.
    std::string index = Be32(2) + "hel" + Be32(1) + Be32(64) + "wal" + Be32(0) +
                        Be32(static_cast<uint32_t>(data.size()));
    orthtest::LogCapture log;
    log.Clear();
    EXPECT_EQ(Open(kClexMagic + Section(orthtest::kClexData, data) +
                   Section(orthtest::kClexIndex, index)),
              KODA_ERR_BAD_FORMAT);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{path_ + ": read error"});
    EXPECT_EQ(lex_.magic, 0u);
}

TEST_F(MfclexTest, OpenFailsCleanlyWhenMemoryRunsOut) {
    orthtest::WriteFile(path_, ClexFileOf(kLexicon));
    orthtest::AllocFailureGuard guard;
    bool sawNoMemory = false;
    faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kPersistent, PORT_IO_ALL, 200);
    // Each round makes another allocation fail, until an open gets through without meeting a
    // fault.
    while (sweep.Next()) {
        // The fault is armed for the open alone, so the allocations of the test's own checks are
        // not hit.
        sweep.Arm();
        int16_t result = MfclexOpen(&lex_, path_.c_str());
        sweep.Disarm();
        if (result == KODA_OK) {
            open_ = true;
            EXPECT_FALSE(sweep.Faulted()) << "opened after " << sweep.Describe();
            break;
        }
        // Besides memory, a file handle can be missing: that of the index
        // open (-4) or that of the segment reads (-24).
        EXPECT_TRUE(result == KODA_ERR_NO_MEMORY || result == KODA_ERR_OPEN_FAILED ||
                    result == KODA_ERR_CREATE)
            << sweep.Describe() << " gave " << result;
        // Remembered across the rounds, since failures to open a file would satisfy the check
        // above without memory ever being reported as the cause.
        sawNoMemory |= result == KODA_ERR_NO_MEMORY;
        EXPECT_EQ(lex_.magic, 0u);
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << sweep.Describe();
        sweep.Finish();
    }
    EXPECT_TRUE(sawNoMemory);
    // The record opened last must work, even though the same lex_ went through the failed opens
    // before it.
    EXPECT_EQ(Lookup("walking"), KODA_ACTION_IGNORE);
}

}  // namespace
