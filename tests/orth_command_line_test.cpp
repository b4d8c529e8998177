// The command line of orth: each help text, byte for byte the checked-in
// copy under data/cli/help, and the usage errors of the parse. What a
// command takes, and the order its help shows it in, changes only on
// purpose; after such a change the new copy is `orth [COMMAND] --help`.
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::ReadFile;
using orthtest::RunOrth;
#ifdef ORTH_CLI_PATH
using orthtest::kData;
using orthtest::kFixture;
#endif

std::string Shown(const std::vector<std::string>& args) {
    std::string shown = "orth";
    for (const std::string& a : args) shown += " " + a;
    return shown;
}

std::string HelpCopy(const std::string& name) {
#ifdef ORTH_CLI_PATH
    return ReadFile(kData + "/help/" + name + ".txt");
#else
    return name;
#endif
}

TEST_F(OrthCli, EveryHelpTextIsItsCheckedInCopy) {
    struct Case {
        std::vector<std::string> args;
        const char* copy;
    } cases[] = {
        {{"--help"}, "orth"},
        {{"-h"}, "orth"},
        {{"check", "--help"}, "check"},
        {{"correct", "--help"}, "correct"},
        {{"suggest", "--help"}, "suggest"},
        {{"interactive", "--help"}, "interactive"},
        {{"pipe", "--help"}, "pipe"},
        {{"lsp", "--help"}, "lsp"},
        {{"compress", "--help"}, "compress"},
        {{"add", "--help"}, "add"},
        {{"create", "--help"}, "create"},
        {{"words", "-h"}, "words"},
        {{"verify", "--help"}, "verify"},
        {{"dicts", "--help"}, "dicts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        std::string copy = HelpCopy(c.copy);
        ASSERT_NE(copy, "") << "no checked-in copy " << c.copy;
        Outcome run = RunOrth(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, copy);
        EXPECT_EQ(run.err, "");
    }
    // Neither a command nor a mode: the help goes to standard error.
    Outcome bare = RunOrth({});
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, HelpCopy("orth"));
}

// A command's name given to another command is only that command's
// argument: a word to add, a text to check, a file that is not there.
TEST_F(OrthCli, ACommandNameAsAnotherCommandsArgumentIsThatArgument) {
    std::string lexicon = dir_.File("own.lex");
    ASSERT_EQ(RunOrth({"create", lexicon}).status, 0);
    Outcome add = RunOrth({"add", lexicon, "check"});
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_NE(ReadFile(lexicon).find("check\ti"), std::string::npos);

    Outcome listed =
        RunOrth({"check", "--no-default-lexicon", "--user", lexicon, "--list", "-", "suggest"},
                "check add words\n");
    EXPECT_EQ(listed.status, 2);
    EXPECT_EQ(listed.out, "add\nwords\n");
    EXPECT_EQ(listed.err, "orth: suggest: cannot read: No such file or directory\n");
}

// Each command's own options and arguments, and the pipe modes' flags, are
// where they belong: a command refuses what is another's.
TEST_F(OrthCli, UsageErrorsNameTheArgumentAndExitWith2) {
    const std::string more = "\nRun with --help for more information.\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"check", "--bogus"}, "The following argument was not expected: --bogus" + more},
        {{"check", "--version"}, "The following argument was not expected: --version" + more},
        {{"check", "--unset"}, "--unset: 1 required NAME missing" + more},
        {{"check", "--json", "--json-array"}, "--json excludes --json-array" + more},
        {{"correct", "--json", "--diff"}, "--diff excludes --json" + more},
        {{"correct", "--min-confidence", "2"},
         "--min-confidence: Value 2 not in range 0.000000 to 1.000000" + more},
        {{"suggest"}, "words is required" + more},
        {{"check", "--source", "foo"}, "--source: foo not in {ocr,typing}" + more},
        {{"correct", "--source", "OCR"}, "--source: OCR not in {ocr,typing}" + more},
        {{"lsp", "--source"}, "--source: 1 required SOURCE missing" + more},
        {{"interactive", "--no-backup"}, "files is required" + more},
        {{"pipe", "-l"}, "The following argument was not expected: -l" + more},
        {{"pipe", "-i", "latin1"}, "-i: latin1 not in {utf-8,utf8,cp1252,windows-1252}" + more},
        {{"compress", "w.txt"}, "--output is required" + more},
        {{"compress", "-o", "x.clx", "--encoding", "latin1", "w.txt"},
         "--encoding: latin1 not in {utf-8,utf8,cp1252,windows-1252}" + more},
        {{"add", "x.lex"}, "word is required" + more},
        {{"add", "x.lex", "word", "--action", "z"}, "--action: z not in {i,e,a,A,c,C}" + more},
        {{"add", "x.lex", "word", "--other"}, "--other: 1 required TEXT missing" + more},
        {{"create", "--language"}, "--language: 1 required TEXT missing" + more},
        {{"create", "x.lex", "y.lex"}, "The following argument was not expected: y.lex" + more},
        {{"words"}, "lexicon is required" + more},
        {{"words", "x.lex", "--encoding", "z"},
         "--encoding: z not in {utf-8,utf8,cp1252,windows-1252}" + more},
        {{"verify", "x.lex", "y.lex"}, "The following argument was not expected: y.lex" + more},
        {{"-d"}, "--dictionary: 1 required NAME missing" + more},
        {{"-i", "latin1"}, "-i: latin1 not in {utf-8,utf8,cp1252,windows-1252}" + more},
        {{"--depth", "99999", "-a"}, "--depth: Value 99999 not in range 0 to 32767" + more},
        {{"-a", "check"},
         "orth: -a is given before 'check': a command's options follow its name\n"},
        {{"-m", "words", "x.lex"},
         "orth: -m is given before 'words': a command's options follow its name\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        Outcome run = RunOrth(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

// Every spelling of an encoding that the options take is one the command
// reads: --encoding (here of words' output) and the editors' -i alike.
TEST_F(OrthCli, EveryEncodingNameTheOptionsTakeIsRead) {
    struct Case {
        const char* name;
        std::string cafe;  // café in that encoding
    } cases[] = {
        {"utf-8", "caf\xC3\xA9"},
        {"UTF8", "caf\xC3\xA9"},
        {"cp1252", "caf\xE9"},
        {"Windows-1252", "caf\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome words = RunOrth({"words", kFixture, "--encoding", c.name});
        EXPECT_EQ(words.status, 0) << words.err;
        EXPECT_NE(words.out.find("\n" + c.cafe + "\n"), std::string::npos) << words.out;
        Outcome list = RunOrth({"-l", "-i", c.name, "--no-default-lexicon", "--lexicon", kFixture},
                               c.cafe + " wrod\n");
        EXPECT_EQ(list.status, 1) << list.err;
        EXPECT_EQ(list.out, "wrod\n");
    }
}

// Every action that --action offers is one a text lexicon keeps.
TEST_F(OrthCli, EveryActionTheAddOptionTakesIsKept) {
    struct Case {
        std::vector<std::string> args;
        std::string entry;  // as orth words prints it
    } cases[] = {
        {{"--action", "i"}, "word"},
        {{"--action", "e"}, "word\te"},
        {{"--action", "a", "--other", "ward"}, "word\taward"},
        {{"--action", "A", "--other", "ward"}, "word\tAward"},
        {{"--action", "c", "--other", "ward"}, "word\tcward"},
        {{"--action", "C", "--other", "ward"}, "word\tCward"},
    };
    int made = 0;
    for (const Case& c : cases) {
        std::string lexicon = dir_.File("made" + std::to_string(++made) + ".lex");
        std::vector<std::string> add{"add", lexicon, "word"};
        add.insert(add.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(Shown(add));
        ASSERT_EQ(RunOrth({"create", lexicon}).status, 0);
        Outcome added = RunOrth(add);
        EXPECT_EQ(added.status, 0) << added.err;
        EXPECT_EQ(RunOrth({"words", lexicon}).out, c.entry + "\n");
    }
}

}  // namespace
