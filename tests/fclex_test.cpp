/*
 * Checks the reader of compressed lexicon files by building small files in memory, writing them to
 * a temporary folder and opening them through FclexOpen, FclexProbe and the kFclexMethods table.
 * One fixture holds a single record and a single path, which Open rewrites and reopens, so a test
 * can run many files in turn. Opening reads the index, while a segment's words are read from the
 * file when a lookup, pattern search or suggestion first needs them. The tests therefore remove or
 * shorten the file after the open to tell memory from disk, and read the record's index to see
 * which segments hold data. Each fixture test ends by closing the record and comparing the count
 * of live allocations with the one taken at its start.
 */
#include "engine/fclex.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/lexsq.h"
#include "faultsim.h"
#include "fclex_fixture.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::Be32;
using orthtest::Bytes;
using orthtest::ClexFileOf;
using orthtest::ClexSegment;
using orthtest::EncodeSegment;
using orthtest::kClexMagic;
using orthtest::Section;
using orthtest::TestSet;

// The order fixes the codes in the encoded segment: a suffix's code is its position plus 2, so s
// is 02, ed is 03 and ing is 04. In the bytes quoted below, 01 03 keeps the one letter k of walk's
// tail and adds ed, which gives walked. Reordering the list changes those bytes and the index at
// which a test expects ing.
const std::vector<std::string> kWalSuffixes = {"s", "ed", "ing"};

// The example lexicon: the wal segment 00 6B 00 01 03 01 04 01 02 and a few
// neighbours, short words among them.
std::string WalLexicon() {
    // Words are grouped by their first three bytes, so wal, walk, walked, walking and walks share
    // the segment wal, while hello is in hel and zebra in zeb. The words a, ab and wa are shorter
    // than a key and need no segment data. Several tests count on this grouping and on hel coming
    // ahead of wal in the index.
    return ClexFileOf(orthtest::ClexLexicon{
        {"a", "ab", "wa", "wal", "walk", "walked", "walking", "walks", "hello", "zebra"},
        kWalSuffixes,
        {},
        0x656E});
}

// A file name of exactly `length` bytes in `dir`, its folders made.
std::string PathOfLength(const orthtest::TempDir& dir, size_t length) {
    // The length must exceed that of the folder's own path, because the subtractions below are
    // unsigned. Only folders are made here; the caller writes the file.
    std::filesystem::path folder = dir.path();
    // Each pass adds 151 bytes, a separator and 150 letters, until at most 200 are left, which
    // keeps each single name short enough for common file systems. For example, with a folder path
    // of 40 bytes and a length of 515, the rest goes from 475 to 324 to 173; the slash takes one
    // byte and the file name the other 172.
    while (length - folder.string().size() > 200) {
        folder /= std::string(150, 'd');
        std::filesystem::create_directory(folder);
    }
    std::string path = folder.string() + "/";
    return path + std::string(length - path.size(), 'k');
}

// Owns the one record of a test and closes it at the end. A test that calls FclexOpen itself
// instead of Open sets open_ by hand, since TearDown closes the record only when that flag is set.
class FclexTest : public ::testing::Test {
  protected:
    void SetUp() override { liveAtStart_ = KodaAllocLive(); }
    void TearDown() override {
        // Closing comes before the count, because the blocks of a record that is still open would
        // be taken for a leak.
        Close();
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << "the record leaked memory";
    }

    // Replaces the file, closes the record if it was open and opens it on the new bytes. After a
    // refused open the flag stays false, so Close leaves the record alone and anything the failed
    // open had kept would show up as a leak. A budget of 0 sets no limit on the loaded segments.
    int16_t Open(const std::string& bytes, int32_t budget = 0) {
        orthtest::WriteFile(path_, bytes);
        Close();
        int16_t result = FclexOpen(&lex_, path_.c_str(), budget);
        open_ = result == KODA_OK;
        return result;
    }
    void Close() {
        if (open_) FclexClose(&lex_);
        open_ = false;
    }
    // Takes the file away from under an open record. Segments already loaded go on working, and a
    // load after this fails, which is how tests prove that an answer came from memory.
    void RemoveFile() { std::filesystem::remove(path_); }

    // Gives KODA_ACTION_IGNORE for a word the lexicon holds and KODA_ERR_BAD_ARGUMENT for one it
    // lacks. A segment that can't be loaded gives the same error as an absent word, so tests that
    // care about the difference read the log as well.
    int16_t Lookup(const char* word, int16_t caseSensitive = 1) {
        return kFclexMethods.lookupWord(&lex_, word, caseSensitive, nullptr, 0);
    }
    const SegmentRecord* Segment(const std::string& key) const {
        for (int32_t i = 0; i < lex_.numSegs; ++i) {
            if (memcmp(lex_.segIndex[i]->key, key.data(), 3) == 0) return lex_.segIndex[i];
        }
        ADD_FAILURE() << "no segment " << key;
        return nullptr;
    }
    bool Loaded(const std::string& key) const {
        const SegmentRecord* seg = Segment(key);
        return seg != nullptr && seg->data != nullptr;
    }
    // Lists the keys in index order, not in the order of loading or use, so expected lists must be
    // written in index order too. A non-null data pointer is what marks a segment as loaded.
    std::vector<std::string> LoadedKeys() const {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < lex_.numSegs; ++i) {
            if (lex_.segIndex[i]->data != nullptr) {
                keys.emplace_back(reinterpret_cast<const char*>(lex_.segIndex[i]->key), 3);
            }
        }
        return keys;
    }
    // The budget's books balance: what is loaded (data and word tables) is
    // what the budget lost.
    void ExpectBudgetBalanced() const {
        // Called only in tests that set a budget. With a budget of 7 and two segments of 3 bytes
        // held without word tables, 6 is loaded and 1 must be left. The held size is summed rather
        // than the plain size, because a word table kept with a segment is charged to the budget
        // too.
        int64_t loaded = 0;
        for (int32_t i = 0; i < lex_.numSegs; ++i) {
            if (lex_.segIndex[i]->data != nullptr) loaded += lex_.segIndex[i]->held;
        }
        EXPECT_EQ(loaded, int64_t{lex_.budget} - lex_.budgetLeft);
        EXPECT_LE(loaded, lex_.budget);
    }

    // Must stay declared ahead of path_, whose initializer calls File on it; members are
    // initialized in the order of their declaration.
    orthtest::TempDir dir_;
    std::string path_ = dir_.File("words.clx");
    FclexRecord lex_{};
    bool open_ = false;
    // Taken in SetUp before the test opens anything. Tests of failing opens also compare with it
    // halfway through, while no record is open.
    long liveAtStart_ = 0;
};

// The probe has four outcomes here: 1 for a compressed lexicon, 0 for some other file,
// KODA_ERR_UNSUPPORTED for certain tags at offset 256, and KODA_ERR_OPEN_FAILED when the file
// can't be opened. The magic alone is enough for a 1, whatever follows it.
TEST(FclexProbe, TellsCompressedLexiconsFromOtherFiles) {
    // Puts the four tag bytes exactly at offset 256. Bytes builds them from a list because a tag
    // contains zero bytes, at which a plain string literal would end.
    auto tagged = [](std::initializer_list<int> tag) {
        return std::string(256, 'x') + Bytes(tag) + "trailing text";
    };
    struct Case {
        const char* what;
        std::string bytes;
        int16_t expected;
    };
    // The tags test both sides of the accepted ranges: with a second byte of 0 the first byte may
    // be 1 to 6, so 0 and 7 give 0; with a second byte of 4 it is accepted at 0 and 2 and refused
    // at 3. A tag at 256 needs a file of at least 260 bytes, so the file of 259 bytes is one short
    // and its tag, one byte too early, does not count.
    const Case cases[] = {
        {"magic and nothing else", kClexMagic, 1},
        {"magic and garbage", kClexMagic + "garbage", 1},
        {"empty file", "", 0},
        {"60 bytes of text", std::string(60, 't'), 0},
        {"259 bytes with a tag at 255", std::string(255, 'x') + Bytes({1, 0, 0, 0x57}), 0},
        {"tag 01 00 00 57", tagged({0x01, 0x00, 0x00, 0x57}), KODA_ERR_UNSUPPORTED},
        {"tag 06 00 00 57", tagged({0x06, 0x00, 0x00, 0x57}), KODA_ERR_UNSUPPORTED},
        {"tag 07 00 00 57", tagged({0x07, 0x00, 0x00, 0x57}), 0},
        {"tag 00 00 00 57", tagged({0x00, 0x00, 0x00, 0x57}), 0},
        {"tag 00 04 00 57", tagged({0x00, 0x04, 0x00, 0x57}), KODA_ERR_UNSUPPORTED},
        {"tag 02 04 00 57", tagged({0x02, 0x04, 0x00, 0x57}), KODA_ERR_UNSUPPORTED},
        {"tag 03 04 00 57", tagged({0x03, 0x04, 0x00, 0x57}), 0},
        {"tag in file order 57 00 00 01", tagged({0x57, 0x00, 0x00, 0x01}), 0},
    };
    orthtest::TempDir dir;
    orthtest::LogCapture log;
    log.Clear();
    for (const Case& c : cases) {
        std::string path = dir.File("probe");
        orthtest::WriteFile(path, c.bytes);
        EXPECT_EQ(FclexProbe(path.c_str()), c.expected) << c.what;
    }
    EXPECT_EQ(FclexProbe(dir.File("missing").c_str()), KODA_ERR_OPEN_FAILED);
    // The missing file was probed before this check, so a failed open must stay out of the log as
    // well.
    EXPECT_TRUE(log.Lines().empty()) << "the probe logs nothing";
}

TEST(FclexByteOrder, FileOrderBecomesHostOrder) {
    // Copying the bytes with memcpy gives the number as the host reads it from a file, which is
    // 0x04030201 on a little-endian machine. The expected 0x01020304 is the same on either kind of
    // host, and swapping twice must give back the value it began with.
    const uint8_t bytes[4] = {0x01, 0x02, 0x03, 0x04};
    uint32_t raw32;
    memcpy(&raw32, bytes, 4);
    EXPECT_EQ(SwapBigEndian32(raw32), 0x01020304u);
    EXPECT_EQ(SwapBigEndian32(SwapBigEndian32(0xA1B2C3D4u)), 0xA1B2C3D4u);
    uint16_t raw16;
    memcpy(&raw16, bytes + 2, 2);
    EXPECT_EQ(SwapBigEndian16(raw16), 0x0304);
}

TEST_F(FclexTest, OpensFilesWhoseSectionsVary) {
    // The data and the index are made from the same segments, because the index stores where each
    // segment lies. Those offsets count from the start of the data body, not of the file, so one
    // index fits whichever order the sections stand in.
    const std::vector<ClexSegment> segments = orthtest::SegmentsOf({"ab", "walk", "walks"}, {"s"});
    const std::string language = Section(orthtest::kClexLanguage, Be32(0x6672));
    const std::string width = Section(orthtest::kClexWidth, Be32(1));
    const std::string suffixes = Section(orthtest::kClexSuffixes, orthtest::SuffixBody({"s"}, {}));
    const std::string data = Section(orthtest::kClexData, orthtest::DataBody(segments));
    const std::string index = Section(orthtest::kClexIndex, orthtest::IndexBody(segments));
    // Without a suffix section the code 2 of walks is a suffix outside its table.
    const std::vector<ClexSegment> plain = orthtest::SegmentsOf({"ab", "walk", "walks"});
    const std::string plainData = Section(orthtest::kClexData, orthtest::DataBody(plain));
    const std::string plainIndex = Section(orthtest::kClexIndex, orthtest::IndexBody(plain));
    struct Case {
        const char* what;
        std::string bytes;
        int32_t language;
    };
    // Sections may come in different orders, and those with an unknown number are passed over
    // whatever they hold, even 300 bytes of 0xFF or nothing. A missing language section gives
    // KODA_NO_LANGUAGE. Of a stored language only the low 16 bits count, so 0xFFFF8001 reads as
    // 0x8001.
    const Case cases[] = {
        {"the writer's order", kClexMagic + language + width + suffixes + data + index, 0x6672},
        {"index before data", kClexMagic + index + suffixes + data + language, 0x6672},
        {"no width section", kClexMagic + language + suffixes + data + index, 0x6672},
        {"no language section", kClexMagic + width + suffixes + data + index, KODA_NO_LANGUAGE},
        {"no suffix section", kClexMagic + language + plainData + plainIndex, 0x6672},
        {"unknown sections between known ones",
         kClexMagic + Section(0, "zero") + language + Section(6, "six") + suffixes +
             Section(0xFFFFFFFFu, std::string(300, '\xff')) + data + index + Section(7, ""),
         0x6672},
        {"language stored sign-extended",
         kClexMagic + Section(1, Be32(0xFFFF8001u)) + suffixes + data + index, 0x8001},
        {"two stray bytes after the last section",
         kClexMagic + language + suffixes + data + index + "\x01\x02", 0x6672},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(c.bytes), KODA_OK) << c.what;
        EXPECT_EQ(kFclexMethods.getLanguage(&lex_), c.language) << c.what;
        // Holds for the file without a width section too, so 1 is also the default.
        EXPECT_EQ(lex_.charWidth, 1) << c.what;
        EXPECT_EQ(Lookup("walk"), KODA_ACTION_IGNORE) << c.what;
        EXPECT_EQ(Lookup("walks"), KODA_ACTION_IGNORE) << c.what;
        EXPECT_EQ(Lookup("ab"), KODA_ACTION_IGNORE) << c.what;
        EXPECT_EQ(Lookup("walkz"), KODA_ERR_BAD_ARGUMENT) << c.what;
    }
}

TEST_F(FclexTest, RefusesBrokenFilesWithTheirMessage) {
    for (const orthtest::ClexOpenFailure& c : orthtest::ClexOpenFailures()) {
        orthtest::LogCapture log;
        log.Clear();
        EXPECT_EQ(Open(c.bytes), c.result) << c.what;
        // The whole log is compared, not searched, so a refusal must write its one message and
        // nothing besides.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{orthtest::WithFileName(c.message, path_)})
            << c.what;
        // A refused open must leave the record empty and free what it had allocated up to the
        // error, since nobody closes the record afterwards.
        EXPECT_EQ(lex_.magic, 0u) << c.what;
        EXPECT_EQ(lex_.segIndex, nullptr) << c.what;
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << c.what;
    }
}

TEST_F(FclexTest, RefusesMissingFilesAndOverlongNames) {
    orthtest::LogCapture log;
    log.Clear();
    std::string missing = dir_.File("missing.clx");
    EXPECT_EQ(FclexOpen(&lex_, missing.c_str(), 0), KODA_ERR_OPEN_FAILED);
    EXPECT_TRUE(log.Contains("file open(" + missing + ") failed"));

    log.Clear();
    // The last part of the path alone has 515 bytes, so the path with its folder is over the
    // limit. The result is KODA_ERR_BAD_ARGUMENT and not KODA_ERR_OPEN_FAILED although no such
    // file exists: the length is judged first.
    std::string longName = dir_.File(std::string(515, 'n'));
    EXPECT_EQ(FclexOpen(&lex_, longName.c_str(), 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(log.Contains("FclexOpen: file name longer than 515 bytes"));

    // 515 bytes exactly is a name the record can keep.
    std::string path = PathOfLength(dir_, 515);
    orthtest::WriteFile(path, WalLexicon());
    ASSERT_EQ(FclexOpen(&lex_, path.c_str(), 0), KODA_OK);
    // This open did not go through Open, so the flag is set here for TearDown to close the record.
    open_ = true;
    char name[600];
    kFclexMethods.getFileName(&lex_, name, sizeof name);
    EXPECT_EQ(name, path);
}

TEST_F(FclexTest, LooksWordsUpInTheirSegment) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    EXPECT_EQ(lex_.numSimpleSuffixes, 3);
    EXPECT_STREQ(lex_.simpleSuffixes[2], "ing");
    struct Case {
        const char* word;
        int16_t caseSensitive;
        int16_t expected;
    };
    // The absent words are near misses. The entry walkin is only the beginning of a stored word,
    // walkings adds a suffix to a word that already has one, and w begins several words without
    // being one. Walks fails for its capital alone, as WALKS is found once case is ignored.
    const Case cases[] = {
        {"walk", 1, KODA_ACTION_IGNORE},        {"walked", 1, KODA_ACTION_IGNORE},
        {"walking", 1, KODA_ACTION_IGNORE},     {"walks", 1, KODA_ACTION_IGNORE},
        {"wal", 1, KODA_ACTION_IGNORE},         {"hello", 1, KODA_ACTION_IGNORE},
        {"walka", 1, KODA_ERR_BAD_ARGUMENT},    {"walkz", 1, KODA_ERR_BAD_ARGUMENT},
        {"walkin", 1, KODA_ERR_BAD_ARGUMENT},   {"wa", 1, KODA_ACTION_IGNORE},
        {"w", 1, KODA_ERR_BAD_ARGUMENT},        {"xyz", 1, KODA_ERR_BAD_ARGUMENT},
        {"Walks", 1, KODA_ERR_BAD_ARGUMENT},    {"WALKS", 0, KODA_ACTION_IGNORE},
        {"zEbRa", 0, KODA_ACTION_IGNORE},       {"AB", 0, KODA_ACTION_IGNORE},
        {"walkings", 0, KODA_ERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        // Filled beforehand and passed with its true size, unlike the null buffer that Lookup
        // passes, so that a write into it would be seen.
        char otherWord[8] = "keep";
        EXPECT_EQ(
            kFclexMethods.lookupWord(&lex_, c.word, c.caseSensitive, otherWord, sizeof otherWord),
            c.expected)
            << c.word << " caseSensitive " << c.caseSensitive;
        EXPECT_STREQ(otherWord, "keep") << "the replacement buffer is never written";
    }
}

TEST_F(FclexTest, CaseInsensitiveLookupTriesEveryCasePatternOfTheKey) {
    struct Case {
        std::vector<std::string> stored;
        const char* word;
        int16_t caseSensitive;
        int16_t expected;
    };
    // The key is stored with its case, so HeLlo lies in the segment HeL, and a search for hello
    // without case has to try that pattern of the key too. Three letters give up to 8 patterns;
    // the apostrophe of o'Neil has no case and leaves 4. HELP reaches the segment hel but finds
    // only the tail lo there, so it is absent.
    const Case cases[] = {
        {{"hello"}, "HELLO", 0, KODA_ACTION_IGNORE},
        {{"Hello"}, "HELLO", 0, KODA_ACTION_IGNORE},
        {{"HeLlo"}, "hello", 0, KODA_ACTION_IGNORE},
        {{"Hello"}, "hello", 0, KODA_ACTION_IGNORE},
        {{"hello"}, "Hello", 1, KODA_ERR_BAD_ARGUMENT},
        {{"Hello"}, "Hello", 1, KODA_ACTION_IGNORE},
        {{"Hello", "hello"}, "HELLO", 0, KODA_ACTION_IGNORE},
        {{"Hi"}, "hI", 0, KODA_ACTION_IGNORE},
        {{"hello"}, "HELP", 0, KODA_ERR_BAD_ARGUMENT},
        {{"o'Neil"}, "O'NEIL", 0, KODA_ACTION_IGNORE},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(ClexFileOf(orthtest::ClexLexicon{c.stored, {}, {}, 0x656E})), KODA_OK);
        EXPECT_EQ(Lookup(c.word, c.caseSensitive), c.expected)
            << c.stored[0] << " / " << c.word << " caseSensitive " << c.caseSensitive;
    }
}

TEST_F(FclexTest, ShortWordsComeFromTheIndexAlone) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    // Without the file a load would fail and be logged. The empty log at the end therefore shows
    // that words of one and two letters are answered from the index read by the open, found or
    // not.
    RemoveFile();
    orthtest::LogCapture log;
    log.Clear();
    EXPECT_EQ(Lookup("a"), KODA_ACTION_IGNORE);
    EXPECT_EQ(Lookup("ab"), KODA_ACTION_IGNORE);
    EXPECT_EQ(Lookup("AB", 0), KODA_ACTION_IGNORE);
    EXPECT_EQ(Lookup("b"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(LoadedKeys().empty());
    EXPECT_TRUE(log.Lines().empty()) << "nothing tried to read the file";
}

TEST_F(FclexTest, FailedLoadsCountAsAbsentForLookupsAndStopTheWalks) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    RemoveFile();
    orthtest::LogCapture log;
    log.Clear();
    // A lookup has no separate result for a segment that can't be read: walk is reported as
    // absent, and only the log names the cause. The pattern search and the suggestions below
    // return the error instead.
    EXPECT_EQ(Lookup("walk"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(log.Contains(path_ + ": can't open"));
    EXPECT_EQ(Lookup("WALK", 0), KODA_ERR_BAD_ARGUMENT);

    TestSet matches(5);
    EXPECT_EQ(kFclexMethods.findMatches(&lex_, "wal?", 1, matches.get()), KODA_ERR_CREATE);
    // The index runs a, ab, hel, wa, wal, zeb, and the load of hel fails. The walk ends there, so
    // wa is not offered although it needs no file. Suggestions gathered before the error stay in
    // the set.
    TestSet suggestions(5);
    EXPECT_EQ(kFclexMethods.suggest(&lex_, "walk", 100, TypographicComparator, suggestions.get()),
              KODA_ERR_CREATE);
    // The short words ahead of the first full segment were offered already.
    EXPECT_EQ(suggestions.SortedWords(), (std::vector<std::string>{"a", "ab"}));
    EXPECT_TRUE(LoadedKeys().empty());
}

TEST_F(FclexTest, AFileCutShortAfterTheOpenGivesReadErrors) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    // Leaves one byte of the data. The index is already in memory, so the segment is still found,
    // but its bytes can't all be read. That gives KODA_ERR_BAD_FORMAT in a search, where a file
    // that can't be opened gives KODA_ERR_CREATE.
    std::filesystem::resize_file(path_, lex_.dataOrigin + 1);
    orthtest::LogCapture log;
    log.Clear();
    EXPECT_EQ(Lookup("zebra"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{path_ + ": read error"});
    TestSet matches(5);
    EXPECT_EQ(kFclexMethods.findMatches(&lex_, "zeb?a", 1, matches.get()), KODA_ERR_BAD_FORMAT);
    EXPECT_TRUE(LoadedKeys().empty());
}

TEST_F(FclexTest, NoBudgetKeepsEveryLoadedSegment) {
    ASSERT_EQ(Open(WalLexicon(), 0), KODA_OK);
    // These two lookups load the segments wal and hel, the only ones that can still answer once
    // the file is gone. The words asked for afterwards differ from these or from their case on
    // purpose: a segment is loaded whole, not word by word.
    EXPECT_EQ(Lookup("walking"), KODA_ACTION_IGNORE);
    EXPECT_EQ(Lookup("hello"), KODA_ACTION_IGNORE);
    RemoveFile();
    orthtest::LogCapture log;
    log.Clear();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Lookup("walks"), KODA_ACTION_IGNORE);
        EXPECT_EQ(Lookup("HELLO", 0), KODA_ACTION_IGNORE);
    }
    EXPECT_TRUE(log.Lines().empty()) << "loaded segments are never read again";
    EXPECT_EQ(Lookup("zebra"), KODA_ERR_BAD_ARGUMENT) << "a segment not loaded before is gone";
}

// Segments aaa, bbb and ccc of 3 bytes each, ddd of 7.
std::string BudgetLexicon() {
    // An entry takes a count byte, the letters of its tail and a closing zero. The tail b of aaab
    // makes 1 + 1 + 1 = 3 bytes, and the five letters after ddd make 1 + 5 + 1 = 7. The budgets in
    // the tests below are chosen from these sizes.
    return ClexFileOf(orthtest::ClexLexicon{{"aaab", "bbbb", "cccc", "dddddddd"}, {}, {}, 0});
}

TEST_F(FclexTest, RefusesABudgetBelowTheLargestSegment) {
    orthtest::LogCapture log;
    log.Clear();
    // A segment is loaded whole, so a budget that can't hold the largest one is refused at the
    // open and not at some later lookup. A budget equal to the largest segment is enough.
    EXPECT_EQ(Open(BudgetLexicon(), 6), KODA_ERR_NO_MEMORY);
    EXPECT_TRUE(log.Contains(path_ + ": segment size 7 > budget 6"));
    EXPECT_EQ(lex_.magic, 0u);
    EXPECT_EQ(Open(BudgetLexicon(), 7), KODA_OK);
}

TEST_F(FclexTest, BudgetEvictsTheLeastRecentlyUsedSegment) {
    ASSERT_EQ(Open(BudgetLexicon(), 7), KODA_OK);
    // After aaab and bbbb, 6 of the 7 bytes are used. The second aaab makes aaa the more recent of
    // the two, so cccc, which needs 3 bytes with 1 left, pushes out bbb. Eviction by order of
    // loading would have dropped aaa instead.
    for (const char* word : {"aaab", "bbbb", "aaab", "cccc"}) {
        EXPECT_EQ(Lookup(word), KODA_ACTION_IGNORE) << word;
        ExpectBudgetBalanced();
    }
    EXPECT_EQ(LoadedKeys(), (std::vector<std::string>{"aaa", "ccc"}));

    // A segment as large as the budget leaves room for nothing else.
    EXPECT_EQ(Lookup("dddddddd"), KODA_ACTION_IGNORE);
    ExpectBudgetBalanced();
    EXPECT_EQ(LoadedKeys(), (std::vector<std::string>{"ddd"}));
    EXPECT_EQ(lex_.budgetLeft, 0);

    // Evicted segments come back from the file when they are needed again.
    EXPECT_EQ(Lookup("bbbb"), KODA_ACTION_IGNORE);
    EXPECT_EQ(LoadedKeys(), (std::vector<std::string>{"bbb"}));
    ExpectBudgetBalanced();
}

// A lookup keeps the segment's word table in the segment's block: the
// budget counts it and eviction frees it, and a table never evicts a
// segment (without room for one the segment is walked).
TEST_F(FclexTest, ABudgetCountsTheWordTablesOfItsSegments) {
    // At 7 there is room for segments but not for tables; the larger budgets leave room for at
    // least one table at the end. The lookup of the absent aaaz after each word brings aaa back
    // into use, so segments and tables keep competing for the budget.
    for (int32_t budget : {7, 30, 45, 1000}) {
        SCOPED_TRACE(budget);
        ASSERT_EQ(Open(BudgetLexicon(), budget), KODA_OK);
        for (const char* word : {"aaab", "BBBB", "aaab", "cccc", "dddddddd", "aaab", "bbbb"}) {
            EXPECT_EQ(Lookup(word, 0), KODA_ACTION_IGNORE) << word;
            EXPECT_EQ(Lookup("aaaz", 0), KODA_ERR_BAD_ARGUMENT);
            ExpectBudgetBalanced();
        }
        int64_t tables = 0;
        for (int32_t i = 0; i < lex_.numSegs; ++i) {
            const SegmentRecord* seg = lex_.segIndex[i];
            // What a segment holds beyond its own bytes is its word table.
            if (seg->data != nullptr) tables += seg->held - seg->size;
        }
        EXPECT_EQ(tables > 0, budget > 7) << "a table is kept where it fits";
        // The last two lookups were bbbb and aaaz, so bbb and aaa are the segments used most
        // recently. Together they take 3 + 3 = 6 bytes, which fits even the budget of 7.
        std::vector<std::string> loaded = LoadedKeys();
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), "bbb"), loaded.end())
            << "the segment used last stays";
        FclexClose(&lex_);
    }
}

TEST_F(FclexTest, FindMatchesWalksOnlyTheSegmentsThatCanMatch) {
    // The index is out of order at its end: wax after wbc. A walk that went
    // on past the first key beyond the pattern would find waxk.
    const std::vector<ClexSegment> segments = {
        {std::string("wa\0", 3), Bytes({0, 0})},   {"wac", EncodeSegment({"wack"})},
        {"wal", EncodeSegment({"walk", "walks"})}, {"wbc", EncodeSegment({"wbck"})},
        {"wax", EncodeSegment({"waxk"})},
    };
    struct Case {
        const char* pattern;
        int16_t caseSensitive;
        std::vector<std::string> matches;
        std::vector<std::string> loaded;
    };
    // With case, wa?k visits the keys that begin with wa and stops at wbc, so it never reaches
    // wax. Without case the whole index is looked through and waxk is found. The pattern w? has
    // two characters and can match only short words, which do ignore case, while wa? loads wac and
    // wal and finds no word of three letters in them.
    const Case cases[] = {
        {"wa?k", 1, {"wack", "walk"}, {"wac", "wal"}},
        {"wa?k", 0, {"wack", "walk", "waxk"}, {"wac", "wal", "wax"}},
        {"w??k", 1, {"wack", "walk", "waxk", "wbck"}, {"wac", "wal", "wbc", "wax"}},
        // Keys are compared byte for byte even without case.
        {"WA?K", 0, {}, {}},
        {"w?", 1, {"wa"}, {}},
        {"W?", 0, {"wa"}, {}},
        {"wa?", 1, {}, {"wac", "wal"}},
        {"wal??", 1, {"walks"}, {"wal"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(ClexFileOf(segments)), KODA_OK);
        TestSet matches(10);
        EXPECT_EQ(kFclexMethods.findMatches(&lex_, c.pattern, c.caseSensitive, matches.get()),
                  KODA_OK);
        EXPECT_EQ(matches.SortedWords(), c.matches) << c.pattern << " " << c.caseSensitive;
        // Compares what was loaded as well as what was found, since a walk that decoded too many
        // segments could still give the right words.
        EXPECT_EQ(LoadedKeys(), c.loaded) << c.pattern << " " << c.caseSensitive;
        for (const std::string& word : matches.Words()) {
            EXPECT_EQ(matches.ScoreOf(word), 100) << word;
        }
    }
}

TEST_F(FclexTest, FindMatchesWithoutWildcardInTheKeyDecodesOneSegment) {
    struct Case {
        const char* pattern;
        std::vector<std::string> matches;
        std::vector<std::string> loaded;
    };
    // The first three characters are fixed in these patterns, or the pattern is shorter than a
    // key, so at most one segment is loaded. Each question mark stands for exactly one character:
    // wal? finds walk but not wal, and walk?n? finds walking. For xyz? there is no segment, which
    // is an empty result and not an error.
    const Case cases[] = {
        {"wal?", {"walk"}, {"wal"}},
        {"walk", {"walk"}, {"wal"}},
        {"wal??", {"walks"}, {"wal"}},
        {"walk?n?", {"walking"}, {"wal"}},
        {"wa", {"wa"}, {}},
        {"ab", {"ab"}, {}},
        {"xyz?", {}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(WalLexicon()), KODA_OK);
        TestSet matches(10);
        EXPECT_EQ(kFclexMethods.findMatches(&lex_, c.pattern, 1, matches.get()), KODA_OK);
        EXPECT_EQ(matches.SortedWords(), c.matches) << c.pattern;
        EXPECT_EQ(LoadedKeys(), c.loaded) << c.pattern;
    }
}

TEST_F(FclexTest, FindMatchesStopsOnceTheSetIsFull) {
    const std::vector<ClexSegment> segments = {
        {"wab", EncodeSegment({"wabx"})},
        {"wal", EncodeSegment({"walk"})},
    };
    ASSERT_EQ(Open(ClexFileOf(segments)), KODA_OK);
    TestSet matches(1);
    // Fills the only place in the set before the search. The segment wab is decoded and its wabx
    // does not fit the pattern; the walk then sees the full set and ends before wal. So walk is
    // never offered, and zzz stays despite its lower score.
    SuggestionSetAdd(matches.get(), "zzz", 50);
    EXPECT_EQ(kFclexMethods.findMatches(&lex_, "wa?k", 1, matches.get()), KODA_OK);
    EXPECT_EQ(matches.Words(), std::vector<std::string>{"zzz"});
    EXPECT_EQ(LoadedKeys(), std::vector<std::string>{"wab"});
}

// Scores a three-letter key by its last letter (a 100, b 90, c 80, ...) and
// every other candidate 60.
int16_t KeyLetterScore(const char* /*word*/, const char* candidate) {
    if (strlen(candidate) != 3) return 60;
    // Expects a key whose last letter is a or later: waa scores 100, wab 90, wac 80 and wad 70.
    return static_cast<int16_t>(100 - 10 * (candidate[2] - 'a'));
}

TEST_F(FclexTest, SuggestScansTheSegmentsThatTheDepthAdmits) {
    const std::string file =
        ClexFileOf(orthtest::ClexLexicon{{"xa", "waax", "wabx", "wacx", "wadx"}, {}, {}, 0});
    struct Case {
        int32_t depth;
        std::vector<std::string> loaded;
    };
    // A segment is read when its key scores at least the best key's score less the depth. The best
    // is 100, so a depth of 19 asks for 81 and takes wab with 90, while 20 asks for 80 and just
    // admits wac. A negative depth asks for more than the best and admits none. The extreme values
    // check that the subtraction does not overflow.
    const Case cases[] = {
        {0, {"waa"}},
        {19, {"waa", "wab"}},
        {20, {"waa", "wab", "wac"}},
        {100, {"waa", "wab", "wac", "wad"}},
        {INT32_MAX, {"waa", "wab", "wac", "wad"}},
        {-1, {}},
        {INT32_MIN, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(file), KODA_OK);
        TestSet suggestions(10);
        EXPECT_EQ(kFclexMethods.suggest(&lex_, "waaz", c.depth, KeyLetterScore, suggestions.get()),
                  KODA_OK);
        EXPECT_EQ(LoadedKeys(), c.loaded) << "depth " << c.depth;
        // The short word xa is offered at each depth, even when no segment is read, because the
        // depth limits segments only.
        std::vector<std::string> expected = {"xa"};
        for (const std::string& key : c.loaded) expected.push_back(key + "x");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(suggestions.SortedWords(), expected) << "depth " << c.depth;
    }
}

TEST_F(FclexTest, SuggestOffersNearWords) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    TestSet suggestions(5);
    EXPECT_EQ(kFclexMethods.suggest(&lex_, "wakl", 30, TypographicComparator, suggestions.get()),
              KODA_OK);
    EXPECT_GT(suggestions.ScoreOf("walk"), 0);
    EXPECT_EQ(suggestions.ScoreOf("zebra"), -1);
}

TEST_F(FclexTest, DamagedSegmentsHoldNothingAndAreLoggedOnce) {
    // An entry is a count of letters kept from the tail before it, then either letters closed by a
    // zero or a suffix code. Two zeros are thus the key itself, here abc. With one suffix in the
    // table the only simple code is 2, so the 9 in yel is out of range. Entries are counted from
    // 0, which makes the bad second entry number 1 in the messages.
    const std::vector<ClexSegment> segments = {
        {"abc", Bytes({0, 0})},
        // walk, then an entry that keeps 5 characters of a 1-character tail.
        {"wal", Bytes({0, 'k', 0, 5, 'x', 0})},
        // walk and then wala, which sorts before it.
        {"wam", Bytes({0, 'k', 0, 0, 'a', 0})},
        // A suffix number beyond the one simple suffix.
        {"yel", Bytes({0, 'p', 0, 1, 9})},
        // An entry cut off by the segment's end.
        {"zip", Bytes({0, 's', 0, 1, 'p', 'e'})},
        {"zoo", Bytes({0, 'm', 0})},
    };
    ASSERT_EQ(Open(ClexFileOf(segments, {"s"})), KODA_OK);
    orthtest::LogCapture log;
    log.Clear();
    struct Case {
        const char* word;
        int16_t expected;
    };
    // The first entries of wal, wam and yel are sound, and still walk, wamk and yelp are absent:
    // one bad entry discards the whole segment.
    const Case cases[] = {
        {"abc", KODA_ACTION_IGNORE},     {"walk", KODA_ERR_BAD_ARGUMENT},
        {"wamk", KODA_ERR_BAD_ARGUMENT}, {"yelp", KODA_ERR_BAD_ARGUMENT},
        {"zips", KODA_ERR_BAD_ARGUMENT}, {"zoom", KODA_ACTION_IGNORE},
    };
    // Asking twice, with and without case, would repeat the messages if the damage were not
    // remembered after the first load.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(Lookup(c.word), c.expected) << c.word;
            EXPECT_EQ(Lookup(c.word, 0), c.expected) << c.word;
        }
    }
    // Walks pass over a damaged segment and go on.
    TestSet suggestions(10);
    // Unlike a failed load, damage does not end the walk: the result is KODA_OK and zoom, behind
    // all the damaged segments, is still offered.
    EXPECT_EQ(kFclexMethods.suggest(&lex_, "zoon", 100, TypographicComparator, suggestions.get()),
              KODA_OK);
    EXPECT_GT(suggestions.ScoreOf("zoom"), 0);
    const std::string prefix = path_ + ": damaged segment ";
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  prefix + "1 ('wal'): a prefix longer than the word before (entry 1)",
                  prefix + "2 ('wam'): words out of order (entry 1)",
                  prefix + "3 ('yel'): a suffix code outside its table (entry 1)",
                  prefix + "4 ('zip'): an entry cut off by the end of the segment (entry 1)",
              }));
}

TEST_F(FclexTest, SegmentsOutsideTheDataSectionFailToLoad) {
    // walk lies inside the data; hello claims bytes past the end of the file.
    std::string data = EncodeSegment({"walk"});
    // The index body is a count and then, for each segment, its three-byte key, its offset in the
    // data and its size: 4 + 2 * 11 = 26 bytes. The data has 3 bytes, so the 64 claimed for hel
    // run out of file. The open accepts this, and the error appears when the segment is loaded.
    std::string index = Be32(2) + "hel" + Be32(0) + Be32(64) + "wal" + Be32(0) +
                        Be32(static_cast<uint32_t>(data.size()));
    ASSERT_EQ(Open(kClexMagic + Section(orthtest::kClexData, data) +
                   Section(orthtest::kClexIndex, index)),
              KODA_OK);
    orthtest::LogCapture log;
    log.Clear();
    EXPECT_EQ(Lookup("hello"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(log.Contains(path_ + ": read error"));
    EXPECT_EQ(Lookup("walk"), KODA_ACTION_IGNORE);
    TestSet matches(5);
    EXPECT_EQ(kFclexMethods.findMatches(&lex_, "hel?o", 1, matches.get()), KODA_ERR_BAD_FORMAT);
}

TEST_F(FclexTest, ReadsWhatTheCompressorWrites) {
    const std::vector<std::string> words = {
        "a",      "I",       "an",     "and",     "bake",  "baked",     "baker",  "bakes",
        "baking", "caf\xe9", "Hello",  "hello",   "quick", "quickness", "the",    "then",
        "there",  "walk",    "walked", "walking", "walks", "zebra",     "o'clock"};
    std::string suffixFile = dir_.File("suffixes.txt");
    std::string wordFile = dir_.File("words.txt");
    orthtest::WriteFile(suffixFile, "s\r\ned\r\ning\r\nness\r\n");
    std::string list;
    for (const std::string& word : words) list += word + "\r\n";
    orthtest::WriteFile(wordFile, list);
    LexSqContext context = {};
    int32_t errLine = 0;
    // The three calls share one context and must run in this order; the lexicon is opened only
    // after LexSq_End has succeeded.
    ASSERT_EQ(LexSq_Init(&context, path_.c_str(), suffixFile.c_str(), 0x656E, &errLine), KODA_OK);
    ASSERT_EQ(LexSqFile(&context, wordFile.c_str(), &errLine), KODA_OK);
    ASSERT_EQ(LexSq_End(&context), KODA_OK);

    ASSERT_EQ(FclexOpen(&lex_, path_.c_str(), 0), KODA_OK);
    open_ = true;
    EXPECT_EQ(kFclexMethods.getLanguage(&lex_), 0x656E);
    for (const std::string& word : words) {
        EXPECT_EQ(Lookup(word.c_str()), KODA_ACTION_IGNORE) << word;
    }
    // Beginnings of stored words, a suffix on a word that was not listed with it, a different
    // case, and a plain e in place of the byte 0xE9 must all stay absent.
    for (const char* absent : {"b", "bak", "bakers", "walke", "zebras", "Then", "cafe"}) {
        EXPECT_EQ(Lookup(absent), KODA_ERR_BAD_ARGUMENT) << absent;
    }
    EXPECT_EQ(Lookup("THEN", 0), KODA_ACTION_IGNORE);
}

TEST_F(FclexTest, GetFileNameIsBoundedByTheBuffer) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    char one[1] = {'x'};
    // A buffer too small for the name is not an error. The name is cut to the size less one and
    // always closed with a zero: size 1 gives an empty string, and size 4 gives three characters.
    EXPECT_EQ(kFclexMethods.getFileName(&lex_, one, 1), KODA_OK);
    EXPECT_EQ(one[0], '\0');

    char four[4];
    EXPECT_EQ(kFclexMethods.getFileName(&lex_, four, 4), KODA_OK);
    EXPECT_EQ(std::string(four), path_.substr(0, 3));

    char whole[600];
    EXPECT_EQ(kFclexMethods.getFileName(&lex_, whole, sizeof whole), KODA_OK);
    EXPECT_EQ(std::string(whole), path_);
}

TEST_F(FclexTest, OpenFailsCleanlyWhenMemoryRunsOut) {
    orthtest::WriteFile(path_, WalLexicon());
    orthtest::AllocFailureGuard guard;
    bool sawNoMemory = false;
    // Persistent, so the nth allocation fails and so do those after it; a second attempt inside
    // the open can't hide the failure. The file is written beforehand, outside the faulty stretch.
    faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kPersistent, PORT_IO_ALL, 100);
    while (sweep.Next()) {
        sweep.Arm();
        int16_t result = FclexOpen(&lex_, path_.c_str(), 0);
        sweep.Disarm();
        // Leaves the loop without Finish, because the open record rightly holds memory that Finish
        // would report as leaked. TearDown closes the record and checks the count.
        if (result == KODA_OK) {
            open_ = true;
            EXPECT_FALSE(sweep.Faulted()) << "opened after " << sweep.Describe();
            break;
        }
        // The first allocation is the file handle of the open itself.
        EXPECT_EQ(result, sweep.n() == 0 ? KODA_ERR_OPEN_FAILED : KODA_ERR_NO_MEMORY)
            << sweep.Describe();
        sawNoMemory |= result == KODA_ERR_NO_MEMORY;
        EXPECT_EQ(lex_.magic, 0u);
        EXPECT_EQ(KodaAllocLive(), liveAtStart_) << sweep.Describe();
        sweep.Finish();
    }
    // Makes sure the sweep got past the file handle and failed at least one of the record's own
    // allocations.
    EXPECT_TRUE(sawNoMemory);
    EXPECT_EQ(Lookup("walked"), KODA_ACTION_IGNORE);
}

TEST_F(FclexTest, SegmentLoadFailsCleanlyWhenMemoryRunsOut) {
    ASSERT_EQ(Open(WalLexicon()), KODA_OK);
    // The first lookup makes the key map; a key that no segment has loads none.
    EXPECT_EQ(Lookup("zzz"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(LoadedKeys().empty());
    orthtest::AllocFailureGuard guard;
    orthtest::LogCapture log;
    log.Clear();
    // Fails the very next allocation, once. The lookup of zzz above has already made the key map,
    // so the allocation that fails is the one for the segment.
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(Lookup("walk"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(log.Contains("loadSeg: out of memory"));
    // Set again because the lookup used up the single failure. The search reports
    // KODA_ERR_NO_MEMORY where the lookup reported an absent word.
    KodaAllocFailAfter(0, 0);
    TestSet matches(5);
    EXPECT_EQ(kFclexMethods.findMatches(&lex_, "wal?", 1, matches.get()), KODA_ERR_NO_MEMORY);
    EXPECT_TRUE(LoadedKeys().empty());
    // The second failure is used up too, so this load succeeds. A failed load must leave no mark
    // on the segment, unlike damage, which is remembered.
    EXPECT_EQ(Lookup("walk"), KODA_ACTION_IGNORE) << "a later access tries again";
}

}  // namespace
