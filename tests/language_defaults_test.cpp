// The language defaults beside each bundled lexicon: the form of the file,
// its faults named by line, and how the defaults of several open languages
// combine.
#include "language_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "orth.h"
#include "testutil.h"
#include "tool_error.h"

namespace {

using orthtool::LanguageDefaults;
using orthtool::ReadLanguageDefaults;

class LanguageDefaultsTest : public ::testing::Test {
  protected:
    std::string Lexicon(const std::string& defaults) {
        std::string lexicon = (folder_.path() / "xx_XX.clx").string();
        std::ofstream(orthtool::DefaultsFileOf(lexicon), std::ios::binary) << defaults;
        return lexicon;
    }
    orthtest::TempDir folder_;
};

TEST_F(LanguageDefaultsTest, ReadsTheLanguageItsSourceAndItsOptions) {
    LanguageDefaults read = ReadLanguageDefaults(
        Lexicon("# comment\r\nlanguage Norwegian Bokm\xC3\xA5l \r\n\nsource  Debian wnorwegian\n"
                "licence GPL-2+\nset split-contractions # elisions\nunset strip-possessives\n"));
    EXPECT_EQ(read.language, "Norwegian Bokm\xC3\xA5l");
    EXPECT_EQ(read.source, "Debian wnorwegian");
    EXPECT_EQ(read.licence, "GPL-2+");
    EXPECT_EQ(read.set, KODA_OPT_SPLIT_CONTRACTIONS);
    EXPECT_EQ(read.unset, KODA_OPT_STRIP_POSSESSIVES);

    LanguageDefaults none = ReadLanguageDefaults((folder_.path() / "none.clx").string());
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
        try {
            ReadLanguageDefaults(Lexicon(c.text));
            ADD_FAILURE() << "no error";
        } catch (const orthtool::ToolError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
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
    orthtool::OptionChanges both = orthtool::CombineLanguageDefaults({french, english});
    EXPECT_EQ(both.set, KODA_OPT_SPLIT_CONTRACTIONS | KODA_OPT_STRIP_POSSESSIVES);
    EXPECT_EQ(both.unset, 0u);
}

// Every language the build can bundle has a defaults file, and each reads.
TEST(LanguageDefaults, EveryBundledLanguageHasDefaultsThatRead) {
    const std::filesystem::path source = ORTH_SOURCE_DIR;
    std::ifstream table(source / "data" / "languages.cmake");
    std::string line;
    std::vector<std::string> names{"en_US"};
    const std::regex row("^\\s*\"([A-Za-z_0-9-]+)\\|");
    for (std::smatch match; std::getline(table, line);) {
        if (std::regex_search(line, match, row)) names.push_back(match[1]);
    }
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string lexicon = (source / "data" / "languages" / (name + ".clx")).string();
        ASSERT_TRUE(std::filesystem::exists(orthtool::DefaultsFileOf(lexicon)));
        LanguageDefaults read = ReadLanguageDefaults(lexicon);
        EXPECT_FALSE(read.language.empty());
        EXPECT_FALSE(read.source.empty());
        EXPECT_FALSE(read.licence.empty());
    }
}

}  // namespace
