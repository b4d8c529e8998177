// The orth command as editors start it: the pipe's editor flags, list mode,
// and the words a user adds, which must be single words.
#include <filesystem>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::ReadFile;
using orthtest::RunOrth;
using orthtest::RunProgram;
using orthtest::TempDir;
#ifdef ORTH_CLI_PATH
using orthtest::kFixture;
#endif

const std::string kBanner = "@(#) International Ispell Version 3.2.06 (but really Orth 0.1.0)\n";

TEST_F(OrthCli, PipeTakesTheFlagsEditorsGive) {
    std::string personal = dir_.File("emacs-personal");
    struct Case {
        std::vector<std::string> flags;
        std::string input;
        std::string expected;  // after the banner
    } cases[] = {
        // Offsets count characters, or bytes of the line as sent.
        {{}, "caf\xC3\xA9 wrold\n", "*\n& wrold 1 5: world\n\n"},
        {{"--byte-offsets"}, "caf\xC3\xA9 wrold\n", "*\n& wrold 1 6: world\n\n"},
        {{"--byte-offsets"}, "^caf\xC3\xA9 wrold\n", "*\n& wrold 1 7: world\n\n"},
        {{"-i", "cp1252"}, "caf\xE9 wrold\n", "*\n& wrold 1 5: world\n\n"},
        {{"-i", "UTF-8", "-m", "-B", "-C", "-S"}, "na\xC3\xAFve\n", "*\n\n"},
        // A personal lexicon given with -p takes the words added.
        {{"-p", personal}, "*zyx\nzyx\n", "*\n\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = OnFixture("-a", c.flags);
        SCOPED_TRACE(c.input);
        Outcome run = RunOrth(args, c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kBanner + c.expected);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(ReadFile(personal), "#LID 24941\r\nzyx\ti\r\n");
    // The same flags follow 'orth pipe'.
    Outcome run =
        RunOrth(OnFixture("pipe", {"-p", personal, "--byte-offsets"}), "zyx caf\xC3\xA9 brwon\n");
    EXPECT_EQ(run.out, kBanner + "*\n*\n& brwon 1 10: brown\n\n");
}

// -d names a dictionary: a lexicon in the bundled folder or the English one
// under its common names.
TEST_F(OrthCli, DictionaryNamesMapToLexicons) {
    for (const char* name : {"en_US", "english", "EN-us"}) {
        SCOPED_TRACE(name);
        Outcome run = RunOrth({"-a", "-d", name, "--engine-order"}, "zyx colour\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kBanner + "& zyx 2 0: Nyx, pyx\n& colour 1 4: color\n\n");
        EXPECT_EQ(run.err, "");
    }
}

// A name that stands for no bundled lexicon is an error, and a path is no
// name: a file reaches the session only through --lexicon, which the user
// types on purpose, so that -d cannot open /etc/passwd as a lexicon.
TEST_F(OrthCli, DictionaryNamesThatNameNoBundledLexiconAreRefused) {
    std::vector<std::string> names = {"klingon", "/etc/passwd",    "../../../../etc/shadow",
                                      "..",      "en_US/../en_US", "..\\en_US",
                                      ".hidden"};
#ifdef ORTH_CLI_PATH
    names.push_back(kFixture);
#endif
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Outcome run = RunOrth({"-a", "-d", name}, "wrld\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string said =
            "orth: -d " + name + ": no bundled lexicon of that name (bundled: ";
        EXPECT_EQ(run.err.substr(0, said.size()), said);
        EXPECT_NE(run.err.find("en_US"), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.ends_with("); a lexicon file is given with --lexicon FILE\n"))
            << run.err;
    }
#ifdef ORTH_CLI_PATH
    // The same file through --lexicon is taken.
    Outcome run = RunOrth({"-a", "--no-default-lexicon", "--lexicon", kFixture}, "zyx\n");
    EXPECT_EQ(run.status, 0);
#endif
}

// Every command takes -d for the bundled lexicons of other languages, one or
// several, in the place of the English one (made at build time from the
// Debian word lists that are installed).
TEST_F(OrthCli, EveryCommandChecksInTheLanguagesNamedByD) {
#ifdef ORTH_CLI_PATH
    const std::filesystem::path folder =
        std::filesystem::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
    for (const char* name : {"de_DE", "fr_FR"}) {
        if (!std::filesystem::exists(folder / (std::string(name) + ".clx"))) {
            GTEST_SKIP() << name << " is not built (its Debian word list is not installed)";
        }
    }
#endif
    const std::string text =
        "Stra\xC3\x9F"
        "e maison Hund house\n";
    Outcome german = RunOrth({"check", "-d", "de_DE", "--engine-order", "-"}, text);
    EXPECT_EQ(german.status, 1);
    EXPECT_EQ(german.out.find("Stra"), std::string::npos) << german.out;
    EXPECT_NE(german.out.find("maison"), std::string::npos) << german.out;
    EXPECT_EQ(german.out.find("Hund"), std::string::npos) << german.out;

    // A language code, an English or native name, or a locale as editors
    // write it names the same lexicon.
    for (const char* name : {"de", "german", "deutsch", "de-de", "de_DE.UTF-8", "DE_de"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RunOrth({"check", "-d", name, "--engine-order", "-"}, text).out, german.out);
    }

    Outcome both = RunOrth({"check", "-d", "de_DE", "--dictionary",
                            "fran\xC3\xA7"
                            "ais",
                            "-"},
                           text);
    EXPECT_EQ(both.out.find("maison"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find("house"), std::string::npos) << both.out;

    Outcome pipe = RunOrth({"-a", "-d", "de_DE", "--engine-order"}, "Fehlr\n");
    EXPECT_NE(pipe.out.find("& Fehlr "), std::string::npos) << pipe.out;
    EXPECT_NE(pipe.out.find("Fehler"), std::string::npos) << pipe.out;

    Outcome suggested = RunOrth({"suggest", "-d", "de_DE", "--engine-order", "Strase"});
    EXPECT_NE(suggested.out.find("Stra\xC3\x9F"
                                 "e"),
              std::string::npos)
        << suggested.out;
}

// A language whose word priors are not installed keeps the engine's order, and
// the layer never ranks it with the English models beside it: orth copied
// with a bundled folder of English and German without German priors.
TEST_F(OrthCli, ALanguageWithoutPriorsKeepsTheEnginesOrder) {
#ifdef ORTH_CLI_PATH
    namespace fs = std::filesystem;
    const fs::path built = fs::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
    if (!fs::exists(built / "de_DE.clx") || !fs::exists(built / "de_DE.priors")) {
        GTEST_SKIP() << "de_DE is not built (its Debian word list is not installed)";
    }
    TempDir tree;
    fs::create_directories(fs::path(tree.path()) / "bin");
    fs::create_directories(fs::path(tree.path()) / "share" / "orth");
    const std::string orth = tree.File("bin/orth");
    fs::copy_file(orthtest::kOrth, orth);
    for (const char* file : {"en_US.clx", "en_US.defaults", "en_US.priors", "ocr.confusions",
                             "de_DE.clx", "de_DE.defaults"}) {
        fs::copy_file(built / file, fs::path(tree.path()) / "share" / "orth" / file);
    }
    EXPECT_EQ(RunProgram(orth, {"suggest", "teh"}).out, RunOrth({"suggest", "teh"}).out);
    Outcome german = RunProgram(orth, {"suggest", "-d", "de", "Strase"});
    EXPECT_EQ(german.out, RunOrth({"suggest", "-d", "de", "--engine-order", "Strase"}).out);
    EXPECT_NE(german.out, RunOrth({"suggest", "-d", "de", "Strase"}).out);
    Outcome correct = RunProgram(orth, {"correct", "-d", "de", "-"}, "Strase\n");
    EXPECT_EQ(correct.status, 2) << correct.out;
    EXPECT_NE(correct.err.find("no models"), std::string::npos) << correct.err;
#endif
}

// A language brings its own defaults: elided words of French, Italian and
// Catalan are checked at their apostrophe, and suggestions in a language other
// than English are ranked with that language's models when it has them, in
// the engine's order when it has none or other languages are named too.
TEST_F(OrthCli, BundledLanguagesBringTheirOwnDefaults) {
#ifdef ORTH_CLI_PATH
    const std::filesystem::path folder =
        std::filesystem::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
    for (const char* name : {"de_DE", "fr_FR", "it_IT"}) {
        if (!std::filesystem::exists(folder / (std::string(name) + ".clx"))) {
            GTEST_SKIP() << name << " is not built (its Debian word list is not installed)";
        }
    }
#endif
    EXPECT_EQ(RunOrth({"check", "-d", "fr", "-"}, "l'homme qu'il d'accord\n").status, 0);
    EXPECT_EQ(RunOrth({"check", "-d", "it", "-"}, "dell'anno un'altra\n").status, 0);
    // Elided forms that are no word alone, and Catalan's middle dot between
    // two letters of a word.
    EXPECT_EQ(RunOrth({"check", "-d", "fr", "-"}, "jusqu'\xC3\xA0 lorsqu'il entr'ouvert\n").status,
              0);
    const std::string dot = "\xC2\xB7";
    bool catalan = true;
#ifdef ORTH_CLI_PATH
    catalan = std::filesystem::exists(folder / "ca_ES.clx");
#endif
    if (catalan) {
        EXPECT_EQ(RunOrth({"check", "-d", "ca", "-"},
                          "col" + dot + "lecci\xC3\xB3 il" + dot + "lusi\xC3\xB3\n")
                      .status,
                  0);
        Outcome wrong =
            RunOrth({"check", "-d", "ca", "--engine-order", "-"}, "col" + dot + "leccio\n");
        EXPECT_EQ(wrong.out,
                  "<stdin>:1:5: misspelled: leccio -> llenci, locaci\xC3\xB3, locuci\xC3\xB3\n");
        // Elsewhere the dot keeps separating words.
        EXPECT_EQ(RunOrth({"check", "--list", "-"}, "the" + dot + "wrod\n").out, "wrod\n");
    }
    Outcome unset =
        RunOrth({"check", "-d", "fr", "--unset", "split-contractions", "-"}, "l'homme\n");
    EXPECT_EQ(unset.status, 1) << unset.out;

    Outcome german = RunOrth({"suggest", "-d", "de", "Strase"});
    EXPECT_NE(german.out, RunOrth({"suggest", "-d", "de", "--engine-order", "Strase"}).out);
    EXPECT_EQ(german.out.rfind("Strase: Stra\xC3\x9F"
                               "e",
                               0),
              0u)
        << german.out;
    Outcome mixed = RunOrth({"suggest", "-d", "de", "-d", "en", "teh"});
    EXPECT_EQ(mixed.out, RunOrth({"suggest", "teh"}).out);
    Outcome twoLanguages = RunOrth({"suggest", "-d", "de", "-d", "fr", "Strase"});
    EXPECT_EQ(twoLanguages.out,
              RunOrth({"suggest", "-d", "de", "-d", "fr", "--engine-order", "Strase"}).out);
}

// Each language named with -d has a personal lexicon of its own beside the
// shared one: words added with one language named go to that language's,
// and the shared one is still asked.
TEST_F(OrthCli, EachLanguageHasItsOwnPersonalLexicon) {
#ifdef ORTH_CLI_PATH
    const std::filesystem::path folder =
        std::filesystem::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
    if (!std::filesystem::exists(folder / "de_DE.clx")) {
        GTEST_SKIP() << "de_DE is not built (its Debian word list is not installed)";
    }
#endif
    EXPECT_EQ(RunOrth({"-a"}, "*Qwertzhausen\n").status, 0);
    EXPECT_NE(ReadFile(dir_.File("config/orth/user.lex")).find("Qwertzhausen"), std::string::npos);

    EXPECT_EQ(RunOrth({"-a", "-d", "german"}, "*Zwiebelkuchenx\n").status, 0);
    EXPECT_NE(ReadFile(dir_.File("config/orth/de_DE.lex")).find("Zwiebelkuchenx"),
              std::string::npos);
    EXPECT_EQ(ReadFile(dir_.File("config/orth/user.lex")).find("Zwiebelkuchenx"),
              std::string::npos);

    EXPECT_EQ(RunOrth({"check", "-d", "de", "-"}, "Zwiebelkuchenx Qwertzhausen\n").status, 0);
    Outcome english = RunOrth({"check", "--list", "-"}, "Zwiebelkuchenx Qwertzhausen\n");
    EXPECT_EQ(english.out, "Zwiebelkuchenx\n");
    // Two languages share the shared lexicon for what is added.
    EXPECT_EQ(RunOrth({"-a", "-d", "de", "-d", "en"}, "*Beidesprachig\n").status, 0);
    EXPECT_NE(ReadFile(dir_.File("config/orth/user.lex")).find("Beidesprachig"), std::string::npos);
}

// Each language's lexicon holds its common abbreviations.
TEST_F(OrthCli, EachLanguageKnowsItsAbbreviations) {
    const struct {
        const char* lexicon;
        const char* text;
    } cases[] = {
        {"de_DE", "Das ist z. B. gut, usw. und bzw. so, d. h. Nr. 5.\n"},
        {"fr_FR", "M. et Mme Martin, p. ex. etc.\n"},
        {"es_ES", "El Sr. y la Dra. de EE. UU., p. ej. etc.\n"},
        {"it_IT", "Il sig. e il dott. dicono ecc.\n"},
        {"pt_PT", "O Sr. ou a Dra., etc.\n"},
        {"nl_NL", "Dit is bijv. goed, enz. o.a. d.w.z. dhr. en mevr.\n"},
        {"da_DK", "Det er f.eks. godt, bl.a. osv. m.m.\n"},
        {"sv_SE", "Det \xC3\xA4r t.ex. bra, bl.a. osv. m.m. s.k. p.g.a.\n"},
        {"nb_NO", "Det er f.eks. bra, bl.a. osv. m.m.\n"},
        {"ca_ES", "El Sr. i la Dra. diuen, etc.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lexicon);
#ifdef ORTH_CLI_PATH
        const std::filesystem::path folder =
            std::filesystem::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
        if (!std::filesystem::exists(folder / (std::string(c.lexicon) + ".clx"))) continue;
#endif
        Outcome run = RunOrth({"check", "-d", c.lexicon, "-"}, c.text);
        EXPECT_EQ(run.status, 0) << run.out;
    }
}

// orth dicts lists what -d takes: each bundled lexicon with its language,
// its number of words and its source.
TEST_F(OrthCli, DictsListsTheBundledLexicons) {
    Outcome run = RunOrth({"dicts"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("en_US  "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("English (American)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" words  SCOWL"), std::string::npos) << run.out;
#ifdef ORTH_CLI_PATH
    const std::filesystem::path folder =
        std::filesystem::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
    if (std::filesystem::exists(folder / "de_DE.clx")) {
        EXPECT_NE(run.out.find("de_DE       German"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Debian wngerman (GPL-2+)"), std::string::npos) << run.out;
    }
#endif
}

TEST_F(OrthCli, ListModePrintsTheMisspelledWordsOfStandardInput) {
    Outcome run = RunOrth(OnFixture("-l"), "the brwon fox\njumps ovr caf\xC3\xA9 w\xC3\xB6rld\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "brwon\novr\nw\xC3\xB6rld\n");
    run = RunOrth(OnFixture("-l", {"-i", "cp1252"}), "caf\xE9 w\xF6rld\n");
    EXPECT_EQ(run.out, "w\xC3\xB6rld\n");
    EXPECT_EQ(RunOrth(OnFixture("-l"), "the lazy dog\n").status, 0);
}

// A line of text sent as a command (a licence line that begins with '*',
// say) is no word: it is refused with an error line and nothing is added.
TEST_F(OrthCli, PipeRefusesWordsThatAreNoSingleWord) {
    std::string user = dir_.File("user.lex");
    Outcome run = RunOrth(OnFixture("-a", {"--user", user, "--suggestions", "0"}),
                          "* Permission is hereby granted\n"
                          "&two words\n"
                          "@tab\tbed\n"
                          "*bell\x07\n"
                          "*" +
                              std::string(81, 'x') +
                              "\n"
                              "*snow\xE2\x98\x83\n"
                              "*\n"
                              "*zyx\n"
                              "zyx Permission\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kBanner +
                           "Error: cannot add ' Permission is hereby granted': holds a blank\n"
                           "Error: cannot add 'two words': holds a blank\n"
                           "Error: cannot accept 'tab\tbed': holds a blank\n"
                           "Error: cannot add 'bell\x07': holds a control character\n"
                           "Error: cannot add '" +
                           std::string(81, 'x') +
                           "': longer than 80 characters\n"
                           "Error: cannot add 'snow\xE2\x98\x83': holds a character that "
                           "Windows-1252 cannot hold\n"
                           "Error: cannot add '': the word is empty\n"
                           "*\n# Permission 4\n\n");
    EXPECT_EQ(ReadFile(user), "#LID 24941\r\nzyx\ti\r\n");
}

TEST_F(OrthCli, AddRefusesWordsThatAreNoSingleWord) {
    std::string lexicon = dir_.File("mine.lex");
    ASSERT_EQ(RunOrth({"create", lexicon}).status, 0);
    std::string before = ReadFile(lexicon);
    struct Case {
        std::vector<std::string> args;
        std::string given;
        std::string reason;
    } cases[] = {
        {{"two words"}, "two words", "holds a blank"},
        {{"line\r\nnext"}, "line\r\nnext", "holds a control character"},
        {{"tab\tbed"}, "tab\tbed", "holds a blank"},
        {{"no\xC2\xA0"
          "break"},
         "no\xC2\xA0"
         "break",
         "holds a blank"},
        {{""}, "", "the word is empty"},
        {{std::string(81, 'x')}, std::string(81, 'x'), "longer than 80 characters"},
        {{"colour", "--action", "a", "--other", "col or"}, "col or", "holds a blank"},
        {{"snow\xE2\x98\x83"},
         "snow\xE2\x98\x83",
         "holds a character that Windows-1252 cannot hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::vector<std::string> args{"add", lexicon};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome run = RunOrth(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "orth: " + lexicon + ": cannot add '" + c.given + "': " + c.reason + "\n");
        EXPECT_EQ(ReadFile(lexicon), before);
    }
    // Eighty characters are a word.
    EXPECT_EQ(RunOrth({"add", lexicon, std::string(80, 'x')}).status, 0);
}

}  // namespace
