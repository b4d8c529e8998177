// The markup modes as the command's users meet them: documents of each kind
// checked for exactly the misspellings of their prose, the pipe's TeX and
// HTML switches as editors send them, columns in bytes, and the flags that
// editors pass.
#include <filesystem>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::ReadFile;
using orthtest::RunOrth;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

const std::string kBanner = "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n";

#ifdef ORTH_CLI_PATH
const std::string kModes = orthtest::kData + "/modes/";
#else
const std::string kModes;
#endif

// A LaTeX article, a Markdown README with code, an HTML page and a quoted
// e-mail: each mode, chosen by the file's extension, flags the misspelled
// words of the prose and none of the markup around them.
TEST_F(OrthCli, EachModeFlagsExactlyTheMisspellingsOfTheProse) {
    struct Case {
        const char* file;
        std::string misspelled;
    } cases[] = {
        {"article.tex", "recieve\naverge\napendix\nTeh\n"},
        {"README.md", "usefull\ngide\npipline\ncarefull\n"},
        {"page.html", "gardn\ntomatos\nrosess\nfrist\n"},
        {"reply.eml", "agnda\nreprot\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = kModes + c.file;
        Outcome run = RunOrth({"check", "--list", file});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.misspelled);
        EXPECT_EQ(run.err, "");
        // Read as plain text, the same file is checked as before there were
        // modes: as a copy whose name suggests none.
        std::string plain = Text(std::string(c.file) + ".txt", ReadFile(file));
        Outcome asText = RunOrth({"check", "--mode", "text", file});
        Outcome copy = RunOrth({"check", plain});
        EXPECT_NE(asText.out, RunOrth({"check", file}).out);
        EXPECT_EQ(asText.out, ReplaceAll(copy.out, plain, file));
    }
}

// Offsets and columns stay those of the original text, on every path.
TEST_F(OrthCli, ModesKeepTheOriginalColumns) {
    std::string text = "\\emph{caf\xC3\xA9} \\textbf{brwon}\n$x$ na\xC3\xAFve wrold\n";
    Outcome run = RunOrth(OnFixture("check", {"--mode", "tex", "-"}), text);
    EXPECT_EQ(run.out,
              "<stdin>:1:21: misspelled: brwon -> brown\n"
              "<stdin>:2:11: misspelled: wrold -> world\n");
    // --mode wins over the extension; UPPER case names are taken.
    std::string file = Text("notes.md", "`brwon` brwon\n");
    EXPECT_EQ(RunOrth(OnFixture("check", {"--list", file})).out, "brwon\n");
    EXPECT_EQ(RunOrth(OnFixture("check", {"--list", "--mode", "TEXT", file})).out,
              "brwon\nbrwon\n");
    Outcome refused = RunOrth(OnFixture("check", {"--mode", "latex", file}));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--mode"), std::string::npos) << refused.err;
}

// Columns in bytes, for editors whose quickfix lists count bytes.
TEST_F(OrthCli, CheckCountsColumnsInBytesWhenAsked) {
    std::string text = "caf\xC3\xA9 na\xC3\xAFve wrold\n";
    struct Case {
        std::vector<std::string> flags;
        std::string expected;
    } cases[] = {
        {{}, "<stdin>:1:12: misspelled: wrold -> world\n"},
        {{"--columns", "characters"}, "<stdin>:1:12: misspelled: wrold -> world\n"},
        {{"--byte-columns"}, "<stdin>:1:14: misspelled: wrold -> world\n"},
        {{"--columns", "bytes"}, "<stdin>:1:14: misspelled: wrold -> world\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.flags;
        args.push_back("-");
        EXPECT_EQ(RunOrth(OnFixture("check", args), text).out, c.expected);
    }
    Outcome json =
        RunOrth(OnFixture("check", {"--json", "--byte-columns", "-"}), "\xC3\xA9 wrold\n");
    EXPECT_NE(json.out.find("\"column\":4"), std::string::npos) << json.out;
}

// The pipe's modes: -t and -H from the start, + and - within a session,
// the state carried from line to line as editors send a document.
TEST_F(OrthCli, PipeSwitchesTexOnAndOffAsEditorsSendIt) {
    struct Case {
        std::vector<std::string> flags;
        std::string input;
        std::string expected;  // after the banner
    } cases[] = {
        {{},
         "+\n^\\emph{recieve} \\textbf{teh}\n",
         "& recieve 5 7: receive, check, na\xC3\xAFve, read, the\n& teh 1 24: the\n\n"},
        {{}, "\\emph{brwon}\n", "& emph 2 1: help, jumps\n& brwon 1 6: brown\n\n"},
        {{},
         "+\n\\cite{brwon}\n-\n\\cite{brwon}\n",
         "\n& cite 5 1: check, checks, caf\xC3\xA9, in, is\n& brwon 1 6: brown\n\n"},
        {{"-t"}, "$$ a\nbrwon $$ brwon\n", "\n& brwon 1 9: brown\n\n"},
        {{"--mode", "tex"}, "^% brwon\n", "\n"},
        {{"-H"}, "<p class=\"brwon\">brwon</p>\n", "& brwon 1 17: brown\n\n"},
        {{"-H"}, "<!-- brwon\nbrwon --> brwon\n", "\n& brwon 1 10: brown\n\n"},
        {{"--byte-offsets", "-t"}, "^\\emph{caf\xC3\xA9} brwon\n", "& brwon 1 14: brown\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Outcome run = RunOrth(OnFixture("-a", c.flags), "!\n" + c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kBanner + c.expected);
        EXPECT_EQ(run.err, "");
    }
}

// -l LANG after -a is a language, as kakoune passes it; --list and -l
// alone list the misspelled words.
TEST_F(OrthCli, EditorsLanguageFlagsAndListMode) {
    const std::string english = "& colour 1 6: color\n\n";
    for (std::vector<std::string> flags : std::vector<std::vector<std::string>>{
             {"--byte-offsets", "-a", "-l", "en"},
             {"-a", "-l", "en_US"},
             {"-a", "--lang", "en"},
             {"-l", "en", "-a"},
         }) {
        flags.push_back("--engine-order");
        Outcome run = RunOrth(flags, "!\nzebra colour\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, kBanner + english);
    }
    EXPECT_EQ(RunOrth({"-a", "-l", "klingon"}, "x\n").status, 2);
    EXPECT_EQ(RunOrth(OnFixture("--list"), "the brwon fox\n").out, "brwon\n");
    EXPECT_EQ(RunOrth(OnFixture("-l"), "the brwon fox\n").out, "brwon\n");
    EXPECT_EQ(RunOrth(OnFixture("-l", {"--mode", "html"}), "<b>brwon</b> <i class=zzz>\n").out,
              "brwon\n");
}

// Code: comments and strings are checked, identifiers word by word.
TEST_F(OrthCli, CodeModeChecksCommentsAndStringsWordByWord) {
    std::string file = Text("main.cpp",
                            "int brwonFox = 1;  // the brwonFox and quick_brwon\n"
                            "puts(\"hello wrold\\n\");\n");
    Outcome run = RunOrth(OnFixture("check", {file}));
    EXPECT_EQ(run.out, file + ":1:27: misspelled: brwon -> brown\n" + file +
                           ":1:46: misspelled: brwon -> brown\n" + file +
                           ":2:13: misspelled: wrold -> world\n");
}

// correct changes only the prose.
TEST_F(OrthCli, CorrectLeavesTheMarkupAlone) {
    std::string file = Text("doc.tex", "\\label{teh} teh \\ref{teh}\n");
    Outcome run = RunOrth(OnFixture("correct", {file}));
    EXPECT_EQ(run.out, "\\label{teh} the \\ref{teh}\n");
}

}  // namespace
