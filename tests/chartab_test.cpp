/*
 * Compares the class and base-letter tables of the character sets with expectations written out by
 * hand. Set 1, which the global table pointers are expected to select, is matched code by code.
 * The other sets must agree with it below 0x80, and their codes from 0xA0 up are held against
 * short lists of hexadecimal ranges that a small parser expands. Rules that any set must keep are
 * tested separately from those lists. The last tests use the functions built on the tables and
 * rely on set 1 still being selected.
 */
#include "engine/chartab.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// Negative, so it cannot be mistaken for 0, which means no base letter, or for a letter's code.
constexpr int kOwnLetter = -1;  // an ASCII letter stands for its upper-case form

// One run of codes, both ends included, that share a class byte and a base letter. A run of ASCII
// letters can still be one row although each letter has its own base, by using kOwnLetter.
struct RangeCase {
    int first;
    int last;
    int classValue;
    int base;  // 0 = none
};

// Set 1 code by code: one row wherever class or base letter changes.
// clang-format off
constexpr RangeCase kSet1[] = {
    {0x00, 0x08, 0x00, 0},   {0x09, 0x0A, 0x08, 0},   {0x0B, 0x0C, 0x00, 0},
    {0x0D, 0x0D, 0x08, 0},   {0x0E, 0x1F, 0x00, 0},   {0x20, 0x20, 0x08, 0},
    {0x21, 0x2F, 0x04, 0},   {0x30, 0x39, 0x02, 0},   {0x3A, 0x40, 0x04, 0},
    {'A', 'A', 0x61, 'A'},   {'B', 'D', 0x21, kOwnLetter}, {'E', 'E', 0x61, 'E'},
    {'F', 'H', 0x21, kOwnLetter}, {'I', 'I', 0x61, 'I'}, {'J', 'N', 0x21, kOwnLetter},
    {'O', 'O', 0x61, 'O'},   {'P', 'T', 0x21, kOwnLetter}, {'U', 'U', 0x61, 'U'},
    {'V', 'Z', 0x21, kOwnLetter},
    {0x5B, 0x60, 0x04, 0},
    {'a', 'a', 0x51, 'A'},   {'b', 'd', 0x11, kOwnLetter}, {'e', 'e', 0x51, 'E'},
    {'f', 'h', 0x11, kOwnLetter}, {'i', 'i', 0x51, 'I'}, {'j', 'n', 0x11, kOwnLetter},
    {'o', 'o', 0x51, 'O'},   {'p', 't', 0x11, kOwnLetter}, {'u', 'u', 0x51, 'U'},
    {'v', 'z', 0x11, kOwnLetter},
    {0x7B, 0x7F, 0x04, 0},   {0x80, 0x89, 0x00, 0},   {0x8A, 0x8A, 0x21, 0},
    {0x8B, 0x8B, 0x00, 0},   {0x8C, 0x8C, 0x61, 0},   {0x8D, 0x8D, 0x00, 0},
    {0x8E, 0x8E, 0x21, 0},   {0x8F, 0x91, 0x00, 0},   {0x92, 0x99, 0x04, 0},
    {0x9A, 0x9A, 0x11, 0},   {0x9B, 0x9B, 0x04, 0},   {0x9C, 0x9C, 0x51, 0},
    {0x9D, 0x9D, 0x00, 0},   {0x9E, 0x9E, 0x11, 0},   {0x9F, 0x9F, 0x21, 0},
    {0xA0, 0xA0, 0x00, 0},   {0xA1, 0xBF, 0x04, 0},
    {0xC0, 0xC6, 0x61, 'A'}, {0xC7, 0xC7, 0x21, 'C'}, {0xC8, 0xCB, 0x61, 'E'},
    {0xCC, 0xCF, 0x61, 'I'}, {0xD0, 0xD0, 0x21, 0},   {0xD1, 0xD1, 0x21, 'N'},
    {0xD2, 0xD6, 0x61, 'O'}, {0xD7, 0xD7, 0x04, 0},   {0xD8, 0xD8, 0x61, 'O'},
    {0xD9, 0xDC, 0x61, 'U'}, {0xDD, 0xDD, 0x21, 'Y'}, {0xDE, 0xDE, 0x21, 0},
    {0xDF, 0xDF, 0x11, 'S'},
    {0xE0, 0xE6, 0x51, 'A'}, {0xE7, 0xE7, 0x11, 'C'}, {0xE8, 0xEB, 0x51, 'E'},
    {0xEC, 0xEF, 0x51, 'I'}, {0xF0, 0xF0, 0x51, 0},   {0xF1, 0xF1, 0x11, 'N'},
    {0xF2, 0xF6, 0x51, 'O'}, {0xF7, 0xF7, 0x04, 0},   {0xF8, 0xF8, 0x51, 'O'},
    {0xF9, 0xFC, 0x51, 'U'}, {0xFD, 0xFD, 0x11, 'Y'}, {0xFE, 0xFE, 0x11, 0},
    {0xFF, 0xFF, 0x11, 'Y'},
};
// clang-format on

TEST(CharTab, SetOneMatchesItsRangesForEveryCode) {
    // Compares pointers and not contents: the globals must point at the very tables of set 1. The
    // functions tested further down work through the selected set, so this is also what their
    // expected values rest on.
    ASSERT_EQ(g_charClass, CharClassTable(1));
    ASSERT_EQ(g_baseLetter, CharBaseLetterTable(1));
    int next = 0;
    for (const RangeCase& row : kSet1) {
        // Each row has to start where the previous one ended. A gap or an overlap in the
        // hand-written list stops the test here, and the check after the loop makes sure that the
        // last row reaches 0xFF.
        ASSERT_EQ(row.first, next) << "rows must cover every code once";
        for (int c = row.first; c <= row.last; ++c) {
            // Lower-case ASCII letters lie 0x20 above their capitals: for 'b', 0x62 - 0x20 = 0x42,
            // which is 'B'. A capital is its own base.
            int base = row.base == kOwnLetter ? (c >= 'a' ? c - 0x20 : c) : row.base;
            EXPECT_EQ(g_charClass[c], row.classValue) << "code " << c;
            EXPECT_EQ(g_baseLetter[c], base) << "code " << c;
        }
        next = row.last + 1;
    }
    EXPECT_EQ(next, 256);
}

TEST(CharTab, OnlySetsOneToTenExist) {
    for (int n = 1; n <= KODA_CHARSET_COUNT; ++n) {
        EXPECT_NE(CharClassTable(n), nullptr) << n;
        EXPECT_NE(CharBaseLetterTable(n), nullptr) << n;
    }
    // The numbers 0 and 11 lie directly outside the valid range on either side. Callers can tell a
    // wrong set number by the null pointer.
    for (int n : {-1, 0, 11, 256}) {
        EXPECT_EQ(CharClassTable(n), nullptr) << n;
        EXPECT_EQ(CharBaseLetterTable(n), nullptr) << n;
    }
}

TEST(CharTab, EverySetKeepsTheClassInvariants) {
    const uint8_t* set1Classes = CharClassTable(1);
    const uint8_t* set1Bases = CharBaseLetterTable(1);
    for (int n = 1; n <= KODA_CHARSET_COUNT; ++n) {
        const uint8_t* classes = CharClassTable(n);
        const uint8_t* bases = CharBaseLetterTable(n);
        for (int c = 0; c < 256; ++c) {
            SCOPED_TRACE("set " + std::to_string(n) + ", code " + std::to_string(c));
            unsigned value = classes[c];
            bool letter = (value & KODA_CC_LETTER) != 0;
            unsigned caseBits = value & (KODA_CC_LOWER | KODA_CC_UPPER);
            // Gathers the bits that say what kind of character a code is, leaving out case and
            // vowel, which merely refine a letter.
            unsigned kinds =
                value & (KODA_CC_LETTER | KODA_CC_DIGIT | KODA_CC_PUNCT | KODA_CC_SPACE);
            EXPECT_EQ(value & 0x80u, 0u);
            if (letter) {
                // A letter has exactly one case; neither bit or both bits would fail. The other
                // branch makes sure that codes which are no letters carry no case or vowel bit at
                // all.
                EXPECT_TRUE(caseBits == KODA_CC_LOWER || caseBits == KODA_CC_UPPER);
            } else {
                EXPECT_EQ(value & (KODA_CC_LOWER | KODA_CC_UPPER | KODA_CC_VOWEL), 0u);
            }
            // The expression kinds & (kinds - 1) removes the lowest set bit, so it is 0 when at
            // most one bit is set: 4 & 3 is 0, but 5 & 4 is 4. A code is therefore of one kind or
            // of none.
            EXPECT_TRUE(kinds == 0 || (kinds & (kinds - 1)) == 0) << "value " << value;
            EXPECT_TRUE(bases[c] == 0 || (bases[c] >= 'A' && bases[c] <= 'Z'));
            // The reverse is not demanded: a letter may lack a base letter, as code 0xD0 of set 1
            // does.
            if (!letter) {
                EXPECT_EQ(bases[c], 0);
            }
            if (n == 1) continue;
            // The ASCII half is shared by all sets. From 0x80 to 0x9F the other sets must be
            // empty, although set 1 has letters and punctuation there.
            if (c < 0x80) {
                EXPECT_EQ(classes[c], set1Classes[c]);
                EXPECT_EQ(bases[c], set1Bases[c]);
            } else if (c < 0xA0) {
                EXPECT_EQ(classes[c], 0);
                EXPECT_EQ(bases[c], 0);
            }
        }
    }
}

// Parses "A1 A3 C0-D6" into the set of codes it names.
std::set<int> Codes(const char* list) {
    std::set<int> codes;
    std::string text = list;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        // The last item has no space after it, so it runs to the end of the text. The position set
        // at the end of the loop then lies past the text and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        if (!item.empty()) {
            // Reading stops at the first character that is no hexadecimal digit, so "C0-D6" gives
            // 0xC0 here and the part after the dash gives 0xD6 below. A single code is a range
            // whose two ends are equal.
            int first = static_cast<int>(std::strtol(item.c_str(), nullptr, 16));
            int last = first;
            size_t dash = item.find('-');
            if (dash != std::string::npos) {
                last = static_cast<int>(std::strtol(item.c_str() + dash + 1, nullptr, 16));
            }
            for (int c = first; c <= last; ++c) codes.insert(c);
        }
        pos = end + 1;
    }
    return codes;
}

// The expected upper half of one set, as lists in the format that Codes reads. An empty string
// names no codes. The noBase list may also cover codes that are no letters, as "A0-FF" does,
// because it is consulted for letters alone.
struct OutlineCase {
    int set;
    const char* upper;   // upper-case letters of A0-FF
    const char* lower;   // lower-case letters of A0-FF
    const char* noBase;  // letters of A0-FF without a base letter
};

// clang-format off
constexpr OutlineCase kOutline[] = {
    {2,  "A1 A3 A5 A6 A9-AC AE AF C0-D6 D8-DF", "B1 B3 B5 B6 B9-BC BE BF E0-F6 F8-FF", "FF"},
    {3,  "A1 A6 A9-AC AF C0-C2 C4-CF D1-D6 D8-DF", "B1 B6 B9-BC BF E0-E2 E4-EF F1-F6 F8-FE", ""},
    {4,  "A1-A3 A5 A6 A9-AC AE C0-D6 D8-DF", "B1 B3 B5 B6 B9-BF E0-F6 F8-FE", "F6 FD FE"},
    {5,  "C0-D6 D8-DF", "E0-F6 F8-FF", "C0-FF"},
    {6,  "C1-DA E0-EA F1 F2", "", "A0-FF"},
    {7,  "B6 B8-BA BE BF C0-D1 D3-DB", "DC-FE", "A0-FF"},
    {8,  "E0-FA", "", "A0-FF"},
    {9,  "C0-D6 D8-DE", "DF-F6 F8-FF", ""},
    {10, "A1-A6 A8-AC AE AF C0-DF", "B1-B6 B8-BF E0-FF", "BD"},
};
// clang-format on

TEST(CharTab, UpperHalvesFollowTheirLayouts) {
    for (const OutlineCase& row : kOutline) {
        const uint8_t* classes = CharClassTable(row.set);
        const uint8_t* bases = CharBaseLetterTable(row.set);
        std::set<int> upper = Codes(row.upper);
        std::set<int> lower = Codes(row.lower);
        std::set<int> noBase = Codes(row.noBase);
        for (int c = 0xA0; c < 256; ++c) {
            SCOPED_TRACE("set " + std::to_string(row.set) + ", code " + std::to_string(c));
            unsigned letterAndCase = classes[c] & (KODA_CC_LETTER | KODA_CC_LOWER | KODA_CC_UPPER);
            if (upper.count(c) != 0) {
                EXPECT_EQ(letterAndCase, unsigned{KODA_CC_LETTER | KODA_CC_UPPER});
            } else if (lower.count(c) != 0) {
                EXPECT_EQ(letterAndCase, unsigned{KODA_CC_LETTER | KODA_CC_LOWER});
            } else {
                EXPECT_EQ(letterAndCase, 0u);
            }
            bool letter = letterAndCase != 0;
            // Checks whether a base letter exists, not which one it is; the test after this one
            // looks at particular letters.
            EXPECT_EQ(letter && noBase.count(c) == 0, bases[c] != 0);
        }
    }
}

TEST(CharTab, AccentedLettersOfOtherSetsKeepTheirPlainLetter) {
    struct Case {
        int set;
        int code;
        char base;
        bool vowel;
    };
    // The vowel mark does not depend on a base letter: code 0xC1 of set 7 is a vowel with base 0.
    // In the other direction, 0xBD of set 4 has a base and is no vowel.
    constexpr Case kCases[] = {
        {2, 0xA3, 'L', false},   // Ł
        {2, 0xD8, 'R', false},   // Ř
        {2, 0xF5, 'O', true},    // ő
        {3, 0xA9, 'I', true},    // İ
        {4, 0xBD, 'N', false},   // Ŋ
        {7, 0xC1, 0, true},      // Α
        {7, 0xC2, 0, false},     // Β
        {9, 0xD0, 'G', false},   // Ğ
        {9, 0xFD, 'I', true},    // ı
        {9, 0xFE, 'S', false},   // ş
        {10, 0xD7, 'U', true},   // Ũ
        {10, 0xFF, 'K', false},  // ĸ
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + ", code " + std::to_string(c.code));
        EXPECT_EQ(CharBaseLetterTable(c.set)[c.code], c.base);
        EXPECT_EQ((CharClassTable(c.set)[c.code] & KODA_CC_VOWEL) != 0, c.vowel);
    }
}

TEST(CharTab, DerivedOperationsOnSetOne) {
    // White space ends a word; vertical tab, form feed and no-break space do not.
    for (unsigned char c : {0x09, 0x0A, 0x0D, 0x20}) EXPECT_TRUE(CharIsSpace(c)) << int{c};
    for (unsigned char c : {0x0B, 0x0C, 0xA0}) {
        EXPECT_FALSE(CharIsSpace(c)) << int{c};
        EXPECT_EQ(CharClass(c), 0) << int{c};
    }
    EXPECT_FALSE(CharIsVowel('Y'));
    EXPECT_FALSE(CharIsVowel('y'));
    for (unsigned char c : {0x8C, 0x9C, 0xF0}) EXPECT_TRUE(CharIsVowel(c)) << int{c};
    EXPECT_TRUE(CharIsPunct(0x92));
    // Neighbouring codes differ here: 0x92 counts as punctuation, while 0x91 has no class at all.
    EXPECT_EQ(CharClass(0x91), 0);
    EXPECT_TRUE(CharIsPunct(0x7F));

    EXPECT_EQ(CharBaseLetter(0xE9), 'E');
    EXPECT_EQ(CharBaseLetter(0xC9), 'E');
    for (unsigned char c : {0x8A, 0xD0, 0x30, 0x39}) EXPECT_EQ(CharBaseLetter(c), 0) << int{c};

    // Case conversion takes a letter to its partner and never leaves the
    // letters: Š and š, Ÿ and ÿ; ß has no capital.
    EXPECT_EQ(CharToLower(0x8A), 0x9A);
    // The distance between partners varies: 0x10 for this pair, 0x60 from 0xFF down to 0x9F, and
    // 0x20 for 0xE9 and 0xC9. Subtracting a fixed 0x20 would turn 0xFF into 0xDF, which is a
    // different letter.
    EXPECT_EQ(CharToUpper(0x9A), 0x8A);
    EXPECT_EQ(CharToUpper(0xFF), 0x9F);
    EXPECT_EQ(CharToUpper(0xDF), 0xDF);
    EXPECT_EQ(CharToUpper('q'), 'Q');
    EXPECT_EQ(CharToLower('Q'), 'q');
    EXPECT_EQ(CharToUpper('Q'), 'Q');
    EXPECT_EQ(CharToLower('5'), '5');
    EXPECT_EQ(CharToUpper(0xE9), 0xC9);

    // Set 1's base letters are all upper case, so folding changes nothing.
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(CharFoldedBase(static_cast<unsigned char>(c)), g_baseLetter[c]) << c;
    }
}

TEST(CharTab, NextSameBaseWalksTheVariantsOfALetter) {
    // The variants come in code order, beginning after the code passed in. From 'E' the walk
    // reaches 'e', then the accented capitals, then the accented small letters, and 0 marks the
    // end. Code 0 can serve as the mark because it has no base letter itself.
    const int kExpected[] = {'e', 0xC8, 0xC9, 0xCA, 0xCB, 0xE8, 0xE9, 0xEA, 0xEB, 0};
    unsigned char c = 'E';
    for (int expected : kExpected) {
        c = CharNextSameBase('E', c);
        EXPECT_EQ(c, expected);
    }
    // The starting code need not be a variant: 0xFE has no base letter, and the search simply goes
    // on from there. After 0xFF it ends and does not wrap round to the beginning.
    EXPECT_EQ(CharNextSameBase('Y', 0xFE), 0xFF);
    EXPECT_EQ(CharNextSameBase('Y', 0xFF), 0);
    // Starting from 0 includes the plain capital, so this is how to visit all variants; starting
    // from 'A' would leave 'A' itself out.
    EXPECT_EQ(CharNextSameBase('A', 0), 'A');
}

}  // namespace
