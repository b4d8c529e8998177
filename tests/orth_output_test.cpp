// What orth check and orth suggest show: a replacement only when the
// result holds one, suggestions in the order of their scores, addresses and
// abbreviations taken whole, folders walked, JSON as lines or as one array,
// and colours, a summary and a progress bar only on a terminal.
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::RunOrth;
using orthtest::RunOrthOnTerminal;

// The "replacement" of every finding of a JSON Lines report, by word.
std::vector<std::pair<std::string, nlohmann::json>> Replacements(const std::string& lines) {
    std::vector<std::pair<std::string, nlohmann::json>> found;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        nlohmann::json object = nlohmann::json::parse(lines.substr(start, end - start));
        found.emplace_back(object["word"], object["replacement"]);
        start = end + 1;
    }
    return found;
}

// The engine's replacement buffer holds the word itself (with its
// possessive ending, or the whole hyphenated word) when it has nothing to
// propose: only the result bits tell a proposal.
TEST_F(OrthCli, ReplacementIsShownOnlyWhenTheResultHoldsOne) {
    std::string text = Text("r.txt",
                            "the brwon's fox, teh, paris, well-knwon, knwon-text, HEllo, "
                            "knwon\xE2\x80\x99s, zebra12\n");
    using R = std::vector<std::pair<std::string, nlohmann::json>>;
    Outcome run = RunOrth(OnFixture("check", {"--json", "--suggestions", "0", text}));
    EXPECT_EQ(Replacements(run.out), (R{{"brwon's", nullptr},
                                        {"teh", "the"},
                                        {"paris", "Paris"},
                                        {"knwon", nullptr},
                                        {"knwon", nullptr},
                                        {"HEllo", nullptr},
                                        {"knwon\xE2\x80\x99s", nullptr},
                                        {"zebra12", nullptr}}));
    run = RunOrth(OnFixture("check", {"--json", "--suggestions", "0", "--set", "report-mixed-case",
                                      "--set", "report-mixed-digits", text}));
    EXPECT_EQ(Replacements(run.out), (R{{"brwon's", nullptr},
                                        {"teh", "the"},
                                        {"paris", "Paris"},
                                        {"knwon", nullptr},
                                        {"knwon", nullptr},
                                        {"HEllo", "Hello"},
                                        {"knwon\xE2\x80\x99s", nullptr},
                                        {"zebra12", "zebra 12"}}));
    // An accented capital where none are allowed: the word unaccented.
    run = RunOrth({"check", "--json", "--suggestions", "0", "--unset", "accented-capitals"},
                  "CAF\xC3\x89 caf\xC3\xA9\n");
    EXPECT_EQ(Replacements(run.out), (R{{"CAF\xC3\x89", "CAFE"}}));
    // In the text form the proposals are the suggestions alone.
    run = RunOrth(OnFixture("check", {"--suggestions", "1"}), "brwon's well-knwon\n");
    EXPECT_EQ(run.out,
              "<stdin>:1:1: misspelled: brwon's -> brown's\n"
              "<stdin>:1:14: misspelled: knwon -> known\n");
}

TEST_F(OrthCli, SuggestionsComeInTheOrderOfTheirScores) {
    Outcome run = RunOrth({"suggest", "teh", "wrold", "helo", "recieve", "speling", "zyx"});
    EXPECT_EQ(run.status, 1);
    std::regex scored(R"(([^ ,:]+) \((\d+)\))");
    std::istringstream lines(run.out);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        int previous = 101;
        for (std::sregex_iterator it(line.begin(), line.end(), scored), end; it != end; ++it) {
            int score = std::stoi((*it)[2]);
            EXPECT_GT(score, 0);
            EXPECT_LE(score, previous);
            previous = score;
            ++listed;
        }
    }
    EXPECT_GT(listed, 10);
    // Equal scores keep the engine's order.
    EXPECT_EQ(RunOrth({"suggest", "--engine-order", "teh"}).out,
              "teh: the (66), Neh (66), meh (66), tea (66), eh (64)\n");
}

TEST_F(OrthCli, AddressesAndAbbreviationsAreTakenWhole) {
    std::string text =
        "See https://www.example.com/docs/index.html or write to john.smith@example.com,\n"
        "e.g. at 9 a.m. or 5 P.M., i.e. twice a day, in the U.S.A. and the U.K.;\n"
        "Dr. Jones, Ph.D., et al. wrote to Mr. Smith etc. on Jan. 5.\n";
    Outcome run = RunOrth({"check"}, text);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    run = RunOrth({"check", "--list", "--unset", "ignore-domain-names"},
                  "https://www.example.com/docs john.smith@example.com\n");
    EXPECT_EQ(run.out, "https\nwww.example.com\njohn.smith\nexample.com\n");
}

TEST_F(OrthCli, FoldersAreWalkedForTheirTextFiles) {
    std::filesystem::create_directories(dir_.path() / "book/chapters");
    std::filesystem::create_directories(dir_.path() / "book/.git");
    std::filesystem::create_directories(dir_.path() / "book/drafts");
    Text("book/preface.txt", "a brwon dog\n");
    Text("book/chapters/one.md", "a lazzy fox\n");
    Text("book/chapters/two.txt", "the qiuck fox\n");
    Text("book/drafts/old.txt", "a wrod\n");
    Text("book/.git/config", "a hiddn word\n");
    Text("book/cover.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    std::string book = dir_.File("book");
    struct Case {
        std::vector<std::string> flags;
        std::vector<std::string> files;  // relative to the book, in report order
    } cases[] = {
        {{}, {"chapters/one.md", "chapters/two.txt", "drafts/old.txt", "preface.txt"}},
        {{"--include", "*.txt"}, {"chapters/two.txt", "drafts/old.txt", "preface.txt"}},
        {{"--exclude", "drafts"}, {"chapters/one.md", "chapters/two.txt", "preface.txt"}},
        {{"--include", "chapters/*", "--exclude", "*.md"}, {"chapters/two.txt"}},
        {{"--include", "*.rst"}, {}},
        {{"--include", "?reface.*", "--include", "[nt][!x]o.*"},
         {"chapters/two.txt", "preface.txt"}},
        {{"--include", "*/*.txt"}, {"chapters/two.txt", "drafts/old.txt"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = OnFixture("check", c.flags);
        args.push_back(book);
        SCOPED_TRACE(args.back());
        Outcome run = RunOrth(args);
        EXPECT_EQ(run.status, c.files.empty() ? 0 : 1);
        std::string expected;
        for (const std::string& file : c.files) {
            std::string word = file == "preface.txt"        ? "1:3: misspelled: brwon -> brown"
                               : file == "chapters/one.md"  ? "1:3: misspelled: lazzy -> lazy"
                               : file == "chapters/two.txt" ? "1:5: misspelled: qiuck -> quick"
                                                            : "1:3: misspelled: wrod -> word";
            expected += book + "/" + file + ":" + word + "\n";
        }
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

// The walk takes UTF-16 files, with a byte-order mark or without, and passes
// over binary ones without a word, NUL bytes at odd places or not.
TEST_F(OrthCli, FolderWalkTakesUtf16FilesAndPassesOverBinaryOnes) {
    using orthtest::Utf16Bytes;
    std::filesystem::create_directories(dir_.path() / "mixed");
    Text("mixed/a-le.txt", Utf16Bytes(u"a brwon dog\n", orthtest::Utf16Order::kLittle, false));
    Text("mixed/b-be.txt", Utf16Bytes(u"the qiuck fox\n", orthtest::Utf16Order::kBig, true));
    Text("mixed/c.bin", std::string("\x01\0\x02\0 brwon", 10));
    Text("mixed/d.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR brwon", 22));
    std::string mixed = dir_.File("mixed");
    Outcome run = RunOrth(OnFixture("check", {mixed}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, mixed + "/a-le.txt:1:3: misspelled: brwon -> brown\n" + mixed +
                           "/b-be.txt:1:5: misspelled: qiuck -> quick\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(OrthCli, JsonComesAsLinesOrAsOneArray) {
    std::string text = Text("j.txt", "the brwon fox\nteh lazzy dog\n");
    Outcome lines = RunOrth(OnFixture("check", {"--json", text}));
    Outcome array = RunOrth(OnFixture("check", {"--json-array", text}));
    EXPECT_EQ(array.status, 1);
    nlohmann::json document = nlohmann::json::parse(array.out);
    ASSERT_TRUE(document.is_array());
    ASSERT_EQ(document.size(), 3u);
    std::istringstream each(lines.out);
    for (const nlohmann::json& object : document) {
        std::string line;
        std::getline(each, line);
        EXPECT_EQ(object, nlohmann::json::parse(line));
    }
    EXPECT_EQ(array.out.substr(0, 2), "[\n");
    EXPECT_EQ(array.out.substr(array.out.size() - 4), "}\n]\n");
    Outcome clean = RunOrth(OnFixture("check", {"--json-array"}), "the lazy dog\n");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "[]\n");
    EXPECT_EQ(RunOrth(OnFixture("check", {"--json", "--json-array", text})).status, 2);
}

// On a terminal (which turns each "\n" into "\r\n"), findings are
// coloured, unless NO_COLOR is set, and a summary line closes the report.
TEST_F(OrthCli, TerminalsGetColoursAndASummary) {
    // Whatever terminal the tests themselves run under.
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    std::string text = Text("t.txt", "the brwon fox\nteh dog\n");
    Outcome run = RunOrthOnTerminal(OnFixture("check", {text}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, text +
                           ":1:5: \x1b[1;31mmisspelled\x1b[0m: \x1b[1mbrwon\x1b[0m -> "
                           "\x1b[32mbrown\x1b[0m\r\n" +
                           text +
                           ":2:1: \x1b[1;33mauto-change\x1b[0m: \x1b[1mteh\x1b[0m -> "
                           "\x1b[32mthe\x1b[0m\r\n"
                           "2 findings in 1 file\r\n");
    setenv("NO_COLOR", "1", 1);
    std::string clean = Text("clean.txt", "the lazy dog\n");
    run = RunOrthOnTerminal(OnFixture("check", {text, clean}));
    unsetenv("NO_COLOR");
    EXPECT_EQ(run.out, text + ":1:5: misspelled: brwon -> brown\r\n" + text +
                           ":2:1: auto-change: teh -> the\r\n"
                           "2 findings in 1 of 2 files\r\n");
    run = RunOrthOnTerminal(OnFixture("check", {clean}));
    EXPECT_EQ(run.out, "no findings in 1 file\r\n");
    setenv("TERM", "dumb", 1);
    run = RunOrthOnTerminal(OnFixture("check", {text}));
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    // Machine forms stay as they are.
    run = RunOrthOnTerminal(OnFixture("check", {"--list", text}));
    EXPECT_EQ(run.out, "brwon\r\nteh\r\n");
}

TEST_F(OrthCli, LongRunsShowProgressOnATerminal) {
    std::string page = std::string(1000, 'x') + "\n";  // no word of the lexicon: one finding a page
    std::string big;
    for (int i = 0; i < 1100; ++i) big += page;
    std::string text = Text("big.txt", big);
    Outcome run = RunOrthOnTerminal(OnFixture("check", {"--list", text}));
    EXPECT_EQ(run.status, 1);
    // The bar moves with the findings, and is taken off the line before each
    // report line and at the end.
    std::string finding = std::string(80, 'x') + "\r\n";
    size_t first = run.out.find(finding);
    ASSERT_NE(first, std::string::npos);
    size_t half = run.out.find("] 50%");
    ASSERT_NE(half, std::string::npos) << run.out.substr(0, 400);
    EXPECT_EQ(run.out.substr(run.out.find(finding, half) - 4, 4), "\r\x1b[K");
    EXPECT_NE(run.out.find("] 100%"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 10), "] 100%\r\x1b[K");
    // Off a terminal there is none.
    run = RunOrth(OnFixture("check", {"--list", text}));
    EXPECT_EQ(run.err, "");
}

}  // namespace
