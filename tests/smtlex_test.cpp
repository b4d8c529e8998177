#include "engine/smtlex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/koda.h"
#include "lexicon_fixture.h"
#include "testutil.h"

namespace {

using lextest::Scored;
using lextest::TestSet;

// Clearing the entry first and copying one character less than each field holds keeps both strings
// terminated, even when a word is too long.
SmtlexEntry MakeEntry(const char* word, char action, const char* otherWord) {
    SmtlexEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::strncpy(entry.word, word, sizeof entry.word - 1);
    entry.action = static_cast<uint16_t>(action);
    std::strncpy(entry.otherWord, otherWord, sizeof entry.otherWord - 1);
    return entry;
}

std::vector<std::string> Listing(SmtlexRecord* lex) {
    return lextest::ListEntries(lex, kSmtlexMethods.getWordsSize, kSmtlexMethods.getWords);
}

TEST(Smtlex, FullArrayRefusesNewWordsButOverwritesPresentOnes) {
    SmtlexEntry words[2] = {MakeEntry("bee", 'i', ""), MakeEntry("dog", 'a', "cat")};
    SmtlexRecord lex;
    ASSERT_EQ(SmtlexInit(&lex, words, 2, 2, KODA_NO_LANGUAGE), KODA_OK);
    for (const char* word : {"ant", "cow", "eel"}) {
        EXPECT_EQ(kSmtlexMethods.addWord(&lex, word, 'i', nullptr), KODA_ERR_NO_MEMORY) << word;
    }
    EXPECT_EQ(lex.numWords, 2);
    EXPECT_EQ(Listing(&lex), (std::vector<std::string>{"bee\ti", "dog\tacat"}));

    EXPECT_EQ(kSmtlexMethods.addWord(&lex, "dog", 'C', "wolf"), KODA_OK);
    EXPECT_EQ(kSmtlexMethods.addWord(&lex, "bee", 'e', nullptr), KODA_OK);
    EXPECT_EQ(Listing(&lex), (std::vector<std::string>{"bee\te", "dog\tCwolf"}));

    // Room made by a delete is taken again.
    EXPECT_EQ(kSmtlexMethods.deleteWord(&lex, "bee"), KODA_OK);
    EXPECT_EQ(kSmtlexMethods.addWord(&lex, "eel", 'i', nullptr), KODA_OK);
    EXPECT_EQ(Listing(&lex), (std::vector<std::string>{"dog\tCwolf", "eel\ti"}));
}

TEST(Smtlex, WordsAreCutToEightyCharacters) {
    const std::string cut(80, 'w');
    const std::string longWord = cut + "xyz";
    const std::string longOther = std::string(80, 'o') + "ther";
    SmtlexEntry words[4];
    SmtlexRecord lex;
    ASSERT_EQ(SmtlexInit(&lex, words, 0, 4, KODA_NO_LANGUAGE), KODA_OK);
    ASSERT_EQ(kSmtlexMethods.addWord(&lex, longWord.c_str(), 'a', longOther.c_str()), KODA_OK);
    EXPECT_EQ(Listing(&lex), std::vector<std::string>{cut + "\ta" + std::string(80, 'o')});

    char other[100];
    EXPECT_EQ(kSmtlexMethods.lookupWord(&lex, longWord.c_str(), 1, other, sizeof other), 'a');
    EXPECT_EQ(std::string(other), std::string(80, 'o'));
    EXPECT_EQ(kSmtlexMethods.lookupWord(&lex, cut.c_str(), 1, nullptr, 0), 'a');
    EXPECT_EQ(kSmtlexMethods.lookupWord(&lex, (cut + "a").c_str(), 1, nullptr, 0), 'a');

    // Adding the long word again finds the entry it made.
    ASSERT_EQ(kSmtlexMethods.addWord(&lex, longWord.c_str(), 'i', nullptr), KODA_OK);
    EXPECT_EQ(lex.numWords, 1);
    EXPECT_EQ(kSmtlexMethods.deleteWord(&lex, (cut + "!").c_str()), KODA_OK);
    EXPECT_EQ(lex.numWords, 0);
}

TEST(Smtlex, ServesAPreparedArrayAndLeavesItOnClose) {
    SmtlexEntry words[4] = {MakeEntry("alpha", 'i', ""), MakeEntry("delta", 'e', ""),
                            MakeEntry("gamma", 'c', "game")};
    SmtlexRecord lex;
    ASSERT_EQ(SmtlexInit(&lex, words, 3, 4, 0x656E), KODA_OK);
    EXPECT_EQ(lex.magic, SMTLEX_MAGIC);
    EXPECT_EQ(kSmtlexMethods.getLanguage(&lex), 0x656E);
    char other[81];
    EXPECT_EQ(kSmtlexMethods.lookupWord(&lex, "GAMMA", 0, other, sizeof other), 'c');
    EXPECT_STREQ(other, "game");
    ASSERT_EQ(kSmtlexMethods.addWord(&lex, "beta", 'i', nullptr), KODA_OK);
    EXPECT_EQ(Listing(&lex),
              (std::vector<std::string>{"alpha\ti", "beta\ti", "delta\te", "gamma\tcgame"}));

    SmtlexEntry snapshot[4];
    std::memcpy(snapshot, words, sizeof words);
    EXPECT_EQ(kSmtlexMethods.close(&lex), KODA_OK);
    EXPECT_EQ(lex.magic, 0u);
    EXPECT_EQ(std::memcmp(snapshot, words, sizeof words), 0);
}

TEST(Smtlex, ChangeEntryAlwaysHasAReplacementEvenAnEmptyOne) {
    SmtlexEntry words[2];
    SmtlexRecord lex;
    ASSERT_EQ(SmtlexInit(&lex, words, 0, 2, KODA_NO_LANGUAGE), KODA_OK);
    ASSERT_EQ(kSmtlexMethods.addWord(&lex, "ten", 'c', nullptr), KODA_OK);
    ASSERT_EQ(kSmtlexMethods.addWord(&lex, "tin", 'a', ""), KODA_OK);
    for (const char* word : {"ten", "tin"}) {
        TestSet suggestions;
        suggestions.Add("", 20);
        suggestions.Add("ton", 60);
        EXPECT_EQ(kSmtlexMethods.suggest(&lex, word, 0, TypographicComparator, suggestions.get()),
                  KODA_OK);
        EXPECT_EQ(suggestions.Entries(), (Scored{{"", 99}, {"ton", 60}})) << word;
    }
}

TEST(Smtlex, NeverAllocates) {
    orthtest::AllocFailureGuard guard;
    SmtlexEntry words[8];
    SmtlexRecord lex;
    KodaAllocResetCount();
    KodaAllocFailAfter(0, 1);
    ASSERT_EQ(SmtlexInit(&lex, words, 0, 8, KODA_NO_LANGUAGE), KODA_OK);
    for (const char* word : {"pear", "apple", "fig", "plum"}) {
        EXPECT_EQ(kSmtlexMethods.addWord(&lex, word, 'i', nullptr), KODA_OK);
    }
    EXPECT_EQ(kSmtlexMethods.lookupWord(&lex, "FIG", 0, nullptr, 0), 'i');
    TestSet matches;
    EXPECT_EQ(kSmtlexMethods.findMatches(&lex, "p??r", 1, matches.get()), KODA_OK);
    EXPECT_EQ(kSmtlexMethods.suggest(&lex, "plun", 3, PhoneticComparator, matches.get()), KODA_OK);
    EXPECT_EQ(kSmtlexMethods.deleteWord(&lex, "fig"), KODA_OK);
    EXPECT_EQ(Listing(&lex), (std::vector<std::string>{"apple\ti", "pear\ti", "plum\ti"}));
    EXPECT_EQ(kSmtlexMethods.clear(&lex), KODA_OK);
    EXPECT_EQ(kSmtlexMethods.close(&lex), KODA_OK);
    KodaAllocFailAfter(-1, 0);
    EXPECT_EQ(KodaAllocCount(), 0);
    EXPECT_EQ(matches.Entries(), (Scored{{"pear", 100}}));
}

}  // namespace
