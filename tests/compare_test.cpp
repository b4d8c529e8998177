#include "engine/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ScoreCase {
    const char* word;
    const char* candidate;
    int expected;
};

TEST(TypographicComparator, ScoresPositionByPosition) {
    const ScoreCase kCases[] = {
        {"teh", "the", 73},                 // t, then a vowel/consonant transposition
        {"recieve", "receive", 94},         // transposed vowels 160
        {"accommodate", "acommodate", 98},  // doubled consonant the candidate has single
        {"acommodate", "accommodate", 98},  // and the other way round
        {"word", "words", 90},              // 50 for what is left over
        {"words", "word", 90},
        {"abc", "xyz", 6},           // table entries 0, 0 and 20
        {"e", "E", 95},              // case only
        {"cafe", "caf\xE9", 98},     // accent only
        {"caf\xE9", "caf\xC9", 98},  // case only, on an accented letter
        {"cafe", "caf\xC9", 97},     // case and accent
        {"word", "word", 100},
        {"ab", "ba", 60},           // a vowel and a consonant transposed: 120 / 2
        {"ea", "ae", 80},           // two vowels transposed: 160 / 2
        {"booking", "boking", 96},  // doubled vowel the candidate has single: 75
        {"boking", "booking", 96},
        {"ct", "tc", 75},  // two consonants transposed: 150 / 2
        {"c", "t", 0},     // C->T is 0 ...
        {"t", "c", 20},    // ... but T->C is 20
        {"d", "t", 20},
        {"t", "d", 5},
        {"l", "o", 5},
        {"o", "l", 0},
        {"1", "2", 95},  // neither has a base letter: the same base, 0
        {"a1", "a2", 97},
        {"a", "", 0},
        {"", "a", 0},
        {"", "", 0},
        {"x", "qqq", 0},     // nothing scored before the end
        {"ax", "aqqq", 50},  // 100, substitution 0, then 2 x 50: 200 / 4
    };
    for (const ScoreCase& c : kCases) {
        EXPECT_EQ(TypographicComparator(c.word, c.candidate), c.expected)
            << c.word << " / " << c.candidate;
    }
}

TEST(PhoneticCode, CodesEnglishWords) {
    struct Case {
        const char* word;
        const char* code;
    };
    const Case kCases[] = {
        {"knight", "NKHT"},
        {"phone", "FN"},
        {"school", "SKL"},
        {"thumb", "0M"},
        {"xray", "SR"},
        {"accommodate", "AKKMTT"},
        {"aegis", "EJS"},       // ae at the start
        {"gnome", "NM"},        // gn at the start
        {"pneumatic", "NMTK"},  // pn at the start
        {"wrong", "RNK"},       // wr at the start
        {"wroht", "RHT"},       // and an h after the letter that follows it
        {"whale", "HL"},        // wh at the start
        {"xenon", "SNN"},
        {"ocean", "OSN"},     // c before e
        {"special", "SPXL"},  // c before ia
        {"edge", "EJ"},       // d before ge
        {"ghost", "KST"},     // g before h and a vowel
        {"night", "NKHT"},    // g before h and a consonant, h after a consonant
        {"sign", "SN"},       // g before n
        {"gem", "JM"},
        {"ah", "A"},       // silent h after a vowel
        {"ahead", "AHT"},  // h before a vowel is spoken
        {"lamb", "LM"},    // mb at the end
        {"ship", "XP"},
        {"mission", "MXN"},  // doubled s, then sio
        {"nation", "NXN"},
        {"watch", "WX"},
        {"box", "BKS"},
        {"yes", "YS"},
        {"day", "T"},  // y not before a vowel
        {"zoo", "S"},
        {"quiz", "KS"},
        {"vivid", "FFT"},
        {"egg", "EK"},
        {"b\xE9t", "BT"},  // accented letters give nothing
        {"", ""},
        {"w", ""},
    };
    for (const Case& c : kCases) {
        char code[2 * 81] = {};
        PhoneticCode(c.word, code);
        EXPECT_STREQ(code, c.code) << c.word;
    }
}

TEST(PhoneticComparator, RejectsCandidatesWhoseCodesDisagree) {
    const ScoreCase kCases[] = {
        {"fone", "phone", 71},             // FN against FN
        {"word", "words", 90},             // WRT is a prefix of WRTS
        {"teh", "the", 0},                 // T against 0
        {"accommodate", "acommodate", 0},  // AKKMTT against AKMTT
        {"Fone", "PHONE", 68},             // codes of the lower-cased words
        {"nite", "night", 0},              // NT against NKHT
        {"THE", "teh", 0},                 // 0 against T once lower-cased
    };
    for (const ScoreCase& c : kCases) {
        EXPECT_EQ(PhoneticComparator(c.word, c.candidate), c.expected)
            << c.word << " / " << c.candidate;
    }
}

TEST(WildcardComparator, MatchesOneCharacterPerQuestionMark) {
    struct Case {
        const char* pattern;
        const char* candidate;
        int withCase;
        int withoutCase;
    };
    const Case kCases[] = {
        {"c?t", "cat", 100, 100},
        {"c?t", "ct", 0, 0},
        {"c?t", "cats", 0, 0},
        {"C?t", "cat", 0, 100},
        {"c?t", "C?T", 0, 100},
        {"???", "abc", 100, 100},
        {"abc", "a?c", 0, 0},  // only the pattern has wild cards
        {"\xC9t\xE9", "\xE9t\xE9", 0, 100},
        {"", "", 100, 100},
        {"?", "", 0, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(WildcardComparator(c.pattern, c.candidate), c.withCase) << c.pattern;
        EXPECT_EQ(WildcardComparatorNoCase(c.pattern, c.candidate), c.withoutCase) << c.pattern;
    }
}

// Careless callers may pass words longer than a word buffer holds: every
// comparator looks at their first 80 characters only.
TEST(Comparators, LookAtNoMoreThan80Characters) {
    // Exactly 80 characters and no NUL: a read past them leaves the block,
    // which the address sanitizer reports.
    std::vector<char> a(80, 'a');
    std::vector<char> b(80, 'a');
    b[40] = 'e';
    EXPECT_EQ(TypographicComparator(a.data(), a.data()), 100);
    EXPECT_EQ(TypographicComparator(a.data(), b.data()), 98);  // e taken as extra: 8000 / 81
    EXPECT_EQ(PhoneticComparator(a.data(), b.data()), 98);
    EXPECT_EQ(WildcardComparator(a.data(), a.data()), 100);
    EXPECT_EQ(WildcardComparatorNoCase(a.data(), b.data()), 0);

    // Words that differ only past the 80th character compare as equal.
    std::string longWord(100, 'm');
    std::string longOther = longWord;
    longOther[90] = 'x';
    EXPECT_EQ(TypographicComparator(longWord.c_str(), longOther.c_str()), 100);
    EXPECT_EQ(PhoneticComparator(longWord.c_str(), longOther.c_str()), 100);
    EXPECT_EQ(WildcardComparator(longWord.c_str(), longOther.c_str()), 100);
    EXPECT_EQ(WildcardComparatorNoCase(longWord.c_str(), longOther.c_str()), 100);

    // The code of a long word is that of its first 80 characters, and stays
    // within twice that length plus the NUL.
    std::string mixed;
    while (mixed.size() < 200) mixed += "xbt";
    char expected[2 * 81];
    PhoneticCode(mixed.substr(0, 80).c_str(), expected);
    char code[400];
    std::memset(code, '#', sizeof code);
    PhoneticCode(mixed.c_str(), code);
    EXPECT_STREQ(code, expected);
    for (size_t i = 2 * 80 + 1; i < sizeof code; ++i) ASSERT_EQ(code[i], '#') << i;
    std::vector<char> unterminated(mixed.begin(), mixed.begin() + 80);
    std::memset(code, '#', sizeof code);
    PhoneticCode(unterminated.data(), code);
    EXPECT_STREQ(code, expected);
}

// The prepared forms give every score the two-argument comparators give,
// whatever the candidates before: a run of candidates that share their
// first characters in many ways (as a segment's words do), then back. The
// bounded walk gives the score whenever it is above the floor.
TEST(PreparedComparators, ScoreAsTheComparatorsDo) {
    const std::vector<std::string> words = {"teh", "recieve",           "accommodate", "word",
                                            "E",   "caf\xe9",           "abcdefgh",    "aab",
                                            "ba",  std::string(85, 'a')};
    std::vector<std::string> candidates = {"",
                                           "a",
                                           "aa",
                                           "aab",
                                           "aabb",
                                           "ab",
                                           "abc",
                                           "abcdefgh",
                                           "abcdefgj",
                                           "abcdegfh",
                                           "abdcefgh",
                                           "accomodate",
                                           "accommodate",
                                           "acommodate",
                                           "accommodated",
                                           "b",
                                           "ba",
                                           "bab",
                                           "recceive",
                                           "receive",
                                           "recieve",
                                           "receiver",
                                           "rec",
                                           "the",
                                           "tea",
                                           "teh",
                                           "tehe",
                                           "word",
                                           "words",
                                           "wordy",
                                           "e",
                                           "\xe9",
                                           "E",
                                           "caf",
                                           "cafe",
                                           "caf\xe9",
                                           std::string(80, 'a'),
                                           std::string(81, 'a'),
                                           "a",
                                           "aab"};
    for (const std::string& text : words) {
        const char* word = text.c_str();
        TypographicWord typographic;
        TypographicPrepare(word, &typographic);
        TypographicRun run;
        TypographicRunStart(&run, &typographic);
        // Walks given up below a floor leave the run in order for the next.
        TypographicRun bounded;
        TypographicRunStart(&bounded, &typographic);
        PhoneticWord phonetic;
        PhoneticPrepare(word, &phonetic);
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& candidate : candidates) {
                const char* c = candidate.c_str();
                int16_t typographicScore = TypographicComparator(word, c);
                EXPECT_EQ(TypographicCompare(typographic, c), typographicScore) << word << " " << c;
                EXPECT_EQ(TypographicRunCompare(&run, c), typographicScore) << word << " " << c;
                const int16_t floors[] = {0,
                                          50,
                                          80,
                                          90,
                                          99,
                                          static_cast<int16_t>(typographicScore - 1),
                                          typographicScore};
                for (int16_t floor : floors) {
                    int16_t above = TypographicRunCompareAbove(&bounded, c, floor);
                    if (typographicScore > floor) {
                        EXPECT_EQ(above, typographicScore) << word << " " << c << " " << floor;
                    } else {
                        EXPECT_LE(above, floor) << word << " " << c << " " << floor;
                    }
                }
                EXPECT_EQ(PhoneticCompare(phonetic, c), PhoneticComparator(word, c))
                    << word << " " << c;
            }
            std::reverse(candidates.begin(), candidates.end());
        }
    }
}

}  // namespace
