// orth correct and the correction layer's ranking in the other commands,
// run as a program with the bundled lexicon and models.
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::Outcome;
using orthtest::ReadFile;
using orthtest::RunOrth;
using orthtest::TempDir;
using orthtest::WriteFile;

// UTF-8 with typographic quotes, an emoji (no Windows-1252 byte), a tab and
// both kinds of line end; two misread words and a word of a user lexicon
// with an auto-change entry.
const std::string kText =
    "The users were concemed.\r\n"
    "Say \xE2\x80\x9Chi\xE2\x80\x9D\tto the \xF0\x9F\x98\x80 caf\xC3\xA9 colour. Betore noon.\n"
    "No last line end";
const std::string kCorrected =
    "The users were concerned.\r\n"
    "Say \xE2\x80\x9Chi\xE2\x80\x9D\tto the \xF0\x9F\x98\x80 caf\xC3\xA9 color. Before noon.\n"
    "No last line end";

class CorrectCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // A user lexicon (Windows-1252, CR LF) with one auto-change entry.
        WriteFile(user_, "#LID 24941\r\ncolour\tacolor\r\n");
    }
    std::vector<std::string> Args(std::vector<std::string> more) {
        std::vector<std::string> args{"correct", "--user", user_};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    TempDir dir_;
    std::string user_ = dir_.File("user.lex");
};

TEST_F(CorrectCli, WritesTheTextByteForByteExceptTheCorrections) {
    Outcome run = RunOrth(Args({}), kText);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, kCorrected);
    // Nothing to correct: the text as it was, and status 0.
    run = RunOrth(Args({}), "All is well.\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "All is well.\n");
    // At full confidence only the auto-change applies.
    run = RunOrth(Args({"--min-confidence", "1"}), "colour concemed\n");
    EXPECT_EQ(run.out, "color concemed\n");
}

TEST_F(CorrectCli, ListsTheChangesAsJsonOrAsADiff) {
    Outcome run = RunOrth(Args({"--json", "-"}), kText);
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(run.out.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_NE(lines[0].find(R"("column":16)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("file":"<stdin>","line":1,"new":"concerned","offset":15,)"
                            R"("old":"concemed","source":"ocr"})"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"("confidence":1.0,)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("new":"color",)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("source":"auto-change")"), std::string::npos) << lines[1];
    // Columns count characters: the quotes and the emoji are one each.
    EXPECT_NE(lines[1].find(R"("column":24,)"), std::string::npos) << lines[1];

    std::string file = dir_.File("page.txt");
    WriteFile(file, "one\ntwo\nthree\nfour\nfive\nsix\nseven\nThe concemed man.\n");
    run = RunOrth(Args({"--diff", file}));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "--- " + file + "\n+++ " + file +
                           "\n@@ -5,4 +5,4 @@\n five\n six\n seven\n-The concemed man.\n"
                           "+The concerned man.\n");
}

TEST_F(CorrectCli, CorrectsFilesInPlaceKeepingABackup) {
    std::string file = dir_.File("page.txt");
    WriteFile(file, kText);
    Outcome run = RunOrth(Args({"--in-place", file}));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(file), kCorrected);
    EXPECT_EQ(ReadFile(file + ".bak"), kText);

    // Nothing left to correct: the file and its backup stay as they are.
    run = RunOrth(Args({"--in-place", file}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(file), kCorrected);
    EXPECT_EQ(ReadFile(file + ".bak"), kText);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {Args({"--in-place"}), "--in-place needs files"},
        {Args({"--min-confidence", "1.5"}), "--min-confidence"},
        {Args({dir_.File("missing.txt")}), "missing.txt"},
        {Args({"--json", "--diff"}), "excludes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        run = RunOrth(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST_F(CorrectCli, SuggestionsComeInTheLayersOrderUnlessTheEnginesIsAsked) {
    Outcome layer = RunOrth({"suggest", "--suggestions", "1", "Betore", "vou"});
    // The layer's scores are its confidences.
    EXPECT_EQ(layer.out.rfind("Betore: Before (", 0), 0u) << layer.out;
    EXPECT_NE(layer.out.find("\nvou: you ("), std::string::npos) << layer.out;
    Outcome engine = RunOrth({"suggest", "--engine-order", "--suggestions", "1", "Betore"});
    EXPECT_EQ(engine.out, "Betore: Bettor (83)\n");
    Outcome check = RunOrth({"check", "--suggestions", "1"}, "Betore\n");
    EXPECT_EQ(check.out, "<stdin>:1:1: misspelled: Betore -> Before\n");
}

}  // namespace
