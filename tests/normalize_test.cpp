// Word normalisation (entity decoding, possessive endings) and case matching.
#include "engine/normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/koda.h"

namespace {

constexpr uint32_t kHtml = KODA_OPT_HTML;
constexpr uint32_t kStrip = KODA_OPT_STRIP_POSSESSIVES;

std::string Normalized(const std::string& word, uint32_t options, int16_t* length = nullptr) {
    char out[KODA_WORD_BUFFER];
    int16_t n = NormalizeWord(word.c_str(), options, out);
    if (length != nullptr) *length = n;
    return out;
}

TEST(NormalizeWord, DecodesEntitiesAndStripsPossessives) {
    struct Case {
        const char* word;
        uint32_t options;
        const char* expected;
    };
    const Case cases[] = {
        {"caf&eacute;", kHtml, "caf\xE9"},
        {"&a&eacute;", kHtml, "\xE9"},    // an open entity is dropped by the next '&'
        {"AT&amp;T", kHtml, "AT&amp;T"},  // amp is not a letter: copied through
        {"x&#233;y", kHtml, "x\xE9y"},
        {"&#321;", kHtml, "A"},  // 321 modulo 256
        {"&#-1;", kHtml, "\xFF"},
        {"ab&#256;cd", kHtml, "ab"},     // a reference to character 0 ends the word
        {"AT&T", kHtml, "AT"},           // still open at the end: dropped
        {"&eacutexyz;", kHtml, "\xE9"},  // only 6 characters of the name count
        {"&Eacute;t&eacute;", kHtml, "\xC9t\xE9"},
        {"&AElig;&yuml;&szlig;", kHtml, "\xC6\xFF\xDF"},
        {"a;b&;", kHtml, "a;b&;"},
        {"caf&eacute;", 0, "caf&eacute;"},
        {"John's", kStrip, "John"},
        {"JOHN'S", kStrip, "JOHN"},
        {"John\x92s", kStrip, "John"},
        {"dogs'", kStrip, "dogs"},
        {"dogs\x92", kStrip, "dogs"},
        {"'s", kStrip, ""},
        {"s'", kStrip, "s"},
        {"'", kStrip, "'"},
        {"it''", kStrip, "it'"},  // one ending, taken once
        {"John's", 0, "John's"},
        {"dog&#146;s", kHtml | kStrip, "dog"},
    };
    for (const Case& c : cases) {
        int16_t length = -1;
        EXPECT_EQ(Normalized(c.word, c.options, &length), c.expected) << c.word;
        EXPECT_EQ(length, static_cast<int16_t>(std::string(c.expected).size())) << c.word;
    }
}

TEST(NormalizeWord, KeepsAtMostEightyCharacters) {
    const std::string longWord(100, 'a');
    EXPECT_EQ(Normalized(longWord, 0), std::string(80, 'a'));
    // Decoding scans the whole word but outputs at most 80 characters.
    EXPECT_EQ(Normalized(std::string(79, 'b') + "&eacute;&eacute;zz", kHtml),
              std::string(79, 'b') + "\xE9");
    // A long name is gathered and dropped without overrunning anything.
    EXPECT_EQ(Normalized("x&" + std::string(200, 'n') + ";y", kHtml), "x&" + std::string(78, 'n'));
}

TEST(RestorePossessive, PutsTheRawEndingBackWithinTheBuffer) {
    struct Case {
        const char* raw;
        const char* replacement;
        int32_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"Jone's", "Jones", 81, "Jones'"},
        {"Jon's", "Jon", 81, "Jon's"},
        {"dog's", "dog's", 81, "dog's'"},  // the buffer still held the raw word
        {"dogs'", "dogs", 81, "dogs'"},
        {"JOHN'S", "JON", 81, "JON'S"},  // the raw word's own characters
        {"John\x92s", "Jon", 81, "Jon\x92s"},
        {"Jon's", "", 81, "'s"},
        {"John", "Jon", 81, "Jon"},  // no possessive ending
        {"s", "x", 81, "x"},
        {"Jon's", "Jon", 5, "Jon'"},  // no room for the s
        {"Jon's", "Jon", 4, "Jon"},
    };
    for (const Case& c : cases) {
        char buffer[KODA_WORD_BUFFER];
        std::string(c.replacement).copy(buffer, sizeof buffer);
        buffer[std::string(c.replacement).size()] = '\0';
        RestorePossessive(c.raw, kStrip, buffer, c.size);
        EXPECT_EQ(std::string(buffer), c.expected) << c.raw << " / " << c.replacement;
    }

    char untouched[KODA_WORD_BUFFER] = "Jon";
    RestorePossessive("Jon's", 0, untouched, sizeof untouched);
    EXPECT_STREQ(untouched, "Jon");
}

TEST(EntityNames, LookupComparesSixCharactersNamesCompareInFull) {
    struct Case {
        const char* name;
        int16_t code;    // EntityLookup
        bool knownName;  // IsEntityName
    };
    const Case cases[] = {
        {"AElig", 0xC6, true},  // first row
        {"yuml", 0xFF, true},   // last row
        {"eacute", 0xE9, true}, {"Eacute", 0xC9, true},
        {"eth", 0xF0, true},    {"ETH", 0xD0, true},
        {"szlig", 0xDF, true},  {"Yacute", 0xDD, true},
        {"aacute", 0xE1, true}, {"eacutexyz", 0xE9, false},
        {"EACUTE", -1, false},  {"amp", -1, false},
        {"", -1, false},        {"#146", -1, true},
        {"#233", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntityLookup(c.name), c.code) << c.name;
        EXPECT_EQ(IsEntityName(c.name), c.knownName) << c.name;
    }
}

TEST(MatchCase, FollowsThePatternAndUnaccentsCapitals) {
    struct Case {
        const char* pattern;
        int16_t perCharacter;
        int16_t keepAccents;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {"Teh", 0, 1, "the", "The"},
        {"TEH", 0, 1, "the", "THE"},
        {"teh", 0, 1, "the", "the"},
        {"I", 0, 1, "a", "a"},        // one capital imposes nothing
        {"Teh", 0, 1, "tHE", "THE"},  // whole-word mode never lowers
        {"T-1", 0, 1, "ab", "AB"},    // only letters decide capitals
        {"ColoR", 1, 1, "colour", "ColoUR"},
        {"cOLOR", 1, 1, "COLOUR", "cOLOUR"},
        {"", 1, 1, "ABC", "abc"},
        {"\xC9"
         "COLE",
         0, 0,
         "\xE9"
         "cole",
         "ECOLE"},
        {"\xC9t\xE9", 0, 0, "\xE9t\xE9", "Et\xE9"},
        {"\xC9t\xE9", 0, 1, "\xE9t\xE9", "\xC9t\xE9"},
        {"AB", 0, 0, "\xF0-'9", "\xD0-'9"},  // Ð has no base letter
        {"Ab", 1, 0, "\xE9\xE9x", "E\xE9x"},
        {"abc", 0, 0, "\xC9t\xC9", "EtE"},  // the final pass unaccents every capital
    };
    for (const Case& c : cases) {
        char target[KODA_WORD_BUFFER];
        std::string(c.target).copy(target, sizeof target);
        target[std::string(c.target).size()] = '\0';
        MatchCase(c.pattern, c.perCharacter, c.keepAccents, target);
        EXPECT_EQ(std::string(target), c.expected) << c.pattern << " / " << c.target;
    }
}

TEST(MatchCase, PatternMayBeTheTargetItself) {
    char word[KODA_WORD_BUFFER] =
        "\xC9"
        "COLE";
    MatchCase(word, 0, 0, word);
    EXPECT_STREQ(word, "ECOLE");

    char mixed[KODA_WORD_BUFFER] = "\xC9t\xE9";
    MatchCase(mixed, 1, 0, mixed);
    EXPECT_STREQ(mixed, "Et\xE9");
}

}  // namespace
