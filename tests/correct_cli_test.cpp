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

// kText and kCorrected as UTF-16.
const std::u16string kText16 =
    u"The users were concemed.\r\n"
    u"Say \u201Chi\u201D\tto the \U0001F600 caf\u00e9 colour. Betore noon.\n"
    u"No last line end";
const std::u16string kCorrected16 =
    u"The users were concerned.\r\n"
    u"Say \u201Chi\u201D\tto the \U0001F600 caf\u00e9 color. Before noon.\n"
    u"No last line end";

// A UTF-16 file comes back as UTF-16 in its own byte order, with its
// byte-order mark when it had one; one that would not come back byte for
// byte (an unpaired surrogate) is not rewritten. Binary data passes through.
TEST_F(CorrectCli, Utf16FilesAreCorrectedInTheirOwnForm) {
    using orthtest::Utf16Bytes;
    using orthtest::Utf16Order;
    struct Case {
        Utf16Order order;
        bool mark;
    } cases[] = {
        {Utf16Order::kLittle, true},
        {Utf16Order::kBig, true},
        {Utf16Order::kLittle, false},
        {Utf16Order::kBig, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.order)) + (c.mark ? " with a mark" : ""));
        std::string file = dir_.File("page16.txt");
        std::string original = Utf16Bytes(kText16, c.order, c.mark);
        WriteFile(file, original);
        Outcome run = RunOrth(Args({file}));
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, Utf16Bytes(kCorrected16, c.order, c.mark));
        // The JSON offsets count bytes of the file.
        run = RunOrth(Args({"--json", "--min-confidence", "1", file}));
        EXPECT_NE(run.out.find("\"offset\":" + std::to_string((c.mark ? 2 : 0) + 2 * 50)),
                  std::string::npos)
            << run.out;
        run = RunOrth(Args({"--in-place", file}));
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(ReadFile(file), Utf16Bytes(kCorrected16, c.order, c.mark));
        EXPECT_EQ(ReadFile(file + ".bak"), original);
    }

    std::u16string unpaired = u"x " + kText16;
    unpaired[0] = 0xDC00;
    std::string file = dir_.File("unpaired.txt");
    std::string original = Utf16Bytes(unpaired, Utf16Order::kLittle, true);
    WriteFile(file, original);
    Outcome run = RunOrth(Args({"--in-place", file}));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(file + ": not rewritten: its UTF-16 holds an unpaired surrogate"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(file), original);
    EXPECT_FALSE(orthtest::FileExists(file + ".bak"));

    const std::string binary(
        "\x7F"
        "ELF\x02\x01\x01\0\0\0 concemed",
        19);
    file = dir_.File("program");
    WriteFile(file, binary);
    run = RunOrth(Args({file}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, binary);
    EXPECT_EQ(run.err, "orth: warning: " + file + ": binary data, passed over\n");
    run = RunOrth(Args({"--in-place", file}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(file), binary);
    EXPECT_FALSE(orthtest::FileExists(file + ".bak"));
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

// Typed text and text read from print go wrong in different ways: the same
// token is ranked onto another word by each source's weights. Checking
// commands take text as typed, orth correct as read.
TEST_F(CorrectCli, TheSourceOfTheTextChoosesTheBestCorrection) {
    struct Case {
        const char* token;
        const char* typed;  // the best correction of typed text
        const char* read;   // and of text read from print
    } cases[] = {
        {"frops", "drops", "frogs"},               // a key beside the one meant
        {"haeder", "header", "harder"},            // two letters swapped
        {"aray", "array", "away"},                 // a doubled letter typed once
        {"klunky", "clunky", "flunky"},            // the same sound spelt otherwise
        {"fotograph", "photograph", "autograph"},  // f for ph
        {"blong", "belong", "long"},               // a letter left out
    };
    auto best = [](const std::vector<std::string>& args) {
        Outcome run = RunOrth(args);
        EXPECT_EQ(run.status, 1) << run.err;
        size_t start = run.out.find(": ") + 2;
        return run.out.substr(start, run.out.find(" (", start) - start);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(best({"suggest", "--suggestions", "1", "--source", "typing", c.token}), c.typed);
        EXPECT_EQ(best({"suggest", "--suggestions", "1", "--source", "ocr", c.token}), c.read);
        EXPECT_EQ(best({"suggest", "--suggestions", "1", c.token}), c.typed);
        Outcome check = RunOrth({"check", "--suggestions", "1"}, std::string(c.token) + "\n");
        EXPECT_EQ(check.out,
                  "<stdin>:1:1: misspelled: " + std::string(c.token) + " -> " + c.typed + "\n");
    }
    // orth correct reads the text as OCR output unless told it was typed:
    // slips of the keys are unlikely misreadings.
    const std::string text = "The haeder of the page, in the cche. It is a fysical thing.\n";
    EXPECT_EQ(RunOrth({"correct"}, text).out, text);
    EXPECT_EQ(RunOrth({"correct", "--source", "typing"}, text).out,
              "The header of the page, in the cache. It is a physical thing.\n");
}

}  // namespace
