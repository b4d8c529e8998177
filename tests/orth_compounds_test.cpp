// Compounds through the command: a copy of orth beside a bundled folder of
// its own holding a tiny German lexicon, compressed with the parts of its
// compounds, and its defaults with the compound rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"
#include "testutil.h"

namespace {

using orthtest::Outcome;
using orthtest::RunOrth;
using orthtest::RunProgram;

// The listed compounds give the starts the rule asks for: Haus (Hausboot),
// Arbeits (Arbeitsamt), Straßen, Zeitungs, Fußball, Hand (never Hands),
// dunkel and wasser.
constexpr const char* kWords =
    "Haus\nHausboot\nBoot\nTür\nArbeit\nArbeitsamt\nAmt\nZimmer\nStraße\nStraßenlampe\nLampe\n"
    "Bahn\nZeitung\nZeitungsleser\nLeser\nArtikel\nFußball\nFußballplatz\nPlatz\nSpiel\n"
    "spielen\ndunkel\ndunkelrot\nrot\nblau\nWasser\nwasserfest\nfest\ndicht\nHand\nHandtasche\n"
    "Tasche\nEi\n";

constexpr const char* kRules =
    "language Test German\n"
    "compound-min 3\n"
    "compound-link s es e+n en er e\n"
    "compound-needs-link ung\n"
    "compound-noun-case\n";

class OrthCompounds : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir_.path() / "bin");
        fs::create_directories(dir_.path() / "share" / "orth");
        program_ = dir_.File("bin/orth");
        fs::copy_file(orthtest::kOrth, program_);
        fs::permissions(program_, fs::perms::owner_all);
        WriteDefaults(kRules);
        orthtest::WriteFile(dir_.File("words.txt"), kWords);
        Outcome made = RunOrth({"compress", "-o", Bundled("clx"), "--language", "ge",
                                "--compound-rules", Bundled("defaults"), dir_.File("words.txt")});
        ASSERT_EQ(made.status, 0) << made.err;
    }

    std::string Bundled(const std::string& extension) const {
        return dir_.File("share/orth/de_XX." + extension);
    }
    void WriteDefaults(const std::string& text) const {
        orthtest::WriteFile(Bundled("defaults"), text);
    }

    // The words of `text` (one a line) that orth check reports.
    std::string Reported(const std::string& text, std::vector<std::string> options = {}) const {
        std::vector<std::string> args{"check", "--list", "-d",
                                      "de_XX", "--user", dir_.File("user.lex")};
        args.insert(args.end(), options.begin(), options.end());
        Outcome run = RunProgram(program_, args, text);
        EXPECT_LE(run.status, 1) << run.err;
        return run.out;
    }

    orthtest::TempDir dir_;
    std::string program_;
};

TEST_F(OrthCompounds, AcceptsCompoundsOfListedWordsOnlyWhenAsked) {
    const struct {
        const char* word;
        bool accepted;
    } cases[] = {
        {"Haustür", true},          // a noun inside takes lower case
        {"HAUSTÜR", true},          // capitals hide the case
        {"Arbeitszimmer", true},    // the s link
        {"Straßenbahn", true},      // the n after an e
        {"Zeitungsartikel", true},  // ung takes a link
        {"Fußballspiel", true},     // a capitalised first part
        {"dunkelblau", true},       // a small compound ends in a small word
        {"wasserdicht", true},      // a noun written small at the start
        {"Zeitungartikel", false},  // ung without its link
        {"Hausstür", false},        // a link never doubles the last letter
        {"Handstasche", false},     // Hand begins no compound with an s
        {"Bootstür", false},        // Boot begins none
        {"haustür", false},         // a small compound ends in no noun
        {"Hausspielen", false},     // a capitalised one ends in a noun
        {"Haustüt", false},         // a typing error in a part
        {"Eitür", false},           // Ei is shorter than a part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::string line = std::string(c.word) + "\n";
        EXPECT_EQ(Reported(line, {"--compounds"}), c.accepted ? "" : line);
        EXPECT_EQ(Reported(line), line) << "compounds are not checked by default";
    }
}

TEST_F(OrthCompounds, TheCompressorListsThePartsOfItsCompounds) {
    std::string parts = orthtest::ReadFile(Bundled("parts"));
    for (const char* start : {"Haus-\n", "Arbeits-\n", "Straßen-\n", "Hand-\n", "wasser-\n"}) {
        EXPECT_NE(parts.find(start), std::string::npos) << start;
    }
    EXPECT_EQ(parts.find("Hands-"), std::string::npos);
    EXPECT_EQ(parts.find("-boot"), std::string::npos) << "the rules list no ends";

    Outcome none = RunOrth({"compress", "-o", dir_.File("plain.clx"), "--compound-rules",
                            dir_.File("missing.defaults"), dir_.File("words.txt")});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no compound rules"), std::string::npos) << none.err;
}

TEST_F(OrthCompounds, ADefaultsLineTurnsThemOnAndTheOptionOff) {
    WriteDefaults(std::string(kRules) + "compounds on\n");
    EXPECT_EQ(Reported("Haustür Hausstür\n"), "Hausstür\n");
    EXPECT_EQ(Reported("Haustür Hausstür\n", {"--no-compounds"}), "Haustür\nHausstür\n");

    WriteDefaults(std::string(kRules) + "compounds maybe\n");
    Outcome run = RunProgram(program_, {"check", "-d", "de_XX"}, "Haustür\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("de_XX.defaults:6: 'compounds' takes on or off"), std::string::npos)
        << run.err;
}

TEST_F(OrthCompounds, AWordOfThePersonalLexiconIsAPart) {
    Outcome created = RunOrth({"create", dir_.File("user.lex")});
    Outcome added = RunOrth({"add", dir_.File("user.lex"), "Fenster"});
    ASSERT_EQ(created.status + added.status, 0) << created.err << added.err;
    EXPECT_EQ(Reported("Hausfenster Hausfenstre\n", {"--compounds"}), "Hausfenstre\n");
}

TEST_F(OrthCompounds, SuggestFindsNothingWrongWithACompound) {
    std::vector<std::string> args{"suggest", "-d", "de_XX", "--user", dir_.File("user.lex"),
                                  "Haustür"};
    EXPECT_EQ(RunProgram(program_, args).status, 1);
    args.push_back("--compounds");
    EXPECT_EQ(RunProgram(program_, args).status, 0);
}

}  // namespace
