// The words the bundled lexicons add to their Debian word lists (the œ
// spellings of French, the words of proper names), and the accented
// suggestion put first for a text that writes accents.
#include <filesystem>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::RunOrth;

// A list and a derived words file as the build compresses them: the file's
// comment header is passed over; a lower-case word is found in capitals too,
// a capitalised name only with its capital.
TEST_F(OrthCli, DerivedWordsAreFoundInTheirCases) {
    std::string list = Text("list.txt", "coeur\noeuvre\nmaison\n");
    std::string derived = Text("fr.derived",
                               "# Words derived from Debian data (source and licence).\n"
                               "c\xC5\x93ur\n\xC5\x93uvre\nFrance\n");
    std::string lexicon = dir_.File("fr.clx");
    Outcome made = RunOrth({"compress", "--language", "fr", "-o", lexicon, list, derived});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");

    const struct {
        const char* word;
        bool accepted;
    } cases[] = {
        {"c\xC5\x93ur", true},  {"C\xC5\x93ur", true},   {"C\xC5\x92UR", true},
        {"\xC5\x92uvre", true}, {"\xC5\x92UVRE", true},  {"coeur", true},
        {"OEUVRE", true},       {"France", true},        {"FRANCE", true},
        {"france", false},      {"c\xC5\x93urs", false}, {"m\xC5\x93son", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Outcome run =
            RunOrth({"check", "--no-default-lexicon", "--lexicon", lexicon, "--list", "-"},
                    std::string(c.word) + "\n");
        EXPECT_EQ(run.out.empty(), c.accepted) << run.out;
    }
    // The header's words are no entries.
    Outcome words = RunOrth({"words", lexicon});
    EXPECT_EQ(words.out.find("Debian"), std::string::npos) << words.out;
}

// The bundled lexicons (those built here) know the names of countries,
// languages and cities in their own language, and French its œ words,
// capitalised and in capitals, beside the oe spellings; an oe that is no œ
// keeps its letters.
TEST_F(OrthCli, BundledLexiconsKnowNamesAndJoinedLetters) {
    const struct {
        const char* lexicon;
        const char* text;
        const char* misspelled;  // --list output
    } cases[] = {
        {"fr_FR",
         "c\xC5\x93ur s\xC5\x93ur \xC5\x92uvre \xC5\x92UVRE man\xC5\x93uvre \xC5\x92"
         "dipe n\xC5\x93uds \xC5\x93il coeur oeuvre coefficient moelle France Paris Allemagne "
         "Londres FRANCE Kinshasa Europ\xC3\xA9"
         "en\n",
         ""},
        {"fr_FR",
         "c\xC5\x93"
         "fficient m\xC5\x93lle france\n",
         "c\xC5\x93"
         "fficient\nm\xC5\x93lle\nfrance\n"},
        {"de_DE", "Frankreich Brunei Kinshasa Wien\n", ""},
        {"es_ES",
         "Francia Espa\xC3\xB1"
         "a Alemania Londres Bruselas Kinshasa\n",
         ""},
        {"it_IT", "Francia Parigi Bruxelles Kinshasa\n", ""},
        {"pt_PT",
         "Fran\xC3\xA7"
         "a Lisboa Brunei Kinshasa\n",
         ""},
        {"pt_BR",
         "Fran\xC3\xA7"
         "a Friuliano Kinshasa\n",
         ""},
        {"nl_NL", "Frankrijk Parijs Macquarie Kinshasa\n", ""},
        {"da_DK", "Frankrig Macao Freetown Kinshasa\n", ""},
        {"sv_SE", "Frankrike Brunei Freetown Kinshasa\n", ""},
        {"nb_NO", "Frankrike Kinshasa Freetown\n", ""},
        {"nn_NO", "Frankrike Kinshasa Freetown\n", ""},
        {"ca_ES",
         "Fran\xC3\xA7"
         "a Brussel Freetown Kinshasa\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lexicon);
#ifdef ORTH_CLI_PATH
        const std::filesystem::path folder =
            std::filesystem::path(orthtest::kOrth).parent_path().parent_path() / "share" / "orth";
        if (!std::filesystem::exists(folder / (std::string(c.lexicon) + ".clx"))) continue;
#endif
        Outcome run = RunOrth({"check", "-d", c.lexicon, "--list", "-"}, c.text);
        EXPECT_EQ(run.out, c.misspelled);
    }
}

// A misspelling whose suggestions hold an accented word and its plain form
// (cafr: cafe, café) gets the accented one first when the document writes
// an accented letter elsewhere, before or after it, in the same walk or an
// earlier line; the misspelling's own accents and another file's do not count.
TEST_F(OrthCli, TheAccentedFormComesFirstWhereTheTextWritesAccents) {
    std::string list = Text("list.txt", "cafe\ncaf\xC3\xA9\nthe\nmenu\n");
    std::string lexicon = dir_.File("accents.clx");
    ASSERT_EQ(RunOrth({"compress", "-o", lexicon, list}).status, 0);
    std::vector<std::string> check{"check", "--no-default-lexicon", "--lexicon", lexicon,
                                   "--engine-order"};
    const std::string plainFirst = "cafe, caf\xC3\xA9\n";
    const std::string accentedFirst = "caf\xC3\xA9, cafe\n";

    const struct {
        const char* text;
        const char* word;
        std::string proposals;
    } cases[] = {
        {"the menu: cafr\n", "cafr", plainFirst},
        {"the caf\xC3\xA9 menu: cafr\n", "cafr", accentedFirst},
        {"cafr, the caf\xC3\xA9\n", "cafr", accentedFirst},
        {"the caf\xC3\xA9\nmenu\n\ncafr\n", "cafr", accentedFirst},
        {"the menu: \xC3\xA7"
         "afr\n",
         "\xC3\xA7"
         "afr",
         plainFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> args = check;
        args.push_back("-");
        Outcome run = RunOrth(args, c.text);
        EXPECT_NE(run.out.find("misspelled: " + std::string(c.word) + " -> " + c.proposals),
                  std::string::npos)
            << run.out;
    }

    // In a file of its own, after a file with accents, the order is today's.
    std::string accented = Text("a.txt", "the caf\xC3\xA9\n");
    std::string plain = Text("b.txt", "cafr\n");
    std::vector<std::string> both = check;
    both.insert(both.end(), {accented, plain});
    EXPECT_NE(RunOrth(both).out.find("cafr -> " + plainFirst), std::string::npos);

    // The pipe's lines are one document.
    std::vector<std::string> pipe{"-a", "--no-default-lexicon", "--lexicon", lexicon,
                                  "--engine-order"};
    EXPECT_NE(RunOrth(pipe, "cafr\n").out.find("& cafr 2 0: " + plainFirst), std::string::npos);
    EXPECT_NE(RunOrth(pipe, "caf\xC3\xA9\ncafr\n").out.find("& cafr 2 0: " + accentedFirst),
              std::string::npos);
}

}  // namespace
