// The orth command, run as a program on fixtures: whole outputs, exit
// statuses and the files it writes.
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::ReadFile;
using orthtest::RunOrth;
using orthtest::TempDir;
using orthtest::WriteFile;
#ifdef ORTH_CLI_PATH
using orthtest::kFixture;
#endif

// One text is reported in four forms, so the cases must agree on which words are found and differ
// only in presentation. The fixture lexicon is small, which is why an ordinary word like "will" is
// among the findings.
TEST_F(OrthCli, CheckReportsEveryFindingInEachOutputForm) {
    std::string text = Text("t.txt",
                            "The quick brwon fox\n"
                            "jumps ovr teh lazy dog.\n"
                            "A reader will recieve a page in paris, well-knwon.\n");
    // Findings start with the path as it was given on the command line, and that path lies in a
    // temporary folder, so the expected text has to be built at run time.
    std::string p = text + ":";
    // With no flags a line shows up to three suggestions here, as for recieve. With --suggestions
    // 0 the arrow disappears, even for an auto-change. In JSON, "result" combines the kinds as
    // bits: misspelled is 1, auto-change 2, conditional-change 4, and paris has 9, which is 8 for
    // capitalization plus 1. "replacement" is null where the finding brings none.
    struct Case {
        std::vector<std::string> flags;
        std::string expected;
    } cases[] = {
        {{},
         p + "1:11: misspelled: brwon -> brown\n" +  //
             p + "2:7: misspelled: ovr -> over\n" +  //
             p + "2:11: auto-change: teh -> the\n" + p + "3:10: misspelled: will -> well\n" + p +
             "3:15: conditional-change: recieve -> receive, check, na\xC3\xAFve\n" + p +
             "3:33: capitalization: paris -> Paris\n" +  //
             p + "3:45: misspelled: knwon -> known\n"},
        {{"--suggestions", "0"},
         p + "1:11: misspelled: brwon\n" + p + "2:7: misspelled: ovr\n" + p +
             "2:11: auto-change: teh\n" + p + "3:10: misspelled: will\n" + p +
             "3:15: conditional-change: recieve\n" + p + "3:33: capitalization: paris\n" + p +
             "3:45: misspelled: knwon\n"},
        {{"--list"}, "brwon\novr\nteh\nwill\nrecieve\nparis\nknwon\n"},
        {{"--json", "--suggestions", "2"},
         R"({"column":11,"file":")" + text +
             R"(","kinds":["misspelled"],"line":1,"replacement":null,"result":1,)"
             R"("suggestions":[{"score":80,"word":"brown"}],"word":"brwon"})"
             "\n"
             R"({"column":7,"file":")" +
             text +
             R"(","kinds":["misspelled"],"line":2,"replacement":null,"result":1,)"
             R"("suggestions":[{"score":72,"word":"over"}],"word":"ovr"})"
             "\n"
             R"({"column":11,"file":")" +
             text +
             R"(","kinds":["auto-change"],"line":2,"replacement":"the","result":2,)"
             R"("suggestions":[{"score":66,"word":"the"}],"word":"teh"})"
             "\n"
             R"({"column":10,"file":")" +
             text +
             R"(","kinds":["misspelled"],"line":3,"replacement":null,"result":1,)"
             R"("suggestions":[{"score":75,"word":"well"}],"word":"will"})"
             "\n"
             R"({"column":15,"file":")" +
             text +
             R"(","kinds":["conditional-change"],"line":3,"replacement":"receive","result":4,)"
             R"("suggestions":[{"score":85,"word":"receive"},{"score":27,"word":"check"}],)"
             R"("word":"recieve"})"
             "\n"
             R"({"column":33,"file":")" +
             text +
             R"(","kinds":["capitalization","misspelled"],"line":3,"replacement":"Paris",)"
             R"("result":9,"suggestions":[{"score":80,"word":"Paris"}],"word":"paris"})"
             "\n"
             R"({"column":45,"file":")" +
             text +
             R"(","kinds":["misspelled"],"line":3,"replacement":null,"result":1,)"
             R"("suggestions":[{"score":80,"word":"known"}],"word":"knwon"})"
             "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.empty() ? "text" : c.flags[0]);
        // The flags go between the fixture options and the file name, which comes last as the text
        // to check.
        std::vector<std::string> args = OnFixture("check", c.flags);
        args.push_back(text);
        Outcome run = RunOrth(args);
        // Findings make the status 1 in every output form. Other tests in this file expect 0 for a
        // text without findings and 2 for an error.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

// A dash stands for standard input and may be placed among file names. The clean file adds nothing
// to the output, and the order of the other two lines shows that the inputs are taken as they are
// listed.
TEST_F(OrthCli, StandardInputAndSeveralFilesAreCheckedInTurn) {
    std::string clean = Text("clean.txt", "A lazy dog.\n");
    std::string typo = Text("typo.txt", "A lazzy dog.\n");
    Outcome run = RunOrth(OnFixture("check", {clean, "-", typo}), "the brwon fox\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "<stdin>:1:5: misspelled: brwon -> brown\n" + typo +
                           ":1:3: misspelled: lazzy -> lazy\n");
    // With no file named at all, check reads standard input.
    EXPECT_EQ(RunOrth(OnFixture("check"), "The quick brown fox.\n").status, 0);
}

// Columns count characters; a character that Windows-1252 cannot hold
// (Cyrillic, Japanese here) separates words and reaches the engine as no
// letter at all.
TEST_F(OrthCli, Utf8AndWindows1252TextsAreCheckedInCharacters) {
    // In the first line wörld starts at character 29 but at byte 34, because é, ï and the three
    // Cyrillic letters take two bytes each. In the second line the three Japanese characters fill
    // nine bytes and three columns, so texxt is at column 4.
    std::string utf8 = Text("u.txt",
                            "Hello wrold, caf\xC3\xA9 na\xC3\xAFve \xD0\x9F\xD1\x80\xD0\xB8 "
                            "w\xC3\xB6rld zebra\n"
                            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9Etexxt ca\xC3\xA9"
                            "f\n");
    Outcome run = RunOrth(OnFixture("check", {utf8}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, utf8 + ":1:7: misspelled: wrold -> world\n" + utf8 +
                           ":1:29: misspelled: w\xC3\xB6rld -> world\n" + utf8 +
                           ":2:4: misspelled: texxt -> text\n" + utf8 +
                           ":2:10: misspelled: ca\xC3\xA9"
                           "f -> caf\xC3\xA9\n");

    // The same Latin text as 8-bit bytes; the report is in UTF-8 all the same.
    std::string cp1252 = Text("c.txt", "caf\xE9 na\xEFve w\xF6rld\n");
    // The --encoding option governs how the text is read and not how the report is written: the
    // input holds the single byte F6, the output the two bytes C3 B6.
    run = RunOrth(OnFixture("check", {"--encoding", "cp1252", cp1252}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, cp1252 + ":1:12: misspelled: w\xC3\xB6rld -> world\n");
    // Read as UTF-8, those bytes are not characters: nothing of them is a word.
    run = RunOrth(OnFixture("check", {"--list", cp1252}));
    EXPECT_EQ(run.out, "caf\nna\nve\nw\nrld\n");
}

// UTF-16 is told by its byte-order mark or by its NUL bytes and read as
// such, whatever --encoding says; columns count characters (a surrogate
// pair is one). Binary data is named in a warning and passed over.
TEST_F(OrthCli, Utf16TextsAreCheckedAndBinaryDataIsPassedOver) {
    using orthtest::Utf16Bytes;
    constexpr auto kLe = orthtest::Utf16Order::kLittle;
    constexpr auto kBe = orthtest::Utf16Order::kBig;
    // A universal character name cannot spell half of a surrogate pair, so the x only holds the
    // place that the next line overwrites. A space follows instead of the second half; the lone
    // unit still counts as one column, which puts brwon at column 3.
    std::u16string unpaired = u"x brwon\n";
    unpaired[0] = 0xD800;
    // Each case fixes the bytes of one file and what is found in it. The pair case puts brwon at
    // column 5: the emoji is column 1, the euro sign column 3. The image bytes are built with an
    // explicit length of 22, since the string would otherwise end at the first NUL.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> flags;
        std::string findings;  // each line after "FILE:"
        int status;
    } cases[] = {
        {"le-mark.txt",
         Utf16Bytes(u"Hello wrold, caf\u00e9\r\n", kLe, true),
         {},
         "1:7: misspelled: wrold -> world\n",
         1},
        {"be-mark.txt",
         Utf16Bytes(u"caf\u00e9 na\u00efve brwon\n", kBe, true),
         {},
         "1:12: misspelled: brwon -> brown\n",
         1},
        {"le.txt",
         Utf16Bytes(u"the qiuck fox\r\nand texxt\r\n", kLe, false),
         {},
         "1:5: misspelled: qiuck -> quick\n2:5: misspelled: texxt -> text\n",
         1},
        {"be.txt", Utf16Bytes(u"The quick brown fox.\n", kBe, false), {}, "", 0},
        {"pair.txt",
         Utf16Bytes(u"\U0001F600 \u20AC brwon\n", kLe, true),
         {},
         "1:5: misspelled: brwon -> brown\n",
         1},
        {"unpaired.txt",
         Utf16Bytes(unpaired, kBe, true),
         {},
         "1:3: misspelled: brwon -> brown\n",
         1},
        {"cp1252.txt",
         Utf16Bytes(u"w\u00f6rld \u0416 caf\u00e9\n", kLe, true),
         {"--encoding", "cp1252"},
         "1:1: misspelled: w\xC3\xB6rld -> world\n",
         1},
        {"cover.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR brwon", 22), {}, "", 0},
        {"utf8.txt", "caf\xC3\xA9 wrold\n", {}, "1:6: misspelled: wrold -> world\n", 1},
        {"latin.txt",
         "caf\xE9 wrold\n",
         {"--encoding", "cp1252"},
         "1:6: misspelled: wrold -> world\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file keeps the name of its case, because the warning for binary data has to name it.
        std::string file = Text(c.name, c.bytes);
        std::vector<std::string> args = OnFixture("check", c.flags);
        args.push_back(file);
        Outcome run = RunOrth(args);
        std::string expected;
        // Puts the file name before each line of the findings, so the two findings of le.txt
        // become two prefixed lines. A case without findings leaves the loop at once and expects
        // no output.
        for (size_t start = 0, end; (end = c.findings.find('\n', start)) != std::string::npos;
             start = end + 1) {
            expected += file + ":" + c.findings.substr(start, end + 1 - start);
        }
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.status, c.status);
        // Binary data is the one case with a warning. It counts as neither a finding nor an error,
        // so its status stays 0 although the bytes contain "brwon".
        bool binary = std::string(c.name) == "cover.png";
        EXPECT_EQ(run.err, binary ? "orth: warning: " + file + ": binary data, passed over\n" : "");
    }
    // Standard input is told apart the same way.
    Outcome run = RunOrth(OnFixture("check"), Utf16Bytes(u"a brwon dog\n", kBe, false));
    EXPECT_EQ(run.out, "<stdin>:1:3: misspelled: brwon -> brown\n");
    // Ten bytes, with the length given because of the NULs. They show that NUL bytes alone do not
    // make a text UTF-16: here the data is taken as binary and the misspelling in it goes
    // unreported.
    run = RunOrth(OnFixture("check"), std::string("\0\0\x01\x02 brwon", 10));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "orth: warning: <stdin>: binary data, passed over\n");
}

// The lexicon spells its words with the ASCII apostrophe and the text with the typographic one, so
// don’t and o’clock are found only if the two are treated alike. The unknown word is still printed
// with the apostrophe the text used.
TEST_F(OrthCli, TypographicApostrophesReadAsPlainOnes) {
    std::string lexicon = Text("apostrophes.lex", "#LID 24941\r\ndon't\r\no'clock\r\n");
    std::string text = Text("q.txt",
                            "don\xE2\x80\x99t o\xE2\x80\x99"
                            "clock dont\xE2\x80\x99t\n");
    // A second --lexicon adds to the fixture lexicon that OnFixture already names; it does not
    // replace it.
    Outcome run = RunOrth(OnFixture("check", {"--lexicon", lexicon, "--list", text}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "dont\xE2\x80\x99t\n");
}

TEST_F(OrthCli, HtmlTextSkipsTagsAndReadsEntities) {
    std::string page =
        Text("p.html", "<p class=\"wrod\">A <b>wrod</b> caf&eacute; &amp; help&nbsp;reader</p>\n");
    // Tags are skipped but still counted: the opening tag takes columns 1 to 16, "A" is at 17, and
    // after <b> the word starts at 22. The same misspelling inside the class attribute is not
    // reported.
    Outcome run = RunOrth(OnFixture("check", {"--set", "html", page}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, page + ":1:22: misspelled: wrod -> word\n");
    // The name .html chooses the HTML mode, which reads entities as well.
    EXPECT_EQ(RunOrth(OnFixture("check", {page})).out, run.out);
    // An explicit --mode wins over the file name. Read as plain text, the tag names, the attribute
    // and the entity names all turn into words of their own, and café falls apart into caf and
    // eacute.
    run = RunOrth(OnFixture("check", {"--list", "--mode", "text", page}));
    EXPECT_EQ(run.out, "p\nclass\nwrod\nb\nwrod\nb\ncaf\neacute\namp\nnbsp\np\n");
}

// A repetition counts across a line break, but not across a comma or across a character that
// Windows-1252 cannot hold. The finding is placed at the second of the two words.
TEST_F(OrthCli, DoubledWordsAreReportedOnlyWhenAskedFor) {
    struct Case {
        const char* text;
        const char* expected;  // after "FILE:"
    } cases[] = {
        {"a word word in a text\n", "1:8: doubled-word: word\n"},
        {"a word, word\n", ""},
        {"a text\ntext is a word\n", "2:1: doubled-word: text\n"},
        {"the \xD0\x96 the\n", ""},
        {"The the dog\n", ""},  // the case differs while lookups respect case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string file = Text("d.txt", c.text);
        Outcome run = RunOrth(OnFixture("check", {"--set", "report-doubled-word", file}));
        // An empty expectation means no output at all, so the file name must not be put in front
        // of it.
        EXPECT_EQ(run.out, c.expected[0] == '\0' ? "" : file + ":" + c.expected);
        EXPECT_EQ(run.status, c.expected[0] == '\0' ? 0 : 1);
        // Without the option the same text is clean. This also confirms that its words are all in
        // the lexicon, so that the finding above comes from the repetition alone.
        EXPECT_EQ(RunOrth(OnFixture("check", {file})).status, 0);
    }
    // With case ignored, "The the" becomes a repetition. Column 5 is the second word, and it is
    // shown as the text has it.
    std::string mixed = Text("m.txt", "The the dog\n");
    Outcome run = RunOrth(
        OnFixture("check", {"--set", "report-doubled-word", "--unset", "case-sensitive", mixed}));
    EXPECT_EQ(run.out, mixed + ":1:5: doubled-word: the\n");
}

// The output has one line for each argument, in the order given, including the correct words,
// which list themselves with a score of 100. The status is 1 as soon as one of the words is
// misspelled, as helo and brwon are here.
TEST_F(OrthCli, SuggestListsRankedSuggestionsWithScores) {
    Outcome run = RunOrth(OnFixture("suggest", {"helo", "brwon", "the", "caf\xC3\xA9"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "helo: hello (78), help (75), held (75), hell (75)\n"
              "brwon: brown (80)\n"
              "the: the (100)\n"
              "caf\xC3\xA9: caf\xC3\xA9 (100)\n");
    // The limit cuts the ranked list from its end: these are the first two of the four suggestions
    // above, with unchanged scores.
    run = RunOrth(OnFixture("suggest", {"--suggestions", "2", "helo"}));
    EXPECT_EQ(run.out, "helo: hello (78), help (75)\n");
    EXPECT_EQ(RunOrth(OnFixture("suggest", {"the", "zebra"})).status, 0);
}

// A table of command lines that end early or fail, with the stream each message belongs to:
// versions go to standard output with status 0, errors to standard error with status 2. Running
// orth without arguments is an error too, and prints the help on standard error.
TEST_F(OrthCli, ExitStatusesAndErrorMessages) {
    std::string clean = Text("clean.txt", "the lazy dog\n");
    // File only makes a path inside the temporary folder. Nothing is written there, so the name
    // refers to no file.
    std::string missing = dir_.File("missing.txt");
    std::string folder = dir_.path().string();
    // The last field is a prefix because some messages, such as the help text or those about bad
    // options, go on with words that the test does not fix.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string errStart;  // what standard error begins with
    } cases[] = {
        {OnFixture("check", {clean}), 0, "", ""},
        {OnFixture("check", {missing}), 2, "",
         "orth: " + missing + ": cannot read: No such file or directory\n"},
        // A folder is walked for its texts: here clean.txt alone.
        {OnFixture("check", {folder}), 0, "", ""},
        {{"compress", "-o", "x.clx", "--suffixes", clean, "--write-suffixes", missing, clean},
         2,
         "",
         "--suffixes excludes --write-suffixes"},
        {{"check", "--no-default-lexicon", "--lexicon", missing, clean},
         2,
         "",
         "orth: " + missing + ": cannot open lexicon: cannot be opened\n"},
        {{"check", "--no-default-lexicon", "--lexicon", folder, clean},
         2,
         "",
         "orth: " + folder + ": is a folder, not a lexicon\n"},
        // Before the command, an option would change nothing for it.
        {{"--lexicon", missing, "check", clean},
         2,
         "",
         "orth: --lexicon is given before 'check': a command's options follow its name\n"},
        {OnFixture("check", {"--set", "no-such-option", clean}), 2, "", "--set: no-such-option"},
        {OnFixture("check", {"--suggestions", "6", clean}), 2, "", "--suggestions: Value 6"},
        {OnFixture("check", {"--list", "--json", clean}), 2, "", "--list excludes --json"},
        {OnFixture("check", {"--encoding", "latin-9", clean}), 2, "", "--encoding: latin-9"},
        {OnFixture("suggest", {"w\xE2\x82\xACrd\xE2\x98\x83"}), 2, "",
         "orth: w\xE2\x82\xACrd\xE2\x98\x83: holds a character that Windows-1252 cannot hold\n"},
        {{"frobnicate"}, 2, "", "The following argument was not expected: frobnicate"},
        {{}, 2, "", "Checks the spelling of texts"},
        {{"--version"}, 0, "orth 0.1.0\n", ""},
        {{"-v"}, 0, "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n", ""},
        {{"-vv"}, 0, "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n", ""},
    };
    for (const Case& c : cases) {
        // The arguments are joined for the failure message only, since the cases have no names.
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        Outcome run = RunOrth(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // Only as much of standard error as the expected prefix is long is compared, while the
        // full text is printed on a mismatch.
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
        // An empty prefix matches any text, so a case that expects silence needs this separate
        // comparison.
        if (c.errStart.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
    // Every command has its help, which exits with 0.
    for (const char* command :
         {"check", "suggest", "pipe", "interactive", "compress", "add", "create", "words"}) {
        SCOPED_TRACE(command);
        Outcome run = RunOrth({command, "--help"});
        EXPECT_EQ(run.status, 0);
        // The help goes to standard output when it is asked for, and its usage line must name the
        // command itself and not only the program.
        EXPECT_NE(run.out.find(std::string("Usage: orth ") + command), std::string::npos);
    }
}

// Two word lists that share segment keys (walk...), merged before the
// compressor sees them, with a repeated word and an accented one.
TEST_F(OrthCli, CompressedLexiconHoldsEveryWordOfItsLists) {
    // The two lists differ on purpose: one has LF line ends, a comment and a blank line, the other
    // CR LF. "walk" stands in both, so nine entries make eight words.
    std::string first = Text("first.txt", "walk\nwalked\ncaf\xC3\xA9\n# a comment\n\nzebra\n");
    std::string second = Text("second.txt", "walks\r\nwalking\r\nwalk\r\nox\r\nI\r\n");
    std::string suffixes = Text("suffixes.txt", "# simple\ns\ned\ning\n");
    std::string lexicon = dir_.File("merged.clx");
    Outcome run = RunOrth({"compress", "-o", lexicon, "--suffixes", suffixes, first, second});
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch m;
    // The 66 bytes are the sizes of the two lists as they lie on disk, 37 and 29, with comments
    // and line ends included. The five segments are the walk family, café, zebra, ox and I. The
    // lexicon's size and the percentage are matched as patterns, so the packing may change without
    // breaking the test.
    ASSERT_TRUE(std::regex_match(
        run.out, m,
        std::regex(
            R"((.*): 8 words in 5 segments, (\d+) bytes \(\d+\.\d% of 66 bytes of word lists\)\n)")))
        << run.out;
    EXPECT_EQ(m[1], lexicon);
    // The size is not fixed, but the number reported has to be that of the file actually written.
    EXPECT_EQ(std::stoul(m[2]), ReadFile(lexicon).size());

    run = RunOrth({"words", lexicon});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "I\ncaf\xC3\xA9\nox\nwalk\nwalked\nwalking\nwalks\nzebra\n");
    run = RunOrth({"check", "--no-default-lexicon", "--lexicon", lexicon},
                  "walk walked caf\xC3\xA9 zebra walks walking ox I\n");
    EXPECT_EQ(run.status, 0) << run.out;
    // Words that merely begin like a stored one must not be accepted: "walker" has walk and "oxen"
    // has ox in front, but neither was in a list.
    run = RunOrth({"check", "--no-default-lexicon", "--lexicon", lexicon, "--list"}, "walker oxen");
    EXPECT_EQ(run.out, "walker\noxen\n");
}

// --plain-forms stores each word with accented letters also without them, as
// English writes many of them (cafe beside café); a letter with no plain form
// (œ) stays, and a word without accents is stored once.
TEST_F(OrthCli, CompressStoresThePlainFormsOfAccentedWords) {
    // The list already holds naive beside naïve, so its plain form must not appear twice. Seven
    // words become ten: cafe, cliche and Durer are new, while œuvre stays as it is.
    std::string list = Text("accents.txt",
                            "caf\xC3\xA9\nclich\xC3\xA9\nna\xC3\xAFve\nnaive\n"
                            "\xC5\x93uvre\nD\xC3\xBCrer\nwalk\n");
    std::string lexicon = dir_.File("plain.clx");
    ASSERT_EQ(RunOrth({"compress", "--plain-forms", "-o", lexicon, list}).status, 0);
    EXPECT_EQ(RunOrth({"words", lexicon}).out,
              "Durer\nD\xC3\xBCrer\ncafe\ncaf\xC3\xA9\ncliche\nclich\xC3\xA9\nnaive\n"
              "na\xC3\xAFve\nwalk\n\xC5\x93uvre\n");
    // The bundled English lexicon holds them.
    Outcome run = RunOrth({"check", "--list", "-"},
                          "cafe caf\xC3\xA9 cliche fiance fianc\xC3\xA9 protege soiree\n");
    EXPECT_EQ(run.status, 0) << run.out;
}

// Literal parts after the front coding: walk k, walked ed, walking ing,
// walks s (and the same for talk): the suffixes that save most come first.
TEST_F(OrthCli, CompressDerivesTheSuffixesThatSaveMost) {
    // The words form two groups with the same four endings, so an ending that is stored once in
    // the suffix table pays off twice.
    std::string list =
        Text("list.txt", "walk\nwalks\nwalked\nwalking\ntalk\ntalks\ntalked\ntalking\n");
    std::string derived = dir_.File("derived.txt");
    std::string lexicon = dir_.File("derived.clx");
    Outcome run = RunOrth({"compress", "-o", lexicon, "--write-suffixes", derived, list});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(", 4 simple and 0 extended suffixes derived\n"), std::string::npos)
        << run.out;
    // The whole file is compared because its order carries meaning: the position of a line decides
    // whether a suffix is simple or extended. "ing" saves more than "ed", and the single letters
    // come last.
    EXPECT_EQ(ReadFile(derived),
              "# Suffixes derived by orth compress from 8 words.\n"
              "# The first 30 suffix lines are the simple suffixes, the next 255 the extended "
              "ones.\n"
              "# simple\ning\ned\nk\ns\n# extended\n");

    // A suffix file holding only a comment gives an empty table, which makes the lexicon built
    // from it the baseline for measuring the saving.
    std::string none = Text("none.txt", "# no suffixes\n");
    std::string plain = dir_.File("plain.clx");
    ASSERT_EQ(RunOrth({"compress", "-o", plain, "--suffixes", none, list}).status, 0);
    // Each word's ending became one code byte, 1 + 2 + 3 + 1 bytes fewer a
    // segment, at the cost of the suffix table (ing, ed, k, s and their NULs).
    EXPECT_EQ(ReadFile(plain).size() - ReadFile(lexicon).size(), 2u * 7u - 11u);

    // The derived file is a suffix file: given back, it makes the same lexicon.
    std::string again = dir_.File("again.clx");
    ASSERT_EQ(RunOrth({"compress", "-o", again, "--suffixes", derived, list}).status, 0);
    // Byte for byte the same file, so the order and the grouping of the suffixes survive being
    // written out and read back.
    EXPECT_EQ(ReadFile(again), ReadFile(lexicon));
    // Neither the text of a comment (any characters, any length) nor a line
    // longer than a suffix adds to the tables.
    std::string annotated =
        Text("annotated.txt", "# " + std::string(200, '-') + " \xE2\x9C\x93\n" + ReadFile(derived) +
                                  std::string(130, 'z') + "\n");
    std::string cut = Text("cut.txt", ReadFile(derived) + "zzzzzzzz\n");
    std::string fromAnnotated = dir_.File("annotated.clx"), fromCut = dir_.File("cut.clx");
    run = RunOrth({"compress", "-o", fromAnnotated, "--suffixes", annotated, list});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(RunOrth({"compress", "-o", fromCut, "--suffixes", cut, list}).status, 0);
    EXPECT_EQ(ReadFile(fromAnnotated), ReadFile(fromCut));
    // The word list doubles as a text to check: status 0 means that each word is still found once
    // its ending is replaced by a code.
    run = RunOrth({"check", "--no-default-lexicon", "--lexicon", lexicon, list});
    EXPECT_EQ(run.status, 0) << run.out;
}

// A word that a lexicon cannot hold is passed over with a warning that names
// it, and the other words are written; --strict refuses the lists instead.
TEST_F(OrthCli, CompressNamesTheFileAndLineOfABadWord) {
    std::string good = Text("good.txt", "walk\n");
    // The message gives the line of the bad word, counted over all lines of the file: the blank
    // line in the second case and the comment in the third are counted. The first case is one
    // character over the limit of 80.
    struct Case {
        std::string contents;
        std::string message;
    } cases[] = {
        {"fine\n" + std::string(81, 'x') + "\n", ":2: word longer than 80 characters"},
        {"fine\n\nta\tb\n", ":3: invalid character in word"},
        {"# comment\nfine\nsnow\xE2\x98\x83man\n",
         ":3: holds a character that Windows-1252 cannot hold"},
    };
    // All cases and the failures below write to this one path, so it has to be removed after each
    // success; otherwise the checks that nothing was written would see an older file.
    std::string lexicon = dir_.File("bad.clx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string bad = Text("bad.txt", c.contents);
        // The good list comes first, so the refusal has to name the second file, and it must
        // discard words that were already read without trouble.
        Outcome run = RunOrth({"compress", "--strict", "-o", lexicon, good, bad});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "orth: " + bad + c.message + "\n");
        EXPECT_FALSE(orthtest::FileExists(lexicon));

        // The same lists without --strict: the status is 0 although a word was left out, and the
        // warning repeats the message of the strict run inside its brackets.
        run = RunOrth({"compress", "-o", lexicon, good, bad});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "orth: warning: passed over 1 word that a lexicon cannot hold (" + bad +
                               c.message + "); --strict refuses them\n");
        Outcome words = RunOrth({"words", lexicon});
        // "fine" comes from the very list that holds the bad word, so only the word is dropped and
        // not its file.
        EXPECT_EQ(words.out, "fine\nwalk\n");
        std::filesystem::remove(lexicon);
    }
    // Past the first three the warning counts them.
    std::string many = Text("many.txt", "a\tb\nc\td\ne\tf\ng\th\nfine\n");
    Outcome skipped = RunOrth({"compress", "-o", lexicon, many});
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_EQ(skipped.err, "orth: warning: passed over 4 words that a lexicon cannot hold (" +
                               many + ":1: invalid character in word; " + many +
                               ":2: invalid character in word; " + many +
                               ":3: invalid character in word; ...); --strict refuses them\n");
    std::filesystem::remove(lexicon);
    // Failures that stop the command even without --strict: lists without a single word and lists
    // that cannot be read. None of them may leave a lexicon behind.
    struct Failure {
        std::string list;
        std::string err;
    } failures[] = {
        {Text("empty.txt", "# only a comment\n\n"), "orth: the word lists hold no word\n"},
        {dir_.File("absent.txt"), "orth: " + dir_.File("absent.txt") + ": cannot read\n"},
#ifdef __linux__
        // Opens, but its first read fails.
        {"/proc/self/mem", "orth: /proc/self/mem: cannot read: Input/output error\n"},
#endif
    };
    for (const Failure& f : failures) {
        Outcome run = RunOrth({"compress", "-o", lexicon, f.list});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, f.err);
        EXPECT_FALSE(orthtest::FileExists(lexicon));
    }
    // The list is fine here and the destination is not: the folder does not exist, and the command
    // reports that instead of creating it.
    Outcome run = RunOrth({"compress", "-o", dir_.File("no/folder/x.clx"), good});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "orth: " + dir_.File("no/folder/x.clx") +
                           ": cannot write the lexicon: No such file or directory\n");
}

// Follows a text lexicon through its life: created empty, filled by separate runs of the command,
// listed, and then used for checking.
TEST_F(OrthCli, CreateAddAndWordsMakeATextLexicon) {
    std::string lexicon = dir_.File("mine.lex");
    ASSERT_EQ(RunOrth({"create", lexicon}).status, 0);
    // The action letters tell the entries apart: A for an automatic change, c for a conditional
    // one and e for the entry ain't. A word added without an action gets i. The changes need the
    // other word as well.
    struct Add {
        std::vector<std::string> args;
    } adds[] = {
        {{"zebra"}},
        {{"colour", "--action", "A", "--other", "color"}},
        {{"flavour", "--action", "c", "--other", "flavor"}},
        {{"ain't", "--action", "e"}},
        {{"caf\xC3\xA9"}},
    };
    // Each addition is a run of its own, so what earlier runs wrote has to survive the next one's
    // rewriting of the file.
    for (const Add& a : adds) {
        std::vector<std::string> args{"add", lexicon};
        args.insert(args.end(), a.args.begin(), a.args.end());
        Outcome run = RunOrth(args);
        EXPECT_EQ(run.status, 0) << a.args[0] << ": " << run.err;
    }
    // The entries are sorted and not kept in the order of adding: zebra went in first and stands
    // last. The file is in Windows-1252 with CR LF line ends, so é is the single byte E9 although
    // it was given in UTF-8.
    EXPECT_EQ(ReadFile(lexicon),
              "#LID 24941\r\nain't\te\r\ncaf\xE9\ti\r\ncolour\tAcolor\r\nflavour\tcflavor\r\n"
              "zebra\ti\r\n");
    Outcome run = RunOrth({"words", lexicon});
    EXPECT_EQ(run.status, 0);
    // The listing is UTF-8 with plain line ends. A plain entry shows the word alone; the others
    // keep a tab, their action letter and the replacement, if they have one.
    EXPECT_EQ(run.out, "ain't\te\ncaf\xC3\xA9\ncolour\tAcolor\nflavour\tcflavor\nzebra\n");

    // The entries are in small letters, yet COLOUR is found and its replacement is given in
    // capitals to match the text. "flavour" begins at column 14, after two words and two spaces.
    run = RunOrth({"check", "--no-default-lexicon", "--lexicon", lexicon, "--suggestions", "1"},
                  "COLOUR zebra flavour\n");
    EXPECT_EQ(run.out,
              "<stdin>:1:1: auto-change: COLOUR -> COLOR\n"
              "<stdin>:1:14: conditional-change: flavour -> flavor\n");

    // Each of these ends with status 2 and one exact message. Creating over an existing lexicon is
    // refused, so the file filled above is not at risk of being emptied.
    struct Failure {
        std::vector<std::string> args;
        std::string err;
    } failures[] = {
        {{"create", lexicon}, "orth: " + lexicon + ": cannot create lexicon: already exists\n"},
        {{"create", dir_.File("no/such/folder.lex")},
         "orth: " + dir_.File("no/such/folder.lex") +
             ": cannot create lexicon: cannot be "
             "created\n"},
        {{"create", dir_.File("x.lex"), "--language", "English"},
         "orth: bad language id 'English'\n"},
        {{"add", dir_.File("absent.lex"), "word"},
         "orth: " + dir_.File("absent.lex") + ": cannot open lexicon: cannot be opened\n"},
        {{"add", lexicon, std::string(81, 'x')},
         "orth: " + lexicon + ": cannot add '" + std::string(81, 'x') +
             "': longer than 80 characters\n"},
        {{"words", dir_.File("absent.lex")},
         "orth: " + dir_.File("absent.lex") + ": cannot open lexicon: cannot be opened\n"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.args[0]);
        run = RunOrth(f.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, f.err);
    }
    // The letter x is not an action. Only the status is compared here, not the wording of the
    // message.
    EXPECT_EQ(RunOrth({"add", lexicon, "word", "--action", "x"}).status, 2);
}

// A compressed lexicon is built in one go by compress; adding to it is refused with the reason,
// whereas the text lexicon in the test above accepts words.
TEST_F(OrthCli, CompressedLexiconsTakeNoWords) {
    std::string list = Text("list.txt", "walk\n");
    std::string lexicon = dir_.File("walk.clx");
    ASSERT_EQ(RunOrth({"compress", "-o", lexicon, list}).status, 0);
    Outcome run = RunOrth({"add", lexicon, "talk"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "orth: " + lexicon + ": cannot add 'talk': not supported by this kind of lexicon\n");
}

TEST_F(OrthCli, PipeConversationWithAnEditor) {
    std::string user = dir_.File("user.lex");
    // The conversation follows ispell's pipe protocol. The switches -m, -B and -d english must be
    // accepted without a complaint, and --user directs the added words to a file of the test's
    // own, which does not exist yet.
    std::vector<std::string> args = OnFixture("-a", {"-m", "-B", "-d", "english", "--user", user});
    // A line is checked unless its first character makes it a command; ^ marks the rest as text. A
    // correct word answers *, a misspelled one & with the word, the number of suggestions and its
    // offset, and a blank line ends each checked line. Offsets count from 0, so brwon is at 10; in
    // "^helo" the ^ itself counts, which puts helo at 1. Commands give no answer.
    Outcome run = RunOrth(args,
                          "the quick brwon fox\n"
                          "^helo world\n"
                          "*Orthography\n"
                          "Orthography is a word\n"
                          "&GRAMMAR\n"
                          "grammar Grammar\n"
                          "@zyx\n"
                          "zyx and teh\n"
                          "!\n"
                          "the brwon dog\n"
                          "%\n"
                          "#\n"
                          "+\n"
                          "-\n"
                          "~tex\n"
                          "^*the lazy dog\n"
                          "\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n"
              "*\n*\n& brwon 1 10: brown\n*\n\n"  // the quick brwon fox
              "& helo 4 1: hello, help, held, hell\n*\n\n"
              "*\n*\n*\n*\n\n"            // Orthography is a word, once added
              "*\n*\n\n"                  // grammar Grammar, added in lower case
              "*\n*\n& teh 1 8: the\n\n"  // zyx, accepted for the run
              "& brwon 1 4: brown\n\n"    // terse: the correct words go unmentioned
              "*\n*\n*\n\n"               // ^ makes the rest text, even a leading *
              "\n");
    EXPECT_EQ(run.err, "");
    // What was added with * is kept as typed, what was added with & is kept in small letters, and
    // zyx, accepted with @, is absent.
    EXPECT_EQ(ReadFile(user), "#LID 24941\r\nOrthography\ti\r\ngrammar\ti\r\n");

    // The words added are there for the next run too; those accepted are not.
    run = RunOrth(args, "Orthography zyx\n");
    EXPECT_EQ(run.out,
              "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n"
              "*\n& zyx 3 12: fox, text, zebra\n\n");
}

TEST_F(OrthCli, PipeStartsEitherWayAndKeepsItsAdditionsInThePersonalLexicon) {
    // The conversation opens with this line in either form of the command, before any input is
    // answered.
    std::string banner = "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n";
    // "pipe" and "-a" must behave alike, with ispell's -C and -S accepted. With --suggestions 0
    // the answer changes its form as well: # with the word and its offset in place of &.
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {OnFixture("pipe"), banner + "& brwon 1 0: brown\n\n"},
        {OnFixture("-a", {"-C", "-S"}), banner + "& brwon 1 0: brown\n\n"},
        {OnFixture("pipe", {"--suggestions", "0"}), banner + "# brwon 0\n\n"},
        {OnFixture("pipe", {"--encoding", "cp1252"}), banner + "& brwon 1 0: brown\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Outcome run = RunOrth(c.args, "brwon\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
    }

    // A word added takes part in the suggestions from then on.
    Outcome added =
        RunOrth(OnFixture("pipe", {"--user", dir_.File("halo.lex")}), "helo\n*halo\nhelo\n");
    EXPECT_EQ(added.out, banner + "& helo 4 0: hello, help, held, hell\n\n" +
                             "& helo 5 0: hello, halo, help, held, hell\n\n");

    // Without --user, additions go to the personal lexicon, which every
    // later command reads.
    Outcome run = RunOrth(OnFixture("pipe"), "*brwon\nbrwon\n");
    EXPECT_EQ(run.out, banner + "*\n\n");
    // The fixture points XDG_CONFIG_HOME into the temporary folder, so this is where the personal
    // lexicon appears. Its folder was not there before and had to be created by the command.
    EXPECT_EQ(ReadFile(dir_.File("config/orth/user.lex")), "#LID 24941\r\nbrwon\ti\r\n");
    EXPECT_EQ(RunOrth(OnFixture("check"), "brwon\n").status, 0);
    // In Windows-1252 mode the pipe speaks 8-bit text both ways.
    run = RunOrth(OnFixture("pipe", {"--encoding", "cp1252"}), "caf\xE9 na\xEFve w\xF6rld\n");
    // The answer holds the byte F6 and not UTF-8, unlike the reports of check. The offset 11
    // counts characters from 0.
    EXPECT_EQ(run.out, banner + "*\n*\n& w\xF6rld 1 11: world\n\n");
}

TEST_F(OrthCli, BundledEnglishLexiconFindsTheSampleErrors) {
    std::string sample = std::string(ORTH_SOURCE_DIR) + "/data/sample.txt";
    // No lexicon is named, so this runs on the default one, with the sample text that comes with
    // the sources.
    Outcome run = RunOrth({"check", "--list", "--set", "report-doubled-word", sample});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "mornlng\nnewspapcrs\nagaln\nprlnted\nrecieve\nquickIy\nlettcr\nparis\nknwon\n");
    // With --engine-order the scores are fixed by the engine and can be compared exactly.
    run = RunOrth(
        {"suggest", "--suggestions", "1", "--engine-order", "mornlng", "recieve", "newspapcrs"});
    EXPECT_EQ(run.out,
              "mornlng: morning (85)\nrecieve: receive (85)\nnewspapcrs: newspapers (90)\n");
    // The correction layer agrees, with its confidence as the score.
    run = RunOrth({"suggest", "--suggestions", "1", "mornlng", "recieve", "newspapcrs"});
    // Only the word, its first suggestion and the opening bracket are compared, which leaves the
    // score free to change. The leading line breaks tie the second and third entries to the start
    // of a line.
    for (const char* line :
         {"mornlng: morning (", "\nrecieve: receive (", "\nnewspapcrs: newspapers ("}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    }
}

// The README's quick start shows what ./run-demo prints: the command it runs
// and that command's output, line for line.
TEST_F(OrthCli, TheQuickStartShowsWhatTheDemoPrints) {
    const std::string readme = ReadFile(std::string(ORTH_SOURCE_DIR) + "/README.md");
    const std::string demo = ReadFile(std::string(ORTH_SOURCE_DIR) + "/run-demo");
    // The command as a reader sees it, with the prompt. It has to occur in both files, since
    // comparing outputs would mean nothing if they showed different commands.
    const std::string command =
        "$ orth check --source ocr --set report-doubled-word data/sample.txt";
    // In the script the dollar sign stands inside double quotes and is escaped, so the text
    // searched for is the command with a backslash before its $.
    ASSERT_NE(demo.find("echo \"\\" + command + "\""), std::string::npos)
        << "run-demo no longer runs the command the README shows";
    // The README shows the command as a code block indented by four spaces, so the search includes
    // the indentation and the line end; a mention inside a sentence does not match.
    size_t start = readme.find("    " + command + "\n");
    ASSERT_NE(start, std::string::npos);
    std::string shown;
    // Starts on the line after the command and takes lines for as long as they are indented by
    // four spaces. The indentation is cut off, and the first line without it ends the block.
    for (size_t at = readme.find('\n', start) + 1; readme.compare(at, 4, "    ") == 0;) {
        size_t end = readme.find('\n', at);
        shown += readme.substr(at + 4, end - at - 4) + "\n";
        at = end + 1;
    }
    // The command inherits the working directory of the test, and the file name in its output has
    // to be the relative one the README shows. The old directory is restored right after the run,
    // before any check can fail.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(ORTH_SOURCE_DIR);  // the demo's names are relative
    Outcome run =
        RunOrth({"check", "--source", "ocr", "--set", "report-doubled-word", "data/sample.txt"});
    std::filesystem::current_path(here);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(shown, run.out);
}

#ifdef ORTH_CMAKE_COMMAND
// Installed, the command finds the lexicon beside it (<prefix>/share/orth)
// and brings its manual page.
TEST_F(OrthCli, InstalledCommandFindsItsLexicon) {
    // The installation goes into the temporary folder of the test, so it neither needs special
    // rights nor touches an installed copy.
    std::string prefix = dir_.File("prefix");
    // Installs from the existing build folder. The output of the install step is collected in a
    // log, which is shown only if the step fails.
    std::string install = std::string(ORTH_CMAKE_COMMAND) + " --install " + ORTH_BINARY_DIR +
                          " --prefix " + prefix + " > " + dir_.File("install.log") + " 2>&1";
    // The test stops here on failure, since everything after it needs the installed files.
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadFile(dir_.File("install.log"));
    EXPECT_TRUE(orthtest::FileExists(prefix + "/share/orth/en_US.clx"));
    EXPECT_TRUE(orthtest::FileExists(prefix + "/share/man/man1/orth.1"));

    std::string installed = prefix + "/bin/orth";
    std::string out = dir_.File("out.txt");
    // Runs the installed copy through the shell for its redirections. No lexicon is named, so the
    // command has to find the installed one by itself.
    std::string check =
        installed + " check --list < " + std::string(ORTH_SOURCE_DIR) + "/data/sample.txt > " + out;
    // std::system returns a wait status and not the exit code, hence the macro. The 1 is the usual
    // status for a text with findings.
    EXPECT_EQ(WEXITSTATUS(std::system(check.c_str())), 1);
    // The same nine words as the bundled lexicon finds in this sample in the test further up, so
    // the installed copy works with an equivalent lexicon.
    EXPECT_EQ(ReadFile(out),
              "mornlng\nnewspapcrs\nagaln\nprlnted\nrecieve\nquickIy\nlettcr\nparis\nknwon\n");
}
#endif

}  // namespace
