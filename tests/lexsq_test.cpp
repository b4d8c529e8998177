/*
 * Checks the lexicon compressor by rebuilding the expected file byte for byte and comparing it
 * with what a run wrote. A run is one init call with a suffix list, then word lists one at a time,
 * then an end call that completes the file; an abort or a new init drops it halfway. The LexSqTest
 * cases drive the LexSq functions on a context owned by the fixture, and the session cases make
 * the same run through the KODA_CompressLex calls. The fault sweep fails allocations during a run
 * and compares the live allocation count before and after. The last test compresses a real
 * dictionary, opens the result as both lexicon kinds and looks words up in it.
 */
#include "engine/lexsq.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/fclex.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "faultsim.h"
#include "testutil.h"

namespace {

using orthtest::LogCapture;
using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// Most significant byte first, so 0x616D becomes 00 00 61 6D. The braced list builds the string
// from four chars, which keeps zero bytes that a C string would end at.
std::string BE32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Takes ints so that byte values can be written in hex without a cast; zero bytes are kept.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) text.push_back(static_cast<char>(b));
    return text;
}

// The length field counts the body alone, not the eight bytes of type and length. Section(1,
// BE32(x)) is therefore 12 bytes long with a length field of 4.
std::string Section(uint32_t type, const std::string& body) {
    return BE32(type) + BE32(static_cast<uint32_t>(body.size())) + body;
}

// Magic, language, character width and suffix sections, as the compressor
// writes them. `simple` and `extended` hold the NUL-terminated suffixes.
std::string FileHead(uint32_t language, const std::string& simple, const std::string& extended) {
    // With both suffix tables empty this comes to 4 + 12 + 12 + 16 = 44 bytes. Each table is
    // preceded by its size in bytes, terminators included, not by its number of suffixes.
    return BE32(CLEX_FILE_MAGIC) + Section(1, BE32(language)) + Section(2, BE32(1)) +
           Section(3, BE32(static_cast<uint32_t>(simple.size())) + simple +
                          BE32(static_cast<uint32_t>(extended.size())) + extended);
}

// One segment: the words that share their first three characters. The offset counts from the start
// of the data section's body, after its eight-byte header.
struct IndexEntry {
    // Written without a length, so a key of any other size would shift the rest of the index.
    // Shorter words need explicit NUL padding.
    std::string key;  // three bytes
    uint32_t offset;
    uint32_t size;
};

// Entries are written in the order given, so a caller has to list them by ascending key to match
// the compressor. Each takes 3 + 4 + 4 = 11 bytes after the four-byte count.
std::string IndexSection(const std::vector<IndexEntry>& entries) {
    std::string body = BE32(static_cast<uint32_t>(entries.size()));
    for (const IndexEntry& e : entries) body += e.key + BE32(e.offset) + BE32(e.size);
    return Section(4, body);
}

// The order of the lines numbers the suffixes: "s" is 0, "ed" is 1 and "ing" is 2.
const std::string kWalkSuffixes = "s\r\ned\r\ning\r\n";
// The explicit length keeps the embedded NULs: 2 + 3 + 4 = 9 bytes, with the last suffix's own
// terminator but not the one the literal adds.
const std::string kWalkSimpleTable("s\0ed\0ing\0", 9);
// The words after the key "wal", in sorted order. walk is 00 'k' 00: nothing shared, one letter,
// end. walked, walking and walks each start with 01, the one letter shared with the word before,
// and finish with a suffix code, which is the simple suffix number plus 2: "ed" gives 3, "ing"
// gives 4 and "s" gives 2.
const std::string kWalkSegment = Bytes({0x00, 0x6B, 0x00, 0x01, 0x03, 0x01, 0x04, 0x01, 0x02});

// A compression run on a zeroed context, in a temporary folder.
class LexSqTest : public ::testing::Test {
  protected:
    // Also runs after a failed ASSERT in mid-run and after a finished run, so aborting an idle
    // context has to be harmless. The body runs before dir_ is destroyed, so the run is dropped
    // while its folder's owner still exists.
    ~LexSqTest() override { LexSq_Abort(&context_); }

    std::string Write(const std::string& name, const std::string& content) {
        std::string path = dir_.File(name);
        WriteFile(path, content);
        return path;
    }

    // Rewrites suffixes.txt on each call, so one test can start several runs with different
    // suffixes. The temporary path string lives until LexSq_Init returns, which keeps its c_str()
    // valid for the call.
    int16_t Init(const std::string& suffixes, uint16_t language = KODA_DEFAULT_LANGUAGE) {
        return LexSq_Init(&context_, lexPath_.c_str(), Write("suffixes.txt", suffixes).c_str(),
                          language, &errLine_);
    }

    // Each list gets a file name of its own through lists_, so a later list does not overwrite an
    // earlier one.
    int16_t AddList(const std::string& content) {
        std::string path = Write("words" + std::to_string(lists_++) + ".txt", content);
        return LexSqFile(&context_, path.c_str(), &errLine_);
    }

    std::string Lexicon() const { return ReadFile(lexPath_); }

    TempDir dir_;
    // Built from dir_, so dir_ has to stay declared before it: members are initialised in
    // declaration order.
    std::string lexPath_ = dir_.File("lexicon.clx");
    // The braces zero the context, which marks it as having no run; LexSq_Init and LexSq_Abort are
    // both called on it in that state.
    LexSqContext context_{};
    int32_t errLine_ = -1;
    int lists_ = 0;
};

TEST_F(LexSqTest, WalkExampleGivesTheNineSegmentBytesAndOneIndexEntry) {
    ASSERT_EQ(Init(kWalkSuffixes), KODA_OK);
    EXPECT_EQ(errLine_, 3);
    // Unsorted input with a comment and an empty line. Both count as lines read but give no word,
    // hence six lines and four words.
    ASSERT_EQ(AddList("walks\r\nwalk\r\n# verbs\r\n\r\nwalking\r\nwalked\r\n"), KODA_OK);
    EXPECT_EQ(errLine_, 6 + 4);  // lines read, then one per word encoded
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);

    // The data section, type 5, comes before the index, type 4, because segments are written as
    // the lists arrive and the index follows at the end.
    std::string expected = FileHead(0x616D, kWalkSimpleTable, "") + Section(5, kWalkSegment) +
                           IndexSection({{"wal", 0, 9}});
    EXPECT_EQ(Lexicon(), expected);
}

// One context goes through three complete runs here, so this also checks that LexSq_End leaves it
// ready for another init.
TEST_F(LexSqTest, LfCrLfAndUnterminatedListsGiveTheSameFile) {
    struct Case {
        const char* suffixes;
        const char* words;
    };
    const Case cases[] = {
        {"s\r\ned\r\ning\r\n", "walks\r\nwalk\r\nwalking\r\nwalked\r\n"},
        {"s\ned\ning\n", "walks\nwalk\nwalking\nwalked\n"},
        {"s\r\ned\r\ning", "walks\r\nwalk\r\nwalking\r\nwalked"},
    };
    std::string expected = FileHead(0x616D, kWalkSimpleTable, "") + Section(5, kWalkSegment) +
                           IndexSection({{"wal", 0, 9}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        ASSERT_EQ(Init(c.suffixes), KODA_OK);
        ASSERT_EQ(AddList(c.words), KODA_OK);
        // Four lines plus four words. The third case still reaches 8, so a last line without a
        // line end counts as a line and gives its word.
        EXPECT_EQ(errLine_, 8);
        ASSERT_EQ(LexSq_End(&context_), KODA_OK);
        EXPECT_EQ(Lexicon(), expected);
    }
}

TEST_F(LexSqTest, SuffixCommentsTakeNoNumberAndEmptyLinesDo) {
    // Suffix 0 is the empty line, which never matches; "ationally" keeps 8
    // characters.
    ASSERT_EQ(Init("# endings\r\n\r\ns\r\nationally\r\n"), KODA_OK);
    EXPECT_EQ(errLine_, 4);
    ASSERT_EQ(AddList("cats\r\ncat\r\n"), KODA_OK);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);

    // 1 + 2 + 9 = 12 bytes: the empty suffix is a lone NUL, and the cut "ationall" is eight
    // letters and its terminator.
    std::string simple("\0s\0ationall\0", 12);
    // cat: P 0, end; cats: P 0, simple suffix 1 (code 3).
    std::string expected = FileHead(0x616D, simple, "") + Section(5, Bytes({0, 0, 0, 3})) +
                           IndexSection({{"cat", 0, 4}});
    EXPECT_EQ(Lexicon(), expected);
}

// The first thirty suffixes are simple and take the one-byte codes 2 to 31. Later ones are
// extended and are written as 01 followed by their own number, counted from 0 again.
TEST_F(LexSqTest, ExtendedSuffixesFollowTheThirtiethAndTheEarliestPositionWins) {
    std::string suffixes;
    std::string simple;
    suffixes += "g\r\n";
    simple += std::string("g\0", 2);
    // Fillers q1 to q29 use up the simple numbers 1 to 29. They match neither test word, as
    // neither contains a "q".
    for (int i = 1; i < 30; ++i) {
        std::string filler = "q" + std::to_string(i);
        suffixes += filler + "\r\n";
        simple += filler + std::string(1, '\0');
    }
    suffixes += "# extended\r\ning\r\nk\r\n";
    ASSERT_EQ(Init(suffixes), KODA_OK);
    // The reported line stays at the thirtieth simple suffix, although a comment and two extended
    // suffixes follow it.
    EXPECT_EQ(errLine_, 30);
    // walking: "ing" (extended 0) starts before "g" (simple 0); stalk: "k" is
    // extended 1.
    ASSERT_EQ(AddList("walking\r\nstalk\r\n"), KODA_OK);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);

    // The segment for "sta" comes first although walking was listed first, because a list is
    // sorted before it is encoded. 'l' 01 01 is "l" plus extended "k", and 'k' 01 00 is "k" plus
    // extended "ing".
    std::string data = Bytes({0x00, 0x6C, 0x01, 0x01}) + Bytes({0x00, 0x6B, 0x01, 0x00});
    std::string expected = FileHead(0x616D, simple, std::string("ing\0k\0", 6)) + Section(5, data) +
                           IndexSection({{"sta", 0, 4}, {"wal", 4, 4}});
    EXPECT_EQ(Lexicon(), expected);
}

// A word of three characters or fewer lies wholly in its key, so its entry is just 00 00. The
// repeated "a" is kept twice, which makes that segment four bytes and puts "ab" at offset 4 and
// "abc" at 6.
TEST_F(LexSqTest, ShortWordsGetPaddedKeysAndOneEmptyEntryPerOccurrence) {
    ASSERT_EQ(Init("", 0x8001), KODA_OK);
    ASSERT_EQ(AddList("abc\r\nab\r\na\r\na\r\n"), KODA_OK);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);

    // The language id is stored sign-extended.
    std::string expected =
        FileHead(0xFFFF8001u, "", "") + Section(5, Bytes({0, 0, 0, 0, 0, 0, 0, 0})) +
        IndexSection(
            {{std::string("a\0\0", 3), 0, 4}, {std::string("ab\0", 3), 4, 2}, {"abc", 6, 2}});
    EXPECT_EQ(Lexicon(), expected);
}

// Segments lie in the data section in order of arrival, but the index is sorted by key: "abc"
// comes first and points to offset 3. A key can have one segment per run, so all words that share
// their first three characters have to be in the same list.
TEST_F(LexSqTest, LaterWordListsAreIndexedInKeyOrderAndASharedKeyIsRefused) {
    LogCapture log;
    ASSERT_EQ(Init(""), KODA_OK);
    ASSERT_EQ(AddList("walk\r\n"), KODA_OK);
    ASSERT_EQ(AddList("abcd\r\n"), KODA_OK);
    // The refusal does not end the run: LexSq_End still succeeds and writes the two accepted
    // segments.
    EXPECT_EQ(AddList("abcx\r\n"), KODA_ERR_DUPLICATE);
    EXPECT_TRUE(log.Contains("addSegment: segment exists"));
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);

    // The refused segment's bytes stay in the data section, unindexed.
    std::string data = Bytes({0, 'k', 0}) + Bytes({0, 'd', 0}) + Bytes({0, 'x', 0});
    std::string expected =
        FileHead(0x616D, "", "") + Section(5, data) + IndexSection({{"abc", 3, 3}, {"wal", 0, 3}});
    EXPECT_EQ(Lexicon(), expected);
}

// Each three-character word is a key of its own, so 65536 words ask for one segment more than the
// index takes.
TEST_F(LexSqTest, TheIndexHoldsAtMost65535Segments) {
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string list;
    int words = 0;
    for (char a : alphabet) {
        for (char b : alphabet) {
            for (char c : alphabet) {
                // The alphabet allows 62 * 62 * 62 = 238328 words; the counter stops adding at
                // 65536.
                if (words++ < 65536) list += std::string{a, b, c} + "\r\n";
            }
        }
    }
    LogCapture log;
    ASSERT_EQ(Init(""), KODA_OK);
    EXPECT_EQ(AddList(list), KODA_ERR_NO_MEMORY);
    EXPECT_TRUE(log.Contains("addSegment: more than 65535 segments"));
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);

    // Every entry is 00 00; the index ends the file.
    std::string file = Lexicon();
    // 44 bytes of head, 8 of section header and two bytes for each of the 65536 words. The refused
    // last segment is included, since its bytes were written before it was turned down.
    size_t index = FileHead(0x616D, "", "").size() + 8 + 2 * 65536;
    ASSERT_EQ(file.size(), index + 12 + 11 * 65535);
    // The section length is 11 bytes per entry plus the four-byte count, and the count shows the
    // 65535 accepted segments.
    EXPECT_EQ(file.substr(index, 12), BE32(4) + BE32(11 * 65535 + 4) + BE32(65535));
}

// The line number is that of the file, with comments and empty lines counted. Tabs, a carriage
// return inside a line and other control characters are refused; byte values below 0x20 serve as
// end marks and suffix codes in the data.
TEST_F(LexSqTest, BadWordsReportTheirLine) {
    struct Case {
        std::string words;
        int32_t line;
        const char* message;
    };
    const std::string longest(80, 'w');
    // The \x01 literal is split because a hex escape would otherwise swallow the "bc" after it,
    // both being hex digits.
    const Case cases[] = {
        {longest + "\r\n" + longest + "x\r\n", 2, "word at line 2 too long"},
        {"# list\r\n\r\nab\tc\r\n", 3, "invalid word at line 3"},
        {"walk\r\nab\rc\r\n", 2, "invalid word at line 2"},
        {"walk\r\n\x01"
         "bc\r\n",
         2, "invalid word at line 2"},
    };
    ASSERT_EQ(Init(""), KODA_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LogCapture log;
        EXPECT_EQ(AddList(c.words), KODA_ERR_BAD_WORD);
        EXPECT_EQ(errLine_, c.line);
        EXPECT_TRUE(log.Contains(c.message));
    }
    // Nothing of the refused lists reached the file; an 80-character word
    // and a word with blanks are fine.
    ASSERT_EQ(AddList(longest + "\r\nnew york\r\n"), KODA_OK);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);
    // The key takes three characters, so the long word leaves 77 letters and its segment is 1 + 77
    // + 1 = 79 bytes. "new" starting at offset 0 shows that the refused lists wrote no bytes.
    std::string data =
        Bytes({0, ' ', 'y', 'o', 'r', 'k', 0}) + Bytes({0}) + std::string(77, 'w') + Bytes({0});
    EXPECT_EQ(Lexicon(), FileHead(0x616D, "", "") + Section(5, data) +
                             IndexSection({{"new", 0, 7}, {"www", 7, 79}}));
}

TEST_F(LexSqTest, ARunThatWasNotStartedWritesNothing) {
    LogCapture log;
    std::string words = Write("words.txt", "walk\r\n");
    EXPECT_EQ(LexSqFile(&context_, words.c_str(), &errLine_), KODA_ERR_UNSUPPORTED);
    EXPECT_EQ(LexSq_End(&context_), KODA_ERR_UNSUPPORTED);
    std::vector<std::string> lines = log.Lines();
    // One message from LexSqFile and one from LexSq_End.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LexSq_Init not called"), 2);
    EXPECT_FALSE(orthtest::FileExists(lexPath_));

    // A finished run leaves the context idle again.
    ASSERT_EQ(Init(""), KODA_OK);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);
    EXPECT_EQ(AddList("walk\r\n"), KODA_ERR_UNSUPPORTED);
}

// A path that is too long is a bad argument, while a file that cannot be opened or created is a
// create error.
TEST_F(LexSqTest, FilesThatCannotBeOpenedOrNamed) {
    LogCapture log;
    std::string missing = dir_.File("missing.txt");
    std::string suffixes = Write("suffixes.txt", "s\r\n");
    std::string tooLong = dir_.File(std::string(516, 'n'));

    EXPECT_EQ(LexSq_Init(&context_, lexPath_.c_str(), missing.c_str(), 0, &errLine_),
              KODA_ERR_CREATE);
    EXPECT_TRUE(log.Contains("can't open " + missing));
    // The failed init left the context idle, so the call is refused for lack of a run, even though
    // the file exists.
    EXPECT_EQ(LexSqFile(&context_, suffixes.c_str(), &errLine_), KODA_ERR_UNSUPPORTED);

    EXPECT_EQ(LexSq_Init(&context_, tooLong.c_str(), suffixes.c_str(), 0, &errLine_),
              KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(LexSq_Init(&context_, lexPath_.c_str(), tooLong.c_str(), 0, &errLine_),
              KODA_ERR_BAD_ARGUMENT);
    std::string unwritable = dir_.File("no-such-folder/lexicon.clx");
    EXPECT_EQ(LexSq_Init(&context_, unwritable.c_str(), suffixes.c_str(), 0, &errLine_),
              KODA_ERR_CREATE);

    ASSERT_EQ(Init("s\r\n"), KODA_OK);
    // A word list that cannot be read does not spoil the run: it can still be ended normally
    // afterwards.
    EXPECT_EQ(LexSqFile(&context_, missing.c_str(), &errLine_), KODA_ERR_CREATE);
    EXPECT_EQ(LexSqFile(&context_, tooLong.c_str(), &errLine_), KODA_ERR_BAD_ARGUMENT);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);
}

// A write error may show up late. The short list is accepted and the error surfaces in LexSq_End;
// the long one fails in LexSqFile, and LexSq_End has to report the failure again instead of
// returning KODA_OK.
TEST_F(LexSqTest, WritesThatFailMakeTheRunFail) {
    if (!orthtest::FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The full device takes every byte into the stream's buffer and refuses
    // them when it is written out: during the words for a long list, at the
    // final flush for a short one.
    std::string longList;
    for (int i = 0; i < 3000; ++i) longList += "word" + std::to_string(i) + "\n";
    struct Case {
        std::string list;
        int16_t listResult;
    } cases[] = {{"walk\nwalks\n", KODA_OK}, {longList, KODA_ERR_WRITE}};
    for (const Case& c : cases) {
        lexPath_ = "/dev/full";
        LogCapture log;
        log.Clear();
        ASSERT_EQ(Init(kWalkSuffixes), KODA_OK);
        EXPECT_EQ(AddList(c.list), c.listResult);
        EXPECT_EQ(LexSq_End(&context_), KODA_ERR_WRITE);
        // The file has to be closed even when ending fails, or the next init in this loop would
        // start on an open one.
        EXPECT_EQ(context_.fileOpen, 0);
        std::vector<std::string> lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "error writing to /dev/full");
    }
}

// The second init takes the place of an abort. The file starts afresh: "abcd" is in neither the
// data nor the index, and "wal" is at offset 0.
TEST_F(LexSqTest, AStartedRunIsAbandonedByANewStart) {
    ASSERT_EQ(Init(kWalkSuffixes), KODA_OK);
    ASSERT_EQ(AddList("abcd\r\n"), KODA_OK);
    ASSERT_EQ(Init(kWalkSuffixes), KODA_OK);
    ASSERT_EQ(AddList("walks\r\nwalk\r\nwalking\r\nwalked\r\n"), KODA_OK);
    ASSERT_EQ(LexSq_End(&context_), KODA_OK);
    EXPECT_EQ(Lexicon(), FileHead(0x616D, kWalkSimpleTable, "") + Section(5, kWalkSegment) +
                             IndexSection({{"wal", 0, 9}}));
}

TEST(LexSqFaults, EveryFailedAllocationIsReportedAndLeavesNothingBehind) {
    orthtest::AllocFailureGuard guard;
    TempDir dir;
    std::string lexicon = dir.File("lexicon.clx");
    std::string suffixes = dir.File("suffixes.txt");
    std::string words = dir.File("words.txt");
    WriteFile(suffixes, kWalkSuffixes);
    std::string list;
    // Gives 52 words with 52 different keys, "waa" to "waz" and "abc" to "zbc", so the run builds
    // many segments and not just one.
    for (char a = 'a'; a <= 'z'; ++a) list += std::string("wa") + a + "lks\r\n" + a + "bc\r\n";
    WriteFile(words, list);

    bool completed = false;
    faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kTransient, PORT_IO_ALL, 1000);
    while (sweep.Next()) {
        SCOPED_TRACE(sweep.Describe());
        LexSqContext context{};
        int32_t errLine = 0;
        // Taken before the sweep is armed, so the comparison below covers just what this run
        // allocated.
        long live = KodaAllocLive();
        sweep.Arm();
        int16_t result = LexSq_Init(&context, lexicon.c_str(), suffixes.c_str(), 0, &errLine);
        if (result == KODA_OK) result = LexSqFile(&context, words.c_str(), &errLine);
        if (result == KODA_OK) result = LexSq_End(&context);
        // Disarmed before the checks and the abort, so that clean-up does not run into an injected
        // failure.
        sweep.Disarm();
        // No abort on this path: LexSq_End has to have released everything itself for the live
        // count to match.
        if (result == KODA_OK) {
            completed = true;
        } else {
            // A port handle that cannot be allocated is a file that cannot be
            // opened.
            EXPECT_TRUE(result == KODA_ERR_NO_MEMORY || result == KODA_ERR_CREATE) << result;
            LexSq_Abort(&context);
        }
        EXPECT_EQ(KodaAllocLive(), live);
        sweep.Finish();
    }
    // At least one turn has to get through the whole run; otherwise the sweep would have exercised
    // failures alone.
    EXPECT_TRUE(completed);
}

// The session-level run.
class LexSqSessionTest : public LexSqTest {
  protected:
    void SetUp() override {
        session_ = KODA_OpenSession();
        ASSERT_GE(session_, 0);
    }
    void TearDown() override {
        // Skipped when opening failed or when a test closed the session itself and set the id back
        // to -1.
        if (session_ >= 0) KODA_CloseSession(session_);
    }
    int16_t session_ = -1;
};

TEST_F(LexSqSessionTest, BadSessionsAndARunNotStarted) {
    LogCapture log;
    int32_t errLine = 0;
    std::string suffixes = Write("suffixes.txt", "s\r\n");
    EXPECT_EQ(KODA_CompressLexInit(-1, lexPath_.c_str(), suffixes.c_str(), 0, &errLine),
              KODA_ERR_BAD_SESSION);
    EXPECT_EQ(KODA_CompressLexFile(99, suffixes.c_str(), &errLine), KODA_ERR_BAD_SESSION);
    EXPECT_EQ(KODA_CompressLexEnd(99), KODA_ERR_BAD_SESSION);
    // Returns nothing, so the log line is the one sign that the id was refused.
    KODA_CompressLexAbort(-7);
    EXPECT_TRUE(log.Contains("KODA_CompressLexInit: bad session id -1"));
    EXPECT_TRUE(log.Contains("KODA_CompressLexFile: bad session id 99"));
    EXPECT_TRUE(log.Contains("KODA_CompressLexEnd: bad session id 99"));
    EXPECT_TRUE(log.Contains("KODA_CompressLexAbort: bad session id -7"));

    EXPECT_EQ(KODA_CompressLexFile(session_, suffixes.c_str(), &errLine), KODA_ERR_UNSUPPORTED);
    EXPECT_TRUE(log.Contains("KODA_CompressLexFile: call KODA_CompressLexInit first"));
    // Unlike LexSq_End on an idle context, ending a session that has no run succeeds, and it
    // creates no file.
    EXPECT_EQ(KODA_CompressLexEnd(session_), KODA_OK);
    EXPECT_FALSE(orthtest::FileExists(lexPath_));
}

TEST_F(LexSqSessionTest, ARunThroughTheSessionWritesTheSameFile) {
    int32_t errLine = 0;
    std::string suffixes = Write("suffixes.txt", kWalkSuffixes);
    std::string words = Write("words.txt", "walks\r\nwalk\r\nwalking\r\nwalked\r\n");
    ASSERT_EQ(KODA_CompressLexInit(session_, lexPath_.c_str(), suffixes.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              KODA_OK);
    ASSERT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_OK);
    EXPECT_EQ(errLine, 8);
    ASSERT_EQ(KODA_CompressLexEnd(session_), KODA_OK);
    EXPECT_EQ(Lexicon(), FileHead(0x616D, kWalkSimpleTable, "") + Section(5, kWalkSegment) +
                             IndexSection({{"wal", 0, 9}}));
    // The run is over: the session holds no compressor any more.
    EXPECT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_ERR_UNSUPPORTED);
}

// Both ways out close the file as it stands. The length field of the data section still holds its
// placeholder 5 instead of 9, because the real length is filled in by a normal end.
TEST_F(LexSqSessionTest, AbortingOrClosingTheSessionLeavesTheFileWithoutIndex) {
    int32_t errLine = 0;
    std::string suffixes = Write("suffixes.txt", kWalkSuffixes);
    std::string words = Write("words.txt", "walks\r\nwalk\r\nwalking\r\nwalked\r\n");
    // Data section with its placeholder length, no index.
    std::string unfinished =
        FileHead(0x616D, kWalkSimpleTable, "") + BE32(5) + BE32(5) + kWalkSegment;

    long live = KodaAllocLive();
    ASSERT_EQ(KODA_CompressLexInit(session_, lexPath_.c_str(), suffixes.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              KODA_OK);
    ASSERT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_OK);
    KODA_CompressLexAbort(session_);
    // The abort has to free all that the init and the word list allocated in the session.
    EXPECT_EQ(KodaAllocLive(), live);
    EXPECT_EQ(Lexicon(), unfinished);
    EXPECT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_ERR_UNSUPPORTED);

    ASSERT_EQ(KODA_CompressLexInit(session_, lexPath_.c_str(), suffixes.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              KODA_OK);
    ASSERT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_OK);
    ASSERT_EQ(KODA_CloseSession(session_), KODA_OK);
    // Keeps TearDown from closing the session a second time.
    session_ = -1;
    EXPECT_EQ(Lexicon(), unfinished);
}

// Debian's American English word list, converted to Windows-1252; words with
// a character outside that set are dropped.
std::vector<std::string> AmericanEnglishWords(const std::string& path) {
    struct Extra {
        uint32_t codePoint;
        uint8_t byte;
    };
    // The code points that Windows-1252 places between 0x80 and 0x9F, where byte and code point
    // differ.
    static constexpr Extra kExtras[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    // ASCII and 0xA0 to 0xFF map to themselves, the table covers the rest, and -1 means the
    // character has no byte in the set.
    auto toByte = [](uint32_t cp) -> int {
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
        for (const Extra& e : kExtras) {
            if (e.codePoint == cp) return e.byte;
        }
        return -1;
    };
    std::vector<std::string> words;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string word;
        bool ok = true;
        for (size_t i = 0; ok && i < line.size();) {
            auto c = static_cast<unsigned char>(line[i]);
            // The leading bits of the first UTF-8 byte give the sequence length: 110 for two
            // bytes, 1110 for three, 11110 for four. 0 marks a byte that cannot start a character.
            int length = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
            if (length == 0 || i + static_cast<size_t>(length) > line.size()) break;
            // The mask drops the length bits of the first byte, and each further byte adds six
            // bits. For C3 A9, C3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
            uint32_t cp = length == 1 ? c : c & (0x7F >> length);
            for (int k = 1; k < length; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
            int byte = toByte(cp);
            // Rejects both -1 and control characters, which the compressor would refuse. The byte
            // pushed next does no harm, as a word that is not ok is dropped below.
            ok = byte >= 0x20;
            word.push_back(static_cast<char>(byte));
            i += static_cast<size_t>(length);
        }
        // A longer word would make the compressor refuse the list, so it is left out here.
        if (ok && !word.empty() && word.size() <= KODA_MAX_WORD) words.push_back(word);
    }
    return words;
}

TEST(LexSqRoundTrip, AmericanEnglishListIsFoundByBothCompressedKinds) {
    const std::string source = "/usr/share/dict/american-english";
    if (!orthtest::FileExists(source)) GTEST_SKIP() << source << " is not installed";
    std::vector<std::string> words = AmericanEnglishWords(source);
    ASSERT_GE(words.size(), 100000u);

    TempDir dir;
    std::string list;
    for (const std::string& w : words) list += w + "\r\n";
    std::string wordFile = dir.File("american.txt");
    WriteFile(wordFile, list);
    std::string suffixFile = dir.File("suffixes.txt");
    // Exactly thirty suffixes stand before "# extended", so "ingly" becomes extended suffix 0. The
    // comment line itself does not make the split; the count does.
    WriteFile(suffixFile,
              "# simple\r\ns\r\n's\r\ned\r\ning\r\nes\r\ner\r\ners\r\nly\r\nion\r\nions\r\nness\r\n"
              "able\r\nal\r\nity\r\nies\r\nied\r\nment\r\nments\r\nic\r\nist\r\nists\r\nism\r\n"
              "est\r\nive\r\nous\r\nation\r\nations\r\nings\r\nful\r\nless\r\n"
              "# extended\r\ningly\r\nedly\r\nically\r\nnesses\r\nisms\r\nities\r\nizing\r\n");
    std::string lexicon = dir.File("american.clx");

    int16_t session = KODA_OpenSession();
    ASSERT_GE(session, 0);
    int32_t errLine = 0;
    ASSERT_EQ(KODA_CompressLexInit(session, lexicon.c_str(), suffixFile.c_str(),
                                   KODA_DEFAULT_LANGUAGE, &errLine),
              KODA_OK);
    ASSERT_EQ(KODA_CompressLexFile(session, wordFile.c_str(), &errLine), KODA_OK);
    ASSERT_EQ(KODA_CompressLexEnd(session), KODA_OK);
    std::printf("[ sizes    ] %zu words: word list %zu bytes, compressed lexicon %zu bytes\n",
                words.size(), list.size(), ReadFile(lexicon).size());

    // Every 101st word gives three altered forms: a "q" added, the last letter replaced by "zx",
    // and an "x" put in front. Those that happen to be real words are left out. Taking size() - 1
    // needs a non-empty word, which the loader guarantees.
    std::set<std::string> known(words.begin(), words.end());
    std::vector<std::string> nonWords;
    for (size_t i = 0; i < words.size(); i += 101) {
        for (std::string candidate :
             {words[i] + "q", words[i].substr(0, words[i].size() - 1) + "zx", "x" + words[i]}) {
            if (known.count(candidate) == 0) nonWords.push_back(candidate);
        }
    }

    struct Kind {
        int32_t memoryLimit;
        int32_t kind;
    };
    // The memory limit picks the implementation: 0 opens the file as LEX_KIND_FCLEX and -1 as
    // LEX_KIND_MFCLEX. Both read the same file and have to give the same answers.
    for (Kind k : {Kind{0, LEX_KIND_FCLEX}, Kind{-1, LEX_KIND_MFCLEX}}) {
        SCOPED_TRACE(k.kind);
        int16_t lexId = KODA_OpenLex(session, lexicon.c_str(), k.memoryLimit);
        ASSERT_GE(lexId, 0);
        LexiconRecord* lex = SessionLexicon(session, lexId);
        ASSERT_NE(lex, nullptr);
        EXPECT_EQ(lex->kind, k.kind);
        size_t missing = 0;
        for (const std::string& w : words) {
            if (LexLookupWord(lex, w.c_str(), 1, nullptr, 0) != KODA_ACTION_IGNORE) {
                // Names the first five missing words; the total is checked after the loop, so a
                // broken lexicon does not flood the output.
                if (++missing <= 5) ADD_FAILURE() << "not found: " << w;
            }
        }
        EXPECT_EQ(missing, 0u);
        for (const std::string& w : nonWords) {
            // A negative result means the word was not found, whereas the words of the list have
            // to give KODA_ACTION_IGNORE.
            EXPECT_LT(LexLookupWord(lex, w.c_str(), 1, nullptr, 0), 0) << w;
        }
        EXPECT_EQ(KODA_CloseLex(session, lexId), KODA_OK);
    }
    KODA_CloseSession(session);
}

}  // namespace
