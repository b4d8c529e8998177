// The language defaults beside each bundled lexicon: the form of the file,
// its faults named by line, and how the defaults of several open languages
// combine.
#include "language_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <unordered_set>

#include "orth.h"
#include "testutil.h"

namespace {

using orthtool::LanguageDefaults;

// Binary mode keeps every byte, so CR LF and non-ASCII text reach the checks as stored. A file
// that cannot be opened reads as an empty string, which the callers' checks on the content then
// turn into a failure.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The defaults of a lexicon, failing the test when they cannot be read.
LanguageDefaults DefaultsOf(const std::string& lexicon) {
    std::string error;
    std::optional<LanguageDefaults> read = orthtool::ReadLanguageDefaults(lexicon, &error);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one. After a failure the caller goes on with empty
    // defaults.
    EXPECT_TRUE(read.has_value()) << error;
    return read.value_or(LanguageDefaults{});
}

// Writes a defaults file into a temporary folder and hands back the path of the lexicon it would
// belong to. The lexicon itself is never created: the readers under test work from its path alone.
class LanguageDefaultsTest : public ::testing::Test {
  protected:
    std::string Lexicon(const std::string& defaults) {
        std::string lexicon = (folder_.path() / "xx_XX.clx").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Opening truncates, so a later call in the same test replaces the
        // earlier defaults; the loops over cases depend on that.
        std::ofstream(orthtool::DefaultsFileOf(lexicon), std::ios::binary) << defaults;
        return lexicon;
    }
    orthtest::TempDir folder_;
};

TEST_F(LanguageDefaultsTest, ReadsTheLanguageItsSourceAndItsOptions) {
    // The input mixes CR LF and LF, a blank line, doubled and trailing spaces and a comment after
    // a value, none of which may show in what is read.
    LanguageDefaults read = DefaultsOf(
        Lexicon("# comment\r\nlanguage Norwegian Bokm\xC3\xA5l \r\n\nsource  Debian wnorwegian\n"
                "licence GPL-2+\nset split-contractions # elisions\nunset strip-possessives\n"
                "inside \xC2\xB7\n"));
    EXPECT_EQ(read.language, "Norwegian Bokm\xC3\xA5l");
    EXPECT_EQ(read.source, "Debian wnorwegian");
    EXPECT_EQ(read.licence, "GPL-2+");
    EXPECT_EQ(read.set, KODA_OPT_SPLIT_CONTRACTIONS);
    EXPECT_EQ(read.unset, KODA_OPT_STRIP_POSSESSIVES);
    // The joiner is converted from UTF-8 to a single byte, C2 B7 to B7, while the language name
    // above stays in UTF-8.
    EXPECT_EQ(read.joiners, "\xB7");

    // No defaults file was written for this name. That counts as a successful read with nothing in
    // it, not as an error, or DefaultsOf would fail the test.
    LanguageDefaults none = DefaultsOf((folder_.path() / "none.clx").string());
    EXPECT_EQ(none.language, "");
    EXPECT_EQ(none.set | none.unset, 0u);
}

TEST_F(LanguageDefaultsTest, AFaultyLineIsNamedByFileAndNumber) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"language X\nset no-such-option\n", "xx_XX.defaults:2: unknown option 'no-such-option'"},
        {"colour blue\n", "xx_XX.defaults:1: unknown line 'colour'"},
        {"\n\nunset\n", "xx_XX.defaults:3: 'unset' without a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(orthtool::ReadLanguageDefaults(Lexicon(c.text), &error).has_value());
        // A search, not an equality, since the message may carry the folder's path before the file
        // name.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(LanguageDefaultsTest, ReadsTheCompoundRulesAndThePartsBesideTheLexicon) {
    std::string lexicon = Lexicon(
        "compound-min 3\ncompound-last-min 4\ncompound-parts 3\ncompound-link s e+n  en\n"
        "compound-needs-link ung t\xC3\xA4t\ncompound-noun-case\ncompound-start-uses 2\n"
        "compound-end-uses 5\ncompounds on\n");
    // The literal is split because 'e' is a hex digit and would otherwise be taken into the \x9F
    // escape. A trailing hyphen marks a part that starts a compound, a leading one a part that
    // ends it.
    std::ofstream((folder_.path() / "xx_XX.parts").string(), std::ios::binary) << "Stra\xC3\x9F"
                                                                                  "en-\r\n-bahn\n";
    LanguageDefaults read = DefaultsOf(lexicon);
    EXPECT_FALSE(read.compounds.parts) << "read only when compounds are checked";
    std::string error;
    ASSERT_TRUE(orthtool::ReadCompoundPartsOf(lexicon, &read, &error)) << error;
    const orthtool::CompoundRules& rules = read.compounds;
    EXPECT_EQ(rules.minPart, 3);
    EXPECT_EQ(rules.minLast, 4);
    EXPECT_EQ(rules.mostParts, 3);
    ASSERT_EQ(rules.links.size(), 3u);
    // "e+n" is the link "n" allowed after "e"; "en", without a plus, has no such condition.
    EXPECT_EQ(rules.links[1].letters, "n");
    EXPECT_EQ(rules.links[1].after, "e");
    EXPECT_EQ(rules.links[2].letters, "en");
    EXPECT_EQ(rules.links[2].after, "");
    EXPECT_EQ(rules.linkedEndings, (std::vector<std::string>{"ung", "t\xE4t"}));
    EXPECT_TRUE(rules.nounCase);
    EXPECT_EQ(rules.startUses, 2);
    EXPECT_EQ(rules.endUses, 5);
    EXPECT_TRUE(read.compoundsOn);
    ASSERT_TRUE(rules.parts);
    // Parts are held in the single-byte encoding: C3 9F in the file becomes DF here, and the
    // hyphen and CR are gone.
    EXPECT_EQ(rules.parts->starts, (std::unordered_set<std::string>{"Stra\xDF"
                                                                    "en"}));
    EXPECT_EQ(rules.parts->ends, (std::unordered_set<std::string>{"bahn"}));

    // The last part is at least as long as any; no parts file, no bound.
    std::filesystem::remove(folder_.path() / "xx_XX.parts");
    // This rewrites the defaults at the path that lexicon already holds, so the next call can go
    // on using it.
    LanguageDefaults plain = DefaultsOf(Lexicon("compound-min 4\n"));
    EXPECT_TRUE(orthtool::ReadCompoundPartsOf(lexicon, &plain, &error)) << error;
    EXPECT_EQ(plain.compounds.minLast, 4);
    EXPECT_FALSE(plain.compounds.parts);
    EXPECT_FALSE(plain.compoundsOn);
    EXPECT_FALSE(DefaultsOf(Lexicon("language X\n")).compounds.Forms());
}

// Covers faults from both readers. A link without 'compound-min' is a fault of the file as a
// whole, so its message has no line number.
TEST_F(LanguageDefaultsTest, AFaultyCompoundLineOrPartIsNamed) {
    const struct {
        const char* defaults;
        const char* parts;
        const char* message;
    } cases[] = {
        {"compound-min 0\n", "", "xx_XX.defaults:1: 'compound-min' takes a number"},
        {"compound-min 3\ncompound-parts 9\n", "", "xx_XX.defaults:2: 'compound-parts' takes"},
        {"compound-link s n+\n", "", "xx_XX.defaults:1: a linking element 'n+'"},
        {"compound-noun-case yes\n", "", "xx_XX.defaults:1: 'compound-noun-case' takes no value"},
        {"compounds yes\n", "", "xx_XX.defaults:1: 'compounds' takes on or off"},
        {"compound-link s\n", "", "xx_XX.defaults: compound rules without 'compound-min'"},
        {"compound-min 3\n", "Haus-\nHaus\n", "xx_XX.parts:2: not a part of a compound"},
        {"compound-min 3\n", "-\n", "xx_XX.parts:1: not a part of a compound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaults);
        std::string lexicon = Lexicon(c.defaults);
        // Written for every case, even when empty, so that no parts are left over from the case
        // before.
        std::ofstream((folder_.path() / "xx_XX.parts").string(), std::ios::binary) << c.parts;
        std::string error;
        std::optional<LanguageDefaults> read = orthtool::ReadLanguageDefaults(lexicon, &error);
        // The parts are read only if the defaults were. Either step may fail, and both report
        // through the same string, so the message shows which one did.
        EXPECT_FALSE(read && orthtool::ReadCompoundPartsOf(lexicon, &*read, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LanguageDefaults, EveryOpenLanguageBringsItsCompoundRules) {
    LanguageDefaults german;
    german.compounds.minPart = 3;
    LanguageDefaults dutch;
    dutch.compounds.minPart = 4;
    dutch.compoundsOn = true;
    LanguageDefaults french;
    // French has no minimum part length and so adds no rules: three languages give two sets, in
    // the order passed. One language with compounds on is enough to turn them on; having rules
    // alone is not.
    orthtool::OptionChanges changes = orthtool::CombineLanguageDefaults({german, french, dutch});
    ASSERT_EQ(changes.compounds.size(), 2u);
    EXPECT_EQ(changes.compounds[0].minPart, 3);
    EXPECT_EQ(changes.compounds[1].minPart, 4);
    EXPECT_TRUE(changes.compoundsOn);
    EXPECT_FALSE(orthtool::CombineLanguageDefaults({german}).compoundsOn);
}

TEST(LanguageDefaults, AnOptionThatOneOpenLanguageSetsStaysSet) {
    LanguageDefaults english;
    english.set = KODA_OPT_STRIP_POSSESSIVES;
    LanguageDefaults french;
    french.set = KODA_OPT_SPLIT_CONTRACTIONS;
    french.unset = KODA_OPT_STRIP_POSSESSIVES;
    orthtool::OptionChanges alone = orthtool::CombineLanguageDefaults({french});
    EXPECT_EQ(alone.set, KODA_OPT_SPLIT_CONTRACTIONS);
    EXPECT_EQ(alone.unset, KODA_OPT_STRIP_POSSESSIVES);
    // Both unset and set are gathered, then set wins: French unsets the possessives option,
    // English sets it, and nothing is left to unset.
    orthtool::OptionChanges both = orthtool::CombineLanguageDefaults({french, english});
    EXPECT_EQ(both.set, KODA_OPT_SPLIT_CONTRACTIONS | KODA_OPT_STRIP_POSSESSIVES);
    EXPECT_EQ(both.unset, 0u);
}

// Every language the build can bundle has a defaults file, and each reads;
// the words each adds to its list are there, in ASCII where the list is not
// UTF-8 (the compressor reads both in the list's encoding).
TEST(LanguageDefaults, EveryBundledLanguageHasDefaultsThatRead) {
    const std::filesystem::path source = ORTH_SOURCE_DIR;
    std::ifstream table(source / "data" / "languages.cmake");
    std::string line;
    std::vector<std::string> names{"en_US"};
    // Captures four of the seven fields: the name, the list's encoding, the stem of the .words
    // file and the derived lists, separated by spaces. A row "xx_XX|a|b|utf-8|c|xx|one two" gives
    // xx_XX, utf-8, xx and "one two".
    const std::regex row(
        "^\\s*\"([A-Za-z_0-9-]+)\\|[^|]*\\|[^|]*\\|([^|]*)\\|[^|]*\\|([a-z]+)\\|([^\"]*)\"");
    for (std::smatch match; std::getline(table, line);) {
        if (!std::regex_search(line, match, row)) continue;
        names.push_back(match[1]);
        SCOPED_TRACE(line);
        std::string words =
            Read((source / "data" / "languages" / (match[3].str() + ".words")).string());
        EXPECT_FALSE(words.empty());
        if (match[2] != "utf-8") {
            // The cast matters where char is signed: bytes from 0x80 up would be negative there
            // and pass the comparison.
            EXPECT_TRUE(std::all_of(words.begin(), words.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        }
        // The derived lists it names are there, each with its source named.
        std::istringstream derived(match[4].str());
        for (std::string file; derived >> file;) {
            std::string text = Read((source / "data" / "languages" / "derived" / file).string());
            // True only if the text begins with "# "; a missing file reads as empty and fails
            // here.
            EXPECT_EQ(text.rfind("# ", 0), 0u) << file;
            EXPECT_NE(text.find("Debian"), std::string::npos) << file;
        }
    }
    // Without this floor, a table that could not be opened or rows that no longer match the
    // pattern would leave en_US alone to be checked, and the test would pass.
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string lexicon = (source / "data" / "languages" / (name + ".clx")).string();
        // Checked apart from the read, because a missing defaults file reads without an error.
        ASSERT_TRUE(std::filesystem::exists(orthtool::DefaultsFileOf(lexicon)));
        LanguageDefaults read = DefaultsOf(lexicon);
        EXPECT_FALSE(read.language.empty());
        EXPECT_FALSE(read.source.empty());
        EXPECT_FALSE(read.licence.empty());
    }
}

}  // namespace
