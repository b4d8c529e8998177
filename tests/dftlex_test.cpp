// The disk-file text lexicon: its file format, opening and creating, the
// read-merge-write cycle of every change under the update lock, and the
// guarantee that a failed save leaves the file (and memory) as they were.
#include "engine/dftlex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "faultsim.h"
#include "lexicon_fixture.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using orthtest::FileExists;
using orthtest::ReadFile;
using orthtest::WriteFile;
using Entries = std::vector<std::string>;

// An open (or failed) lexicon that is closed when it goes.
struct Lex {
    // Zero-initialised so that the magic stays unset until an open or create succeeds. Both open()
    // and the destructor decide by the magic alone, not by `result`.
    DftlexRecord rec{};
    int16_t result = 0;
    ~Lex() {
        // A record whose open failed has no magic and is not closed here. Its open must already
        // have released whatever it took, which the tests check by comparing KodaAllocLive()
        // before and after.
        if (rec.magic == DFTLEX_MAGIC) kDftlexMethods.close(&rec);
    }
    bool open() const { return rec.magic == DFTLEX_MAGIC; }
};

// Held by pointer, so the record keeps one address and is closed exactly once; a copied Lex would
// run close on the same lexicon twice. A failed open still returns an object, with the code in
// `result`, so callers check that first.
std::unique_ptr<Lex> OpenLex(const std::string& path) {
    auto lex = std::make_unique<Lex>();
    lex->result = DftlexOpen(&lex->rec, path.c_str());
    return lex;
}

// Goes through DftlexCreate, which refuses a path that already exists. A test calling this twice
// needs a new name each time or must remove the file in between.
std::unique_ptr<Lex> CreateLex(const std::string& path, uint16_t language = 24941) {
    auto lex = std::make_unique<Lex>();
    lex->result = DftlexCreate(&lex->rec, path.c_str(), language);
    return lex;
}

// Gives each entry as the word, a tab, the action letter and then the other text, so "colour" with
// action 'a' and text "color" reads "colour\tacolor". A word without an action shows up with 'i'.
Entries List(Lex& lex) {
    return lextest::ListEntries(&lex.rec, kDftlexMethods.getWordsSize, kDftlexMethods.getWords);
}

// Sorted because a directory iterator yields names in no fixed order. Comparing the whole folder,
// not just one file, is how the tests notice a temporary, lock or half-written file left behind.
std::vector<std::string> FolderNames(const orthtest::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

PortFileStamp StampOf(const std::string& path) {
    PortFileStamp stamp;
    PortGetFileStamp(path.c_str(), &stamp);
    return stamp;
}

// Runs `body` in a child process and returns its exit code (-1 when it did
// not exit normally).
template <typename Body>
int InChild(Body body) {
    // The child gets its own copy of the process, so a resource limit or signal setting made in
    // `body` does not reach the test runner.
    pid_t child = fork();
    // _exit skips destructors and exit handlers. With a normal return or exit, the child could run
    // the fixture's teardown and touch the temporary folder the parent still uses.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DftlexTest : public ::testing::Test {
  protected:
    std::string File(const std::string& name) const { return dir_.File(name); }
    // Writes raw bytes without the lexicon code, so a test fixes the exact line ends and order. An
    // existing file of that name is overwritten, and the path is returned for opening.
    std::string Make(const std::string& name, const std::string& bytes) const {
        std::string path = File(name);
        WriteFile(path, bytes);
        return path;
    }
    // Matches anywhere in what has been captured so far, not just in the last call. A test that
    // repeats the same steps has to clear the log between rounds, or an old message would satisfy
    // the check.
    bool Logged(const std::string& message) const { return log_.Contains(message); }

    orthtest::TempDir dir_;
    orthtest::LogCapture log_;
};

// ---- Tokens and headers ----------------------------------------------------

TEST(DftlexHeader, NextTokenSkipsBlanksAndStopsAtTheBufferSize) {
    struct Case {
        const char* text;
        int32_t size;
        const char* token;
        size_t restAt;  // where the next token search starts
    };
    // The size counts the terminating zero: with 5, "abcdefghijkl" gives "abcd" and the search
    // resumes at 4, in the middle of the word. In " \t 1033  x" three blanks and four digits put
    // the rest at 7; the blanks after a token are left for the next call.
    const Case cases[] = {
        {"#LID 1033", 10, "#LID", 4},
        {" \t 1033  x", 10, "1033", 7},
        {"abcdefghijkl", 5, "abcd", 4},
        {"   ", 10, "", 3},
        {"", 10, "", 0},
    };
    for (const Case& c : cases) {
        // Larger than the biggest size passed below, which is 10, so the limit under test is the
        // size argument and not the array.
        char buffer[16];
        const char* rest = DftlexNextToken(c.text, buffer, c.size);
        EXPECT_STREQ(buffer, c.token) << c.text;
        EXPECT_EQ(static_cast<size_t>(rest - c.text), c.restAt) << c.text;
    }
}

TEST(DftlexHeader, ParsesLanguageAndLocaleIds) {
    struct Case {
        const char* line;
        uint16_t language;
    };
    // Some locale numbers are mapped, as 1033 to 24941, while a number that is already a language
    // passes through unchanged. Others are cut to 16 bits: -1 becomes 65535, and 90000 becomes
    // 90000 - 65536 = 24464. Digits count up to the first other character, so "1033x" still reads
    // as 1033, and a missing or non-numeric value gives 0.
    const Case cases[] = {
        {"#LID 1033", 24941},
        {"#LID 24941", 24941},
        {"#LID 2057", 25202},
        {"#LID 4105", 25441},
        {"#LID 1053", 29559},
        {"#LID 1034", 29552},
        {"#LID\t 2070", 28783},
        {"#LID 30840", 0x7878},
        {"#LID -1", 65535},
        {"#LID 90000", 24464},
        {"#LID", 0},
        {"#LID abc", 0},
        {"# a comment", 0},
        {"#LID 1033x", 24941},
    };
    for (const Case& c : cases) {
        // Starts at 1, a value no case expects, so the cases expecting 0 prove that the parser
        // stores a result even for a line without a usable id.
        uint16_t language = 1;
        DftlexParseHeader(c.line, &language);
        EXPECT_EQ(language, c.language) << c.line;
    }
}

// ---- Reading files -----------------------------------------------------------

TEST_F(DftlexTest, TheFirstLineDecidesBetweenHeaderAndPlainList) {
    struct Case {
        const char* bytes;
        uint16_t language;
        uint16_t external;
        Entries entries;
    };
    // A first line starting with '#' makes a lexicon with a header, even when it is a mere
    // comment; the language is then 0. An empty file, a blank first line or a word makes a plain
    // list with `external` set and language 0x7878. In a plain list the first line is itself an
    // entry and must not be lost.
    const Case cases[] = {
        {"", 0x7878, 1, {}},
        {"#LID 1033\r\n", 24941, 0, {}},
        {"#LID 24941\r\nword\r\n", 24941, 0, {"word\ti"}},
        {"# my own words\r\nword\r\n", 0, 0, {"word\ti"}},
        {"word\r\nother\tcx\r\n", 0x7878, 1, {"other\tcx", "word\ti"}},
        {"\r\nword\r\n", 0x7878, 1, {"word\ti"}},
    };
    for (const Case& c : cases) {
        // The same file name serves every case: `lex` is closed at the end of each round, before
        // the next one overwrites the file.
        auto lex = OpenLex(Make("case.tlx", c.bytes));
        ASSERT_EQ(lex->result, KODA_OK) << c.bytes;
        EXPECT_EQ(kDftlexMethods.getLanguage(&lex->rec), c.language) << c.bytes;
        EXPECT_EQ(lex->rec.external, c.external) << c.bytes;
        EXPECT_EQ(List(*lex), c.entries) << c.bytes;
    }
}

TEST_F(DftlexTest, SplitsEntryLinesAtTheFirstTab) {
    // Ten characters more than the 80 that the expected list keeps, to show that an overlong text
    // is cut and not refused.
    std::string longOther(90, 'o');
    // Only the first tab separates: "split\tcone\ttwo" is action 'c' with the text "one\ttwo",
    // second tab included. Blanks belong to the word, and an empty field after the tab counts as
    // action 'i'. Of the two "twice" lines the later one wins, replacing both action and text.
    auto lex = OpenLex(Make("words.tlx",
                            "#LID 24941\r\n"
                            "colour\tacolor\r\n"
                            "flavour\ta\r\n"
                            "three blank words\r\n"
                            "lonely\t\r\n"
                            "split\tcone\ttwo\r\n"
                            "# a comment\r\n"
                            "\r\n"
                            "twice\te\r\n"
                            "long\tc" +
                                longOther +
                                "\r\n"
                                "twice\tAlast\r\n"));
    ASSERT_EQ(lex->result, KODA_OK);
    EXPECT_EQ(List(*lex), (Entries{"colour\tacolor", "flavour\ta", "lonely\ti",
                                   "long\tc" + std::string(80, 'o'), "split\tcone\ttwo",
                                   "three blank words\ti", "twice\tAlast"}));
    char other[KODA_WORD_BUFFER];
    // A lookup returns the action letter itself when the word is found and a negative code when it
    // is not. An action without text must leave the buffer as an empty string.
    EXPECT_EQ(kDftlexMethods.lookupWord(&lex->rec, "flavour", 1, other, sizeof other), 'a');
    EXPECT_STREQ(other, "");
}

TEST_F(DftlexTest, ReadsLoneLineFeedsAndAnUnterminatedLastLine) {
    struct Case {
        const char* bytes;
        Entries entries;
    };
    // A bare line feed ends a line just as CR LF does, and both may occur in one file. The last
    // word counts even without a line end, so a file cut off after "beta" still yields it.
    const Case cases[] = {
        {"#LID 24941\nalpha\tcx\nbeta", {"alpha\tcx", "beta\ti"}},
        {"alpha\nbeta\r\ngamma", {"alpha\ti", "beta\ti", "gamma\ti"}},
        {"#LID 24941\r\nalpha\r\nbeta", {"alpha\ti", "beta\ti"}},
    };
    for (const Case& c : cases) {
        auto lex = OpenLex(Make("case.tlx", c.bytes));
        ASSERT_EQ(lex->result, KODA_OK) << c.bytes;
        EXPECT_EQ(List(*lex), c.entries) << c.bytes;
    }
}

TEST_F(DftlexTest, EveryEntryTheWriterMakesReadsBack) {
    std::string path = File("long.tlx");
    // Word and text both have 80 characters, so the line is 80 + 1 + 1 + 80 = 162 characters, or
    // 164 bytes with its CR LF. The reader's line limit has to admit this; the 170 letters further
    // down lie beyond it.
    std::string word(80, 'w');
    std::string other(80, 'o');
    {
        auto lex = CreateLex(path);
        ASSERT_EQ(lex->result, KODA_OK);
        ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, word.c_str(), 'c', other.c_str()), KODA_OK);
    }
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\n" + word + "\tc" + other + "\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    EXPECT_EQ(List(*lex), Entries{word + "\tc" + other});

    // A longer line than the writer makes is damage: read in pieces, it
    // would come back as entries that were never written.
    auto pieces = OpenLex(Make("pieces.tlx", std::string(170, 'p') + "\r\n"));
    EXPECT_EQ(pieces->result, KODA_ERR_READ);
    EXPECT_FALSE(pieces->open());
}

TEST_F(DftlexTest, ARefusedLineFailsTheOpen) {
    // Counted before the open and compared after the scope has ended. The word "good" is already
    // loaded when the bad line is met, so a failing open has entries to give back.
    long live = KodaAllocLive();
    {
        // A carriage return not followed by a line feed does not end the line. It stays inside the
        // word, which is then refused as holding character 0xd, and one refused word fails the
        // whole open.
        auto lex = OpenLex(Make("bad.tlx", "#LID 24941\r\ngood\r\nba\rd\r\n"));
        EXPECT_EQ(lex->result, KODA_ERR_BAD_WORD);
        EXPECT_FALSE(lex->open());
    }
    EXPECT_EQ(KodaAllocLive(), live);
    EXPECT_TRUE(Logged("AddWord: ba\rd contains invalid character (0xd)"));
    EXPECT_TRUE(Logged("Can't load " + File("bad.tlx")));
}

TEST_F(DftlexTest, OpenRefusals) {
    // Long enough to exceed the file name limit. The log shows only the first 60 characters of
    // such a name followed by "...", so the expected message is built from the same cut.
    std::string tooLong = File(std::string(520, 'n'));
    struct Case {
        std::string path;
        int16_t result;
        std::string message;
    };
    // A folder is reported just like a missing file, as an open that failed. The overlong name
    // gets a different code because it is turned down as an argument.
    const Case cases[] = {
        {File("missing.tlx"), KODA_ERR_OPEN_FAILED, File("missing.tlx") + ": file open error"},
        {dir_.path().string(), KODA_ERR_OPEN_FAILED, dir_.path().string() + ": file open error"},
        {tooLong, KODA_ERR_BAD_ARGUMENT, tooLong.substr(0, 60) + "...: file name too long"},
    };
    for (const Case& c : cases) {
        auto lex = OpenLex(c.path);
        EXPECT_EQ(lex->result, c.result) << c.path;
        EXPECT_FALSE(lex->open());
        EXPECT_TRUE(Logged(c.message)) << c.message;
    }
}

// ---- Creating and writing ------------------------------------------------

TEST_F(DftlexTest, CreateWritesTheHeaderAloneAndNeverTruncates) {
    std::string path = File("new.tlx");
    {
        auto lex = CreateLex(path, 24941);
        ASSERT_EQ(lex->result, KODA_OK);
        EXPECT_EQ(lex->rec.external, 0);
        EXPECT_EQ(ReadFile(path), "#LID 24941\r\n");
        EXPECT_TRUE(Logged(path + " created"));
    }
    // The first lexicon was closed at the end of its scope, so this text is all the file holds.
    // The refused create must leave it byte for byte as it is.
    WriteFile(path, "precious\r\n");
    auto again = CreateLex(path);
    EXPECT_EQ(again->result, KODA_ERR_FILE_EXISTS);
    EXPECT_FALSE(again->open());
    EXPECT_TRUE(Logged(path + " already exists"));
    EXPECT_EQ(ReadFile(path), "precious\r\n");

    // Any existing name blocks a create, a folder as well as a file. A missing parent folder is a
    // different failure and is not created along the way.
    auto folder = CreateLex(dir_.path().string());
    EXPECT_EQ(folder->result, KODA_ERR_FILE_EXISTS);
    EXPECT_EQ(CreateLex(File("no-such-folder/new.tlx"))->result, KODA_ERR_CREATE);

    std::string tooLong = File(std::string(520, 'n'));
    EXPECT_EQ(CreateLex(tooLong)->result, KODA_ERR_BAD_ARGUMENT);
    // None of the refused creates may leave an entry in the folder, not even a temporary one.
    EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"new.tlx"});
}

TEST_F(DftlexTest, TheHeaderHoldsTheLanguageAsASignedNumberAndReadsBack) {
    struct Case {
        uint16_t language;
        const char* header;
    };
    // clang-format off
    const Case cases[] = {
        {24941, "#LID 24941\r\n"},
        {0, "#LID 0\r\n"},
        {0x7FFF, "#LID 32767\r\n"},
        {0x8000, "#LID -32768\r\n"},
        {0xFFFF, "#LID -1\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // One name per language, since a create refuses a file that exists. From 0x8000 on the
        // number is written as negative: 0x8000 is 32768, which as a signed 16-bit value is
        // -32768, and reading that back must wrap to 0x8000 again.
        std::string path = File("lang" + std::to_string(c.language) + ".tlx");
        // The temporary lexicon is closed at the end of this statement, so the file is read and
        // reopened with no other record open on it.
        ASSERT_EQ(CreateLex(path, c.language)->result, KODA_OK) << c.language;
        EXPECT_EQ(ReadFile(path), c.header) << c.language;
        auto lex = OpenLex(path);
        ASSERT_EQ(lex->result, KODA_OK) << c.language;
        EXPECT_EQ(kDftlexMethods.getLanguage(&lex->rec), c.language) << c.language;
    }
}

TEST_F(DftlexTest, OpeningAndClosingNeverWrites) {
    // Nearly everything here would change in a rewrite: the 1033, the comment, the blank line, the
    // order and the duplicate. A stray save therefore shows in the bytes, and the stamp would show
    // one even if the bytes were the same.
    std::string path = Make("words.tlx", "#LID 1033\r\n# comment\r\nzeta\r\n\r\nalpha\r\nzeta\r\n");
    PortFileStamp before = StampOf(path);
    {
        auto lex = OpenLex(path);
        ASSERT_EQ(lex->result, KODA_OK);
        // With the file unchanged since the open, a sync has nothing to merge and must not write
        // either.
        EXPECT_EQ(kDftlexMethods.sync(&lex->rec), KODA_OK);
    }
    PortFileStamp after = StampOf(path);
    EXPECT_EQ(PortSameFileStamp(&before, &after), 1);
    EXPECT_EQ(ReadFile(path), "#LID 1033\r\n# comment\r\nzeta\r\n\r\nalpha\r\nzeta\r\n");
}

TEST_F(DftlexTest, AnAddRewritesTheFileSortedWithoutCommentsOrDuplicates) {
    // The add rewrites the header from the parsed language, so 1033 comes out as 24941, and of the
    // two "zeta" lines the later one, with action 'e', survives.
    std::string path =
        Make("words.tlx", "#LID 1033\r\n# comment\r\nzeta\r\n\r\nalpha\tcx\r\nzeta\te\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, "mid", 'i', nullptr), KODA_OK);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nalpha\tcx\r\nmid\ti\r\nzeta\te\r\n");
    // After its own save the record must carry the new file's time. Left at the old one, the
    // record would no longer describe the file it has just written.
    EXPECT_EQ(lex->rec.timestamp, PortFileTime(path.c_str()));

    // A word the lexicon does not take leaves the file alone.
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "bad\tword", 'i', nullptr), KODA_ERR_BAD_WORD);
    EXPECT_TRUE(Logged("Can't add word to " + path + " (-19)"));
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nalpha\tcx\r\nmid\ti\r\nzeta\te\r\n");

    // Replacing an entry; a word starting with '#', which would read back as
    // a comment, is refused.
    ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, "mid", 'A', "middle"), KODA_OK);
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "#tag", 'i', ""), KODA_ERR_BAD_WORD);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nalpha\tcx\r\nmid\tAmiddle\r\nzeta\te\r\n");
    // Opened while `lex` is still open: what is on disk must be complete after each add, without
    // waiting for a close.
    auto reread = OpenLex(path);
    ASSERT_EQ(reread->result, KODA_OK);
    EXPECT_EQ(List(*reread), (Entries{"alpha\tcx", "mid\tAmiddle", "zeta\te"}));
}

TEST_F(DftlexTest, APlainListTakesOnlyWordsAndStaysPlain) {
    // The first line has no '#', so this is a plain list. The last line still splits at its tab,
    // into action 'A' and the text " other" with its leading blank.
    std::string path = Make("list.txt", "zulu\r\nbeta\r\nalpha\tA other\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    ASSERT_EQ(lex->rec.external, 1);
    EXPECT_EQ(List(*lex), (Entries{"alpha\tA other", "beta\ti", "zulu\ti"}));

    // Checked against the unsorted original below: a refused action must not cause even a rewrite
    // that merely sorts the list.
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "gamma", 'c', "g"), KODA_ERR_UNSUPPORTED);
    EXPECT_TRUE(Logged("Can't use action c with external lexicon " + path));
    EXPECT_EQ(ReadFile(path), "zulu\r\nbeta\r\nalpha\tA other\r\n");

    // The list is written sorted, words alone; the entry it was given with an
    // action keeps its line.
    ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, "gamma", 'i', nullptr), KODA_OK);
    // Words with action 'i' are written without tab and letter, and no header is added. Either
    // would alter the list for whoever else reads it, and a header would make the next open treat
    // it as an ordinary lexicon.
    EXPECT_EQ(ReadFile(path), "alpha\tA other\r\nbeta\r\ngamma\r\nzulu\r\n");

    // A word starting with '#' would become the header of a plain list.
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "#tag", 'i', nullptr), KODA_ERR_BAD_WORD);
    EXPECT_EQ(ReadFile(path), "alpha\tA other\r\nbeta\r\ngamma\r\nzulu\r\n");
    auto reread = OpenLex(path);
    ASSERT_EQ(reread->result, KODA_OK);
    EXPECT_EQ(reread->rec.external, 1);
    EXPECT_EQ(List(*reread), (Entries{"alpha\tA other", "beta\ti", "gamma\ti", "zulu\ti"}));
}

TEST_F(DftlexTest, AnEmptyPlainListSavesAsAnEmptyFile) {
    std::string path = Make("empty.txt", "");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    // With no entries and no header there is not one byte to write, yet the save must still create
    // the file and report success.
    EXPECT_EQ(DftlexSave(&lex->rec, File("copy.txt").c_str()), KODA_OK);
    EXPECT_TRUE(FileExists(File("copy.txt")));
    EXPECT_EQ(ReadFile(File("copy.txt")), "");
}

TEST_F(DftlexTest, SaveAsWritesACopyAndLeavesTheLexiconsOwnFileAlone) {
    std::string path = Make("words.tlx", "#LID 1033\r\nbeta\r\nalpha\tcx\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    // Kept only to compare the time and stamp afterwards. It must not be closed, as `lex` closes
    // the lexicon this record was copied from.
    DftlexRecord before = lex->rec;

    // The copy gets the normalised form, sorted and with 24941, while the lexicon's own file keeps
    // its 1033 and its order. Time and stamp must go on describing the own file; taken from the
    // copy, they would make the next change compare against the wrong file.
    ASSERT_EQ(kDftlexMethods.saveAs(&lex->rec, File("words.bak").c_str()), KODA_OK);
    EXPECT_EQ(ReadFile(File("words.bak")), "#LID 24941\r\nalpha\tcx\r\nbeta\ti\r\n");
    EXPECT_EQ(ReadFile(path), "#LID 1033\r\nbeta\r\nalpha\tcx\r\n");
    EXPECT_EQ(lex->rec.timestamp, before.timestamp);
    EXPECT_EQ(PortSameFileStamp(&lex->rec.stamp, &before.stamp), 1);

    EXPECT_EQ(kDftlexMethods.saveAs(&lex->rec, File("no-such-folder/x.bak").c_str()),
              KODA_ERR_CREATE);
    EXPECT_TRUE(Logged("Can't open " + File("no-such-folder/x.bak") + " for writing"));
    std::string tooLong = File(std::string(520, 'n'));
    EXPECT_EQ(kDftlexMethods.saveAs(&lex->rec, tooLong.c_str()), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(FolderNames(dir_), (std::vector<std::string>{"words.bak", "words.tlx"}));

    // Room for seven characters and the terminating zero. A path that does not fit is cut to that
    // and the call still succeeds, so success does not mean the name is complete.
    char name[8];
    EXPECT_EQ(kDftlexMethods.getFileName(&lex->rec, name, sizeof name), KODA_OK);
    EXPECT_EQ(std::string(name), path.substr(0, 7));
}

TEST_F(DftlexTest, DeleteAndClearRewriteTheFile) {
    std::string path = Make("words.tlx", "#LID 24941\r\nalpha\r\nbeta\tcb\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    // Deleting an absent word is an error and not a silent success, and the log names both word
    // and file.
    EXPECT_EQ(kDftlexMethods.deleteWord(&lex->rec, "gamma"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(Logged("gamma doesn't exist in " + path));
    ASSERT_EQ(kDftlexMethods.deleteWord(&lex->rec, "alpha"), KODA_OK);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nbeta\tcb\r\n");
    // Clearing removes the entries but keeps the header, so the lexicon does not lose its language
    // or turn into a plain list.
    ASSERT_EQ(kDftlexMethods.clear(&lex->rec), KODA_OK);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\n");
    EXPECT_EQ(List(*lex), Entries{});
}

// ---- Changes made elsewhere ----------------------------------------------

TEST_F(DftlexTest, AChangeMadeElsewhereIsMergedBeforeTheNextAdd) {
    std::string path = Make("words.tlx", "#LID 24941\r\nalpha\r\n");
    auto mine = OpenLex(path);
    // A second, independent record on the same file. Both have loaded "alpha", and from here on
    // each has its own memory.
    auto theirs = OpenLex(path);
    ASSERT_EQ(mine->result, KODA_OK);
    ASSERT_EQ(theirs->result, KODA_OK);

    // Within the same second: the file's stamp, not its whole-second time,
    // tells that it changed.
    ASSERT_EQ(kDftlexMethods.addWord(&theirs->rec, "bravo", 'i', nullptr), KODA_OK);
    // Lookups work on memory alone and do not check the file, so the other record's word stays
    // unknown here until a change or a sync merges it.
    EXPECT_EQ(kDftlexMethods.lookupWord(&mine->rec, "bravo", 1, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    // Without the merge this save would write only "alpha" and "charlie" and wipe out the "bravo"
    // added by the other record.
    ASSERT_EQ(kDftlexMethods.addWord(&mine->rec, "charlie", 'i', nullptr), KODA_OK);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nalpha\ti\r\nbravo\ti\r\ncharlie\ti\r\n");
    EXPECT_EQ(kDftlexMethods.lookupWord(&mine->rec, "bravo", 1, nullptr, 0), 'i');

    // Written in place by another program: merged by a sync as well; an
    // entry of the file replaces the one in memory.
    WriteFile(path, "#LID 24941\r\nalpha\tcx\r\ndelta\r\n");
    ASSERT_EQ(kDftlexMethods.sync(&mine->rec), KODA_OK);
    // The merge adds and replaces but does not remove: "bravo" and "charlie" stay although the new
    // file lacks them, "alpha" takes action 'c' from the file, and "delta" is new. A deletion made
    // elsewhere is thus not carried over.
    EXPECT_EQ(List(*mine), (Entries{"alpha\tcx", "bravo\ti", "charlie\ti", "delta\ti"}));

    // Replaced by a plain list, the lexicon becomes a plain list too.
    WriteFile(path, "echo\r\n");
    ASSERT_EQ(kDftlexMethods.sync(&mine->rec), KODA_OK);
    EXPECT_EQ(mine->rec.external, 1);
    EXPECT_EQ(kDftlexMethods.addWord(&mine->rec, "fox", 'e', nullptr), KODA_ERR_UNSUPPORTED);
}

TEST_F(DftlexTest, AFileDeletedWhileOpenIsWrittenAnew) {
    std::string path = Make("words.tlx", "#LID 24941\r\nalpha\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    // A missing file is not a failed merge. There is nothing to read, so the entries in memory
    // plus the new word become the new file, header included.
    ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, "beta", 'i', nullptr), KODA_OK);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nalpha\ti\r\nbeta\ti\r\n");
}

TEST_F(DftlexTest, AFailedMergeEmptiesMemoryAndLeavesTheFile) {
    std::string path = Make("words.tlx", "#LID 24941\r\nalpha\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    WriteFile(path, "#LID 24941\r\nbro\rken\r\n");
    // The change comes only after the merge, so "beta" is not added once the merge fails. Memory
    // ends up empty instead of half merged, and nothing is written over the damaged file.
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "beta", 'i', nullptr), KODA_ERR_BAD_WORD);
    EXPECT_TRUE(Logged("Can't load " + path));
    EXPECT_EQ(List(*lex), Entries{});
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nbro\rken\r\n");

    // A file that has turned into a folder cannot be merged either.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    fs::create_directory(path);
    // Unlike a deleted file, which is simply written anew, a path that exists but cannot be read
    // stops the change.
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "beta", 'i', nullptr), KODA_ERR_OPEN_FAILED);
    EXPECT_TRUE(Logged(path + ": Can't open"));
}

TEST_F(DftlexTest, ALockThatCannotBeTakenRefusesTheChange) {
    // A folder of its own, so that it can be removed under the open lexicon. With only the file
    // gone the add would succeed; with the folder gone the lock cannot be taken.
    fs::create_directory(dir_.path() / "sub");
    std::string path = Make("sub/words.tlx", "#LID 24941\r\nalpha\r\n");
    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    fs::remove_all(dir_.path() / "sub");
    EXPECT_EQ(kDftlexMethods.addWord(&lex->rec, "beta", 'i', nullptr), KODA_ERR_WRITE);
    EXPECT_TRUE(Logged("Can't lock " + path + " (-1)"));
    // The lock comes before any change to memory, so a refused add leaves no trace. The clear
    // below follows the same order, and "alpha" is still there afterwards.
    EXPECT_EQ(kDftlexMethods.lookupWord(&lex->rec, "beta", 1, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(kDftlexMethods.clear(&lex->rec), KODA_ERR_WRITE);
    EXPECT_EQ(List(*lex), Entries{"alpha\ti"});
}

TEST_F(DftlexTest, TwoProcessesAddingAtOnceKeepEveryWord) {
    std::string path = File("shared.tlx");
    ASSERT_EQ(CreateLex(path)->result, KODA_OK);
    // Works as a starting gate: each child blocks reading one byte, and the parent writes two only
    // after both have been forked. Their adds then overlap as far as possible.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int id = 0; id < 2; ++id) {
        pid_t child = fork();
        if (child == 0) {
            char go;
            if (read(start[0], &go, 1) != 1) _exit(2);
            Lex lex;
            if (DftlexOpen(&lex.rec, path.c_str()) != KODA_OK) _exit(3);
            for (int k = 0; k < 50; ++k) {
                // The id in the word keeps the two sets apart, "p0w0" to "p0w49" and "p1w0" to
                // "p1w49", so no add of one child can hide a lost word of the other.
                std::string word = "p" + std::to_string(id) + "w" + std::to_string(k);
                // Every add has to succeed, so a process that finds the lock held must wait for it
                // and not give up.
                if (kDftlexMethods.addWord(&lex.rec, word.c_str(), 'i', nullptr) != KODA_OK)
                    _exit(4);
            }
            // Closed by hand, because _exit does not run the destructor of `lex`.
            kDftlexMethods.close(&lex.rec);
            _exit(0);
        }
        children.push_back(child);
    }
    ASSERT_EQ(write(start[1], "go", 2), 2);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    close(start[0]);
    close(start[1]);

    auto lex = OpenLex(path);
    ASSERT_EQ(lex->result, KODA_OK);
    // 2 children times 50 words. If a process read the file before taking the lock, it could write
    // back an older list and drop words the other had just saved, and the count would fall short.
    EXPECT_EQ(List(*lex).size(), 100u);
    EXPECT_EQ(kDftlexMethods.lookupWord(&lex->rec, "p0w49", 1, nullptr, 0), 'i');
    EXPECT_EQ(kDftlexMethods.lookupWord(&lex->rec, "p1w49", 1, nullptr, 0), 'i');
    EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"shared.tlx"});
}

// ---- Failed saves ------------------------------------------------------------

TEST_F(DftlexTest, ASaveThatFailsPartWayKeepsTheOldFileAndMemory) {
    // A large file fails while its lines are written, a small one when the
    // new file is flushed to disk. The log stays below the limit.
    for (int words : {5000, 150}) {
        // Even 150 words exceed the 1024-byte limit set below. As made here the file has 12 + 12 +
        // 70 + 720 + 450 = 1264 bytes, and a save adds a tab and an 'i' to each word, 300 bytes
        // more.
        std::string bytes = "#LID 24941\r\nalpha\tcold\r\n";
        for (int k = 0; k < words; ++k) bytes += "word" + std::to_string(k) + "\r\n";
        std::string path = Make("words.tlx", bytes);
        // Needed for the second round, which would otherwise pass on the messages of the first.
        log_.Clear();
        int code = InChild([&] {
            Lex lex;
            if (DftlexOpen(&lex.rec, path.c_str()) != KODA_OK) return 10;
            // No file of this process may grow past 1024 bytes.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {1024, 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Three kinds of change are tried: replacing an entry, adding one and deleting one.
            // Each has its own way back when the save fails, and the exit code tells which step
            // went wrong.
            if (kDftlexMethods.addWord(&lex.rec, "alpha", 'a', "new") != KODA_ERR_WRITE) return 11;
            if (kDftlexMethods.addWord(&lex.rec, "fresh", 'i', nullptr) != KODA_ERR_WRITE)
                return 12;
            if (kDftlexMethods.deleteWord(&lex.rec, "word1") != KODA_ERR_WRITE) return 13;
            // Memory still agrees with the file.
            char other[KODA_WORD_BUFFER];
            // The replacement was to be action 'a' with "new". Finding 'c' and "old" shows that
            // both parts of the former entry came back.
            if (kDftlexMethods.lookupWord(&lex.rec, "alpha", 1, other, sizeof other) != 'c')
                return 15;
            if (std::strcmp(other, "old") != 0) return 16;
            if (kDftlexMethods.lookupWord(&lex.rec, "fresh", 1, nullptr, 0) >= 0) return 17;
            if (kDftlexMethods.lookupWord(&lex.rec, "word1", 1, nullptr, 0) != 'i') return 18;
            return 0;
        });
        EXPECT_EQ(code, 0) << words;
        // Compared inside EXPECT_TRUE, so a mismatch reports the word count instead of printing
        // two long texts.
        EXPECT_TRUE(ReadFile(path) == bytes) << words;
        // The partly written new file must be gone as well; only the original may remain in the
        // folder.
        EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"words.tlx"}) << words;
        EXPECT_TRUE(Logged(path + ": file write err")) << words;
        EXPECT_TRUE(Logged("Can't write " + path + " (-23)")) << words;
        EXPECT_TRUE(Logged("Can't save " + path + " (-23)")) << words;
    }
}

// Through the engine with backups on: the backup copy and then the lexicon's
// own file fail part-way, and both keep what they held before.
TEST_F(DftlexTest, ABackupThatFailsPartWayKeepsTheOldBackup) {
    std::string bytes = "#LID 24941\r\n";
    for (int k = 0; k < 5000; ++k) bytes += "word" + std::to_string(k) + "\r\n";
    std::string path = Make("words.tlx", bytes);
    // The backup's name is the lexicon's with its extension replaced by "bak". It gets older
    // content of its own, so a failed backup that truncated or replaced it would show.
    std::string backup = Make("words.bak", "#LID 24941\r\nolder\r\n");
    log_.Clear();
    int code = InChild([&] {
        int16_t session = KODA_OpenSession();
        if (session < 0) return 10;
        // Switched on before the lexicon is opened, and the size limit comes only after that, so
        // the add is the first step to run into the limit.
        KODA_SetOption(session, KODA_OPT_BACKUP_LEXICONS, 1);
        int16_t lexId = KODA_OpenLex(session, path.c_str(), 0);
        if (lexId < 0) return 11;
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // A failed backup does not stop the add: it is logged, and the save of the lexicon is
        // still tried. That is why messages for both files are expected below, and the result is
        // that of a failed write.
        if (KODA_AddToLex(session, lexId, "fresh", 'i', nullptr) != KODA_ERR_WRITE) return 12;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ReadFile(path) == bytes);
    EXPECT_EQ(ReadFile(backup), "#LID 24941\r\nolder\r\n");
    EXPECT_EQ(FolderNames(dir_), (std::vector<std::string>{"words.bak", "words.tlx"}));
    EXPECT_TRUE(Logged("KODA_AddToLex: Unable to backup " + path + " to " + backup + " (-23)"));
    EXPECT_TRUE(Logged("Can't write " + path + " (-23)"));
}

TEST_F(DftlexTest, RunningOutOfMemoryInAnAddChangesNothing) {
    orthtest::AllocFailureGuard guard;
    std::string bytes = "#LID 24941\r\nalpha\tcold\r\nbeta\r\n";
    // Made once, before the loop. Each round relies on the failed add before it having left these
    // bytes alone.
    std::string path = Make("words.tlx", bytes);
    faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kPersistent, PORT_IO_ALL, 50);
    while (sweep.Next()) {
        long live = KodaAllocLive();
        int16_t result;
        {
            auto lex = OpenLex(path);
            ASSERT_EQ(lex->result, KODA_OK);
            // Armed only after the open, so the failures fall within the add and not in loading
            // the file.
            sweep.Arm();
            result = kDftlexMethods.addWord(&lex->rec, "alpha", 'a', "new");
            sweep.Disarm();
            if (result != KODA_OK) {
                // Lack of memory may also surface as a failure to create the new file, so both
                // codes count. Either way file and memory must show the old "alpha" with "old".
                EXPECT_TRUE(result == KODA_ERR_NO_MEMORY || result == KODA_ERR_CREATE) << result;
                EXPECT_EQ(ReadFile(path), bytes) << sweep.Describe();
                EXPECT_EQ(List(*lex), (Entries{"alpha\tcold", "beta\ti"})) << sweep.Describe();
            }
        }
        // Taken after the scope has closed the lexicon, so any difference is an allocation that
        // the add lost on its way out.
        EXPECT_EQ(KodaAllocLive(), live) << sweep.Describe();
        sweep.Finish();
        // The first add that succeeds ends the sweep, and the checks after the loop describe the
        // file it wrote.
        if (result == KODA_OK) break;
    }
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\nalpha\tanew\r\nbeta\ti\r\n");
    EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"words.tlx"});
}

TEST_F(DftlexTest, RunningOutOfMemoryInOpenOrCreateLeavesNothingBehind) {
    orthtest::AllocFailureGuard guard;
    std::string existing = Make("words.tlx", "#LID 24941\r\nalpha\r\nbeta\tcb\r\n");
    faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kPersistent, PORT_IO_ALL, 50);
    while (sweep.Next()) {
        long live = KodaAllocLive();
        sweep.Arm();
        auto opened = OpenLex(existing);
        auto created = CreateLex(File("new.tlx"));
        sweep.Disarm();
        // Both calls run under the same armed sweep, so the loop goes on until one round gets
        // through the open and the create together.
        bool done = opened->open() && created->open();
        if (!created->open()) {
            EXPECT_FALSE(FileExists(File("new.tlx"))) << sweep.Describe();
        }
        // Closed before counting, since a lexicon that did open rightly holds memory until then.
        opened.reset();
        created.reset();
        EXPECT_EQ(KodaAllocLive(), live) << sweep.Describe();
        sweep.Finish();
        if (done) break;
        // A create may have succeeded in a round where the open failed. Its file would make the
        // next create fail with KODA_ERR_FILE_EXISTS, whatever the memory does.
        std::remove(File("new.tlx").c_str());
    }
}

// ---- Files on disk ---------------------------------------------------------

TEST_F(DftlexTest, SavesKeepPermissionsAndSymbolicLinks) {
    fs::create_directory(dir_.path() / "real");
    std::string target = Make("real/words.tlx", "#LID 24941\r\nalpha\r\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::string link = File("words.tlx");
    // The link's target is relative and resolves from the folder the link is in, so a save must
    // find the real file from there and not from the current directory.
    fs::create_symlink("real/words.tlx", link);

    auto lex = OpenLex(link);
    ASSERT_EQ(lex->result, KODA_OK);
    ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, "beta", 'i', nullptr), KODA_OK);
    // Renaming a new file onto the link's own path would replace the link with a regular file and
    // leave the target with its old content.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "#LID 24941\r\nalpha\ti\r\nbeta\ti\r\n");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits. A file
    // replaced by a new one has to be given the old mode explicitly.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The next add sees its own write through the link as no change.
    ASSERT_EQ(kDftlexMethods.addWord(&lex->rec, "gamma", 'i', nullptr), KODA_OK);
    EXPECT_EQ(List(*lex).size(), 3u);
}

// ---- Through the dispatch and the engine interface ---------------------------

TEST_F(DftlexTest, TheDispatchReachesTheDiskFileLexicon) {
    std::string path = Make("words.tlx", "#LID 2057\r\nalpha\r\n");
    // No Lex guards this record, so the test closes it itself through the dispatch at the end.
    LexiconRecord rec{};
    ASSERT_EQ(DftlexOpen(&rec.u.dft, path.c_str()), KODA_OK);
    // The disk-file open fills only its own part of the union. The kind has to be set before the
    // first Lex call, as the dispatch picks the methods by it.
    rec.kind = LEX_KIND_DFTLEX;
    EXPECT_EQ(LexAddWord(&rec, "teh", 'a', "the"), KODA_OK);
    char other[KODA_WORD_BUFFER];
    // With 0 as the third argument the capitals of "TEH" do not matter and the entry "teh" is
    // found.
    EXPECT_EQ(LexLookupWord(&rec, "TEH", 0, other, sizeof other), 'a');
    EXPECT_STREQ(other, "the");
    EXPECT_EQ(LexGetLanguage(&rec), 25202);
    char name[KODA_FILE_NAME_BUFFER];
    EXPECT_EQ(LexGetFileName(&rec, name, sizeof name), KODA_OK);
    EXPECT_EQ(std::string(name), path);
    EXPECT_EQ(LexSaveAs(&rec, File("copy.tlx").c_str()), KODA_OK);
    // Equal because the add has already rewritten the original in the saved form; before it the
    // file still held 2057 and "alpha" without an action.
    EXPECT_EQ(ReadFile(File("copy.tlx")), ReadFile(path));
    EXPECT_EQ(LexSync(&rec), KODA_OK);
    EXPECT_EQ(LexClose(&rec), KODA_OK);
    // Closing clears the magic, the same mark by which Lex tells an open record from a closed one.
    EXPECT_EQ(rec.u.dft.magic, 0u);
}

TEST_F(DftlexTest, AWordAddedThroughTheEngineIsCheckedAndKept) {
    std::string path = File("user.tlx");
    int16_t session = KODA_OpenSession();
    ASSERT_GE(session, 0);
    ASSERT_GE(KODA_SetOption(session, KODA_OPT_BACKUP_LEXICONS, 1), 0);
    int16_t lexId = KODA_CreateLex(session, path.c_str(), 24941);
    ASSERT_GE(lexId, 0);
    EXPECT_EQ(KODA_AddToLex(session, lexId, "orthful", 'i', nullptr), KODA_OK);
    EXPECT_EQ(KODA_AddToLex(session, lexId, "teh", 'a', "the"), KODA_OK);
    char replacement[KODA_WORD_BUFFER] = "";
    // The text buffer is needed for the next check: "teh" has action 'a', so the engine answers
    // with an automatic change and hands back "the".
    EXPECT_EQ(KODA_CheckWord(session, "orthful", replacement, sizeof replacement), KODA_CHECK_OK);
    EXPECT_EQ(KODA_CheckWord(session, "teh", replacement, sizeof replacement),
              KODA_CHECK_AUTO_CHANGE);
    EXPECT_STREQ(replacement, "the");
    EXPECT_EQ(KODA_CloseLex(session, lexId), KODA_OK);
    EXPECT_EQ(ReadFile(path), "#LID 24941\r\northful\ti\r\nteh\tathe\r\n");
    // The backup is written before each add: it holds the state before the last.
    EXPECT_EQ(ReadFile(File("user.bak")), "#LID 24941\r\northful\ti\r\n");

    // Opened again from disk, so the word is now known only through what the file kept. The
    // session is then closed with this lexicon still open, and that must succeed too.
    lexId = KODA_OpenLex(session, path.c_str(), 0);
    ASSERT_GE(lexId, 0);
    EXPECT_EQ(KODA_CheckWord(session, "orthful", replacement, sizeof replacement), KODA_CHECK_OK);
    EXPECT_EQ(KODA_CloseSession(session), KODA_OK);
}

}  // namespace
