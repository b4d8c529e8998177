// The command reads its texts a block at a time: whatever straddles two
// blocks (a word, a UTF-8 sequence, a CR LF pair, a doubled word, an HTML
// entity, a UTF-16 surrogate pair) is checked and corrected as it is when
// the text is read whole. The tests lower the block size with
// ORTH_TEST_BLOCK_BYTES and compare with the output of a run whose text
// fits one block.
#include <cstdlib>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::Outcome;
using orthtest::RunOrth;

// Sets the block size of the runs for the life of the object.
class BlockSize {
  public:
    explicit BlockSize(size_t bytes) {
        setenv("ORTH_TEST_BLOCK_BYTES", std::to_string(bytes).c_str(), 1);
    }
    ~BlockSize() { unsetenv("ORTH_TEST_BLOCK_BYTES"); }
    BlockSize(const BlockSize&) = delete;
    BlockSize& operator=(const BlockSize&) = delete;
};

class OrthStream : public orthtest::OrthCli {
  protected:
    // The run with small blocks, after checking that it gives what a run
    // with the whole text in one block gives.
    Outcome InBlocks(size_t bytes, const std::vector<std::string>& args,
                     const std::string& input = "") {
        Outcome whole = RunOrth(args, input);
        BlockSize small(bytes);
        Outcome run = RunOrth(args, input);
        EXPECT_EQ(run.out, whole.out);
        EXPECT_EQ(run.err, whole.err);
        EXPECT_EQ(run.status, whole.status);
        return run;
    }
};

TEST_F(OrthStream, WhatStraddlesABlockIsCheckedAsInAWholeText) {
    struct Case {
        const char* what;
        std::string text;
        size_t block;
        std::vector<std::string> options;
        std::string expected;  // after "FILE:"
    } cases[] = {
        {"a word",
         "the hlep word\nan wrod\n",
         5,
         {},
         "1:5: misspelled: hlep -> help\n"
         "2:4: misspelled: wrod -> word\n"},
        {"a UTF-8 sequence",
         "caf\xC3\xA9 teh caf\xC3\xA9\n",
         4,
         {},
         "1:6: auto-change: teh -> the\n"},
        {"an unpaired UTF-8 lead byte", "an\xC3 wrod\n", 3, {}, "1:5: misspelled: wrod -> word\n"},
        {"CR | LF",
         "wrod\r\nwrod\r\n",
         5,
         {},
         "1:1: misspelled: wrod -> word\n"
         "2:1: misspelled: wrod -> word\n"},
        {"a doubled word",
         "a word\nword is\n",
         6,
         {"--set", "report-doubled-word"},
         "2:1: doubled-word: word\n"},
        {"a doubled word after blank lines",
         "a word\n\n\n\n   \nword\n",
         4,
         {"--set", "report-doubled-word"},
         "6:1: doubled-word: word\n"},
        {"words that only look doubled",
         "a word.\nword\n",
         4,
         {"--set", "report-doubled-word"},
         ""},
        {"an HTML entity",
         "a caf&eacute; wrod\n",
         8,
         {"--set", "html"},
         "1:15: misspelled: wrod -> word\n"},
        {"an HTML tag over two lines",
         "a <b\nclass=\"wrod\">wrod</b>\n",
         4,
         {"--set", "html"},
         "2:14: misspelled: wrod -> word\n"},
        {"a last line without an end", "the wrod", 3, {}, "1:5: misspelled: wrod -> word\n"},
        {"a markup mode's state",
         "$x = wrod\nhlep$ and\n```\nwrod\n```\nhlep\n",
         4,
         {"--mode", "markdown"},
         "1:2: misspelled: x\n1:6: misspelled: wrod -> word\n2:1: misspelled: hlep -> help\n"
         "6:1: misspelled: hlep -> help\n"},
        {"TeX math over lines",
         "$x = wrod\nhlep$ and hlep\n",
         4,
         {"--mode", "tex", "--byte-columns"},
         "2:11: misspelled: hlep -> help\n"},
        {"a line longer than four blocks",
         "the word word help and wrod word word the word\n",
         4,
         {"--set", "report-doubled-word"},
         "1:10: doubled-word: word\n1:24: misspelled: wrod -> word\n1:34: doubled-word: word\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = Text("t.txt", c.text);
        std::vector<std::string> args = c.options;
        args.push_back(file);
        Outcome run = InBlocks(c.block, OnFixture("check", args));
        std::string expected;
        for (size_t start = 0, end; (end = c.expected.find('\n', start)) != std::string::npos;
             start = end + 1) {
            expected += file + ":" + c.expected.substr(start, end + 1 - start);
        }
        EXPECT_EQ(run.out, expected);
        // So do the other forms.
        for (const char* form : {"--list", "--json-array"}) {
            args.insert(args.begin(), form);
            InBlocks(c.block, OnFixture("check", args));
            args.erase(args.begin());
        }
    }
}

TEST_F(OrthStream, Utf16IsConvertedAcrossBlocks) {
    // "wrod 😀 wrod\n" in UTF-16 LE with a byte-order mark: blocks of 3
    // bytes cut its code units and its surrogate pair.
    const std::string text("\xFF\xFEw\0r\0o\0d\0 \0\x3D\xD8\x00\xDE \0w\0r\0o\0d\0\n\0", 28);
    std::string file = Text("u16.txt", text);
    Outcome run = InBlocks(3, OnFixture("check", {file}));
    EXPECT_EQ(run.out, file + ":1:1: misspelled: wrod -> word\n" + file +
                           ":1:8: misspelled: wrod -> word\n");
    // Its odd last byte reads as in a whole text.
    InBlocks(3, OnFixture("check", {Text("odd.txt", text + "x")}));
}

TEST_F(OrthStream, EmptyInputsHaveNoFindings) {
    std::string empty = Text("empty.txt", "");
    Outcome run = InBlocks(4, OnFixture("check", {empty}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    run = InBlocks(4, OnFixture("check", {"-"}), "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    run = InBlocks(4, OnFixture("check", {"--set", "report-doubled-word", "-"}), "\n\n  \n");
    EXPECT_EQ(run.status, 0);
}

TEST_F(OrthStream, BinaryDataIsToldFromTheFirstBlockAndPassedOver) {
    std::string binary = Text("b.bin", std::string("wrod\0\0\0wrod\n", 12) + "wrod\n");
    Outcome run = InBlocks(2, OnFixture("check", {binary}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "orth: warning: " + binary + ": binary data, passed over\n");
    // orth correct passes it through as it is.
    run = InBlocks(2, {"correct", binary});
    EXPECT_EQ(run.out, std::string("wrod\0\0\0wrod\n", 12) + "wrod\n");
}

// orth correct hands the correction layer a text 16 blocks at a time: a
// text of fewer comes out as from a whole text whatever straddles blocks.
TEST_F(OrthStream, CorrectWritesEachFormAsFromAWholeText) {
    // (A misspelling that the text repeats is left alone, as a term might be.)
    std::string text = "The users were worried.\r\n";
    for (int k = 0; k < 6; ++k) text += "line " + std::to_string(k) + " of the text\n";
    text += "Betore noon \xC3\xA9t\xC3\xA9 the concemed man.\nNo last line end";
    ASSERT_LT(text.size(), 16u * 16u);
    std::string file = Text("c.txt", text);
    for (const char* form : {"--json", "--diff", "--min-confidence=0.5"}) {
        SCOPED_TRACE(form);
        Outcome run = InBlocks(16, {"correct", form, file});
        EXPECT_EQ(run.status, 1) << run.err;
    }
    Outcome run = InBlocks(16, {"correct", file});
    EXPECT_NE(run.out.find("noon \xC3\xA9t\xC3\xA9 the concerned man.\nNo last line end"),
              std::string::npos)
        << run.out;
}

// Past a chunk, the places of the changes still count from the start of
// the text.
TEST_F(OrthStream, CorrectCountsPlacesAcrossChunks) {
    std::string text = "The users were concemed.\n";
    for (int k = 0; k < 40; ++k) text += "line " + std::to_string(k) + " of the text\n";
    text += "a \xC3\xA9t\xC3\xA9 concemed man\n";
    std::string file = Text("c.txt", text);
    const std::string last = R"("column":7,"confidence":)";
    const std::string where =
        R"("line":42,"new":"concerned","offset":)" + std::to_string(text.size() - 13) + ",";
    BlockSize small(8);
    Outcome run = RunOrth({"correct", "--json", file});
    EXPECT_NE(run.out.find(last), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(where), std::string::npos) << run.out;
    run = RunOrth({"correct", "--diff", file});
    EXPECT_NE(run.out.find("@@ -39,4 +39,4 @@\n line 37 of the text\n"), std::string::npos)
        << run.out;
}

}  // namespace
