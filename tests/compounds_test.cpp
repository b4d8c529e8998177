// The compound rule: which words split into accepted parts under a
// language's rules, over a small word set standing for a session's check
// (a listed word is accepted as written, or capitalised).
#include "compounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using orthtool::CompoundParts;
using orthtool::CompoundRules;
using orthtool::CompoundSplit;
using orthtool::WordAccepted;

// Accepts the words as listed, and a small word capitalised.
WordAccepted Listing(std::set<std::string> words) {
    return [words = std::move(words)](const std::string& part) {
        if (words.count(part) > 0) return true;
        std::string small = part;
        small[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(small[0])));
        return small != part && words.count(small) > 0;
    };
}

// German, in Windows-1252 (\337 is the sharp s): nouns capitalised.
const WordAccepted kGerman =
    Listing({"Haus", "T\xFCr",     "Arbeit", "Zimmer",  "Stra\337e", "Bahn", "Zeitung", "Artikel",
             "Hund", "Fu\337ball", "Spiel",  "spielen", "dunkel",    "blau", "Wasser",  "dicht",
             "Ei",   "Kind",       "Kinder", "Buch",    "Tag",       "Zeit", "Tages"});

CompoundRules GermanRules() {
    CompoundRules rules;
    rules.minPart = 3;
    rules.minLast = 3;
    rules.mostParts = 2;
    rules.links = {{"s", ""}, {"es", ""}, {"n", "e"}, {"en", ""}, {"er", ""}, {"e", ""}};
    rules.linkedEndings = {"ung"};
    rules.nounCase = true;
    return rules;
}

TEST(Compounds, GermanWordsSplitIntoNounsWithTheirLinks) {
    const struct {
        const char* word;
        bool compound;
    } cases[] = {
        {"Haust\xFCr", true},       // Haus + Tür: a noun inside takes lower case
        {"HAUST\xDCR", true},       // capitals hide the case
        {"Arbeitszimmer", true},    // the s link
        {"Stra\337enbahn", true},   // the n after an e
        {"Zeitungsartikel", true},  // ung always takes a link
        {"Fu\337ballspiel", true},  // a capitalised first part
        {"dunkelblau", true},       // a small compound ends in a small word
        {"Dunkelblau", false},      // a capital makes a noun
        {"wasserdicht", true},      // a noun written small at its start
        {"Hundeh\xFCtte", false},   // Hütte is not listed
        {"Hundet\xFCr", true},      // the e link
        {"Kindertag", true},        // a listed plural as the first part
        {"Zeitungartikel", false},  // ung without its link
        {"Hausst\xFCr", false},     // a link never doubles the last letter
        {"Hundnt\xFCr", false},     // n only after an e
        {"haust\xFCr", false},      // a small compound ends in no noun
        {"HausT\xFCr", false},      // a capital inside
        {"Hausspielen", false},     // a capitalised compound ends in a noun
        {"Eit\xFCr", false},        // Ei is shorter than a part
        {"Haust\xFCt", false},      // a typing error in the last part
        {"Haus-T\xFCr", false},     // anything but letters
        {"Haus", false},            // too short for two parts
    };
    CompoundRules rules = GermanRules();
    for (const auto& c : cases) {
        EXPECT_EQ(orthtool::IsCompound(c.word, rules, kGerman), c.compound) << c.word;
    }
}

TEST(Compounds, MorePartsOnlyWhereTheRulesAllowThem) {
    CompoundRules rules = GermanRules();
    EXPECT_FALSE(orthtool::IsCompound("Haust\xFCrzimmer", rules, kGerman));
    rules.mostParts = 3;
    EXPECT_TRUE(orthtool::IsCompound("Haust\xFCrzimmer", rules, kGerman));
    EXPECT_TRUE(orthtool::IsCompound("Arbeitszimmert\xFCr", rules, kGerman));
    EXPECT_FALSE(orthtool::IsCompound("Haust\xFCrzimmert\xFCr", rules, kGerman));
}

TEST(Compounds, TheLastPartHasItsOwnLeastLength) {
    CompoundRules rules = GermanRules();
    rules.minLast = 4;
    EXPECT_FALSE(orthtool::IsCompound("Haust\xFCr", rules, kGerman));
    EXPECT_TRUE(orthtool::IsCompound("Arbeitszimmer", rules, kGerman));
}

// Dutch: every word small, no noun case.
TEST(Compounds, DutchPartsAreTakenAsWritten) {
    const WordAccepted dutch = Listing({"fiets", "fietsen", "maker", "stad", "plan", "heer",
                                        "heren", "huis", "overheid", "beleid", "kat", "pak"});
    CompoundRules rules;
    rules.minPart = 3;
    rules.minLast = 4;
    rules.links = {{"s", ""}, {"e", ""}, {"en", ""}};
    rules.linkedEndings = {"heid"};
    const struct {
        const char* word;
        bool compound;
    } cases[] = {
        {"fietsenmaker", true}, {"stadsplan", true},       {"herenhuis", true},
        {"Stadsplan", true},    {"overheidsbeleid", true}, {"overheidbeleid", false},
        {"katpak", false},      {"fietsmakr", false},      {"stadplan", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orthtool::IsCompound(c.word, rules, dutch), c.compound) << c.word;
    }
    // At the start of a sentence, the start of a small compound is small.
    auto parts = std::make_shared<CompoundParts>();
    parts->starts = {"stads"};
    rules.parts = parts;
    EXPECT_TRUE(orthtool::IsCompound("Stadsplan", rules, dutch));
    EXPECT_FALSE(orthtool::IsCompound("Fietsenmaker", rules, dutch));
}

TEST(Compounds, TheListedPartsOfCompoundsBoundTheStartsAndEnds) {
    CompoundRules rules = GermanRules();
    auto parts = std::make_shared<CompoundParts>();
    parts->starts = {"Haus", "Arbeits"};
    parts->ends = {"zimmer"};
    rules.parts = parts;
    EXPECT_TRUE(orthtool::IsCompound("Haust\xFCr", rules, kGerman));
    EXPECT_TRUE(orthtool::IsCompound("Arbeitszimmer", rules, kGerman));
    EXPECT_FALSE(orthtool::IsCompound("Hundet\xFCr", rules, kGerman)) << "Hunde begins none";
    rules.endUses = 1;
    EXPECT_FALSE(orthtool::IsCompound("Haust\xFCr", rules, kGerman)) << "t\xFCr ends none";
    EXPECT_TRUE(orthtool::IsCompound("Hauszimmer", rules, kGerman));
}

TEST(Compounds, EverySplitInTwoOfAListedWordGivesItsParts) {
    std::vector<CompoundSplit> splits =
        orthtool::CompoundSplitsOf("Tageszeit", GermanRules(), kGerman);
    std::set<std::pair<std::string, std::string>> found;
    for (const CompoundSplit& s : splits) found.insert({s.start, s.end});
    // Tag + es + zeit, and Tages (listed) + zeit.
    EXPECT_EQ(found, (std::set<std::pair<std::string, std::string>>{{"Tages", "zeit"}}));
    EXPECT_TRUE(orthtool::CompoundSplitsOf("HAUST\xDCR", GermanRules(), kGerman).empty());
    EXPECT_TRUE(orthtool::CompoundSplitsOf("Hausst\xFCr", GermanRules(), kGerman).empty());
}

TEST(Compounds, ALanguageWithoutRulesFormsNone) {
    EXPECT_FALSE(orthtool::IsCompound("Haust\xFCr", CompoundRules{}, kGerman));
}

}  // namespace
