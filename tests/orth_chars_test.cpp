// The character rules of Windows-1252. The cases name characters by their
// Unicode code points (U'Š'), so the byte each stands for comes from the
// code point table under test and from nothing the test restates.
#include "orth_chars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

using orthchars::ByteOf;
using orthchars::CodePointOf;

// The byte of a character that Windows-1252 holds.
unsigned char B(char32_t character) {
    // ByteOf answers -1 for a character without a byte. The expectation records that but does not
    // stop the test, so the cast then yields 255 and the caller goes on comparing with 0xFF; the
    // first message, with the code point, is the one to read.
    int byte = ByteOf(character);
    EXPECT_GE(byte, 0) << "U+" << std::hex << static_cast<uint32_t>(character);
    return static_cast<unsigned char>(byte);
}

// Codes here run from 0 to 255, so the text is four characters such as 0x0A plus the NUL and fits
// the buffer. The stream output of an unsigned char would print a raw character instead of its
// number.
std::string Hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// Each case gives the complete class value of a character. A value of 0 is a real expectation as
// well: the vertical tab, the no-break space and the euro sign belong to no class, although other
// libraries may class them otherwise.
TEST(OrthChars, ClassesOfCharacters) {
    using namespace orthchars;
    // The vowel bit is left out of both masks and added case by case, since it goes with some
    // letters only: A is kUpperLetter | kVowel, while Y is kUpperLetter alone.
    constexpr uint8_t kUpperLetter = kLetter | kUpper, kLowerLetter = kLetter | kLower;
    struct Case {
        char32_t character;
        uint8_t classValue;
    };
    constexpr Case kCases[] = {
        {U'\t', kSpace},
        {U'\n', kSpace},
        {U'\r', kSpace},
        {U' ', kSpace},
        {U'\v', 0},
        {U'\f', 0},
        {U'\u00A0', 0},
        {U'\x01', 0},
        {U'\x7F', kPunct},
        {U'0', kDigit},
        {U'9', kDigit},
        {U'!', kPunct},
        {U'@', kPunct},
        {U'`', kPunct},
        {U'~', kPunct},
        {U'A', kUpperLetter | kVowel},
        {U'B', kUpperLetter},
        {U'Y', kUpperLetter},
        {U'a', kLowerLetter | kVowel},
        {U'z', kLowerLetter},
        {U'y', kLowerLetter},
        {U'€', 0},
        {U'‚', 0},
        {U'‘', 0},
        {U'’', kPunct},
        {U'“', kPunct},
        {U'—', kPunct},
        {U'™', kPunct},
        {U'›', kPunct},
        {U'ª', kPunct},
        {U'µ', kPunct},
        {U'º', kPunct},
        {U'¿', kPunct},
        {U'×', kPunct},
        {U'÷', kPunct},
        {U'Š', kUpperLetter},
        {U'š', kLowerLetter},
        {U'Œ', kUpperLetter | kVowel},
        {U'œ', kLowerLetter | kVowel},
        {U'Ž', kUpperLetter},
        {U'ž', kLowerLetter},
        {U'Ÿ', kUpperLetter},
        {U'ÿ', kLowerLetter},
        {U'À', kUpperLetter | kVowel},
        {U'Æ', kUpperLetter | kVowel},
        {U'Ç', kUpperLetter},
        {U'Ð', kUpperLetter},
        {U'Ñ', kUpperLetter},
        {U'Ø', kUpperLetter | kVowel},
        {U'Ý', kUpperLetter},
        {U'Þ', kUpperLetter},
        {U'ß', kLowerLetter},
        {U'é', kLowerLetter | kVowel},
        {U'ð', kLowerLetter | kVowel},
        {U'ñ', kLowerLetter},
        {U'ý', kLowerLetter},
        {U'þ', kLowerLetter},
    };
    for (const Case& c : kCases) {
        unsigned char byte = B(c.character);
        // The whole value is compared, so a bit too many fails just like a missing one. The four
        // lines after it check that the predicates read the same table, each by its own bit.
        EXPECT_EQ(kClasses[byte], c.classValue) << Hex(byte);
        EXPECT_EQ(IsLetter(byte), (c.classValue & kLetter) != 0) << Hex(byte);
        EXPECT_EQ(IsDigit(byte), (c.classValue & kDigit) != 0) << Hex(byte);
        EXPECT_EQ(IsUpper(byte), (c.classValue & kUpper) != 0) << Hex(byte);
        EXPECT_EQ(IsLower(byte), (c.classValue & kLower) != 0) << Hex(byte);
    }
}

// Checks the shape of the class table for all 256 bytes, without naming characters, so an entry
// that the case list above does not mention still has to be consistent.
TEST(OrthChars, EveryLetterHasOneCaseAndOnlyLettersHaveCase) {
    using namespace orthchars;
    for (int c = 0; c < 256; ++c) {
        unsigned value = kClasses[c];
        unsigned kinds = value & (kLetter | kDigit | kPunct | kSpace);
        // Clearing the lowest set bit with kinds & (kinds - 1) leaves 0 when just one bit was set;
        // two kinds such as binary 110 would leave 100 and fail. No kind at all is allowed, as for
        // most control characters.
        EXPECT_TRUE(kinds == 0 || (kinds & (kinds - 1)) == 0) << Hex(c);
        if ((value & kLetter) != 0) {
            // A letter must carry exactly one of the two case bits. Comparing the masked value
            // with each bit rejects both a letter with neither and a letter with both.
            EXPECT_TRUE((value & (kLower | kUpper)) == kLower ||
                        (value & (kLower | kUpper)) == kUpper)
                << Hex(c);
        } else {
            EXPECT_EQ(value & (kLower | kUpper | kVowel), 0u) << Hex(c);
        }
    }
}

TEST(OrthChars, ApostrophesAreTheAsciiOneAndTheRightQuotationMark) {
    // Collecting every byte that passes and comparing whole sets catches an extra apostrophe as
    // well as a missing one; the left quotation mark, for instance, must stay out.
    std::set<int> apostrophes;
    for (int c = 0; c < 256; ++c) {
        if (orthchars::IsApostrophe(static_cast<unsigned char>(c))) apostrophes.insert(c);
    }
    EXPECT_EQ(apostrophes, (std::set<int>{B(U'\''), B(U'’')}));
}

// The code an entity name stands for, or -1.
int EntityCode(const std::string& name) {
    // Names are compared in full and by case, which matters because ETH and eth are different
    // letters. The -1 for an unknown name can never equal a byte, so a name missing from the table
    // fails the comparisons below.
    for (const orthchars::EntityName& entity : orthchars::kEntityNames) {
        if (name == entity.name) return entity.code;
    }
    return -1;
}

// A sample of names is first tied to the letters they stand for; then the whole table is checked
// for rules that hold between a name and its letter, which covers the names outside the sample.
TEST(OrthChars, EntityNamesNameLettersInTheirCase) {
    struct Case {
        const char* name;
        char32_t letter;
    };
    constexpr Case kCases[] = {
        {"AElig", U'Æ'}, {"aelig", U'æ'},  {"Ccedil", U'Ç'}, {"ETH", U'Ð'},    {"eth", U'ð'},
        {"THORN", U'Þ'}, {"thorn", U'þ'},  {"Oslash", U'Ø'}, {"aring", U'å'},  {"szlig", U'ß'},
        {"yuml", U'ÿ'},  {"ntilde", U'ñ'}, {"ocirc", U'ô'},  {"Igrave", U'Ì'}, {"uacute", U'ú'},
        {"Euml", U'Ë'},  {"Yacute", U'Ý'}, {"atilde", U'ã'},
    };
    for (const Case& c : kCases) EXPECT_EQ(EntityCode(c.name), B(c.letter)) << c.name;

    for (const orthchars::EntityName& entity : orthchars::kEntityNames) {
        const std::string name = entity.name;
        const unsigned char code = entity.code;
        EXPECT_TRUE(orthchars::IsLetter(code)) << name;
        // Only the first character decides, because a name may go on in either case: AElig and
        // THORN both name capitals.
        const bool capitalName = name[0] >= 'A' && name[0] <= 'Z';
        EXPECT_EQ(orthchars::IsUpper(code), capitalName) << name;
        // A capital's name in small letters names its small letter.
        if (capitalName) {
            // The whole name is lowered, not just its first letter: AElig becomes aelig and THORN
            // becomes thorn. The code found under that name must be the small partner of the
            // capital's code, so a capital whose small name is absent from the table fails with
            // -1.
            std::string small = name;
            for (char& ch : small) ch = static_cast<char>(orthchars::PairLower(ch));
            EXPECT_EQ(EntityCode(small), orthchars::PairLower(code)) << name;
        }
        // Names start with the plain letter, but for eth (d).
        const char expectedPlain = name == "ETH" ? 'D' : name == "eth" ? 'd' : name[0];
        EXPECT_EQ(orthchars::PlainLetter(code), expectedPlain) << name;
    }
    // The right quotation mark is byte 0x92, which is 146 in decimal, so the reference has to read
    // #146. Building it from B keeps the number out of the test.
    EXPECT_EQ(std::string(orthchars::kApostropheReference), "#" + std::to_string(B(U'’')));
}

// Every letter that has two cases, capital first.
struct Pair {
    // Both members are code points; the test turns them into bytes with B.
    char32_t capital;
    char32_t small;
};
// clang-format off
constexpr Pair kPairs[] = {
    {U'A', U'a'}, {U'B', U'b'}, {U'C', U'c'}, {U'D', U'd'}, {U'E', U'e'}, {U'F', U'f'},
    {U'G', U'g'}, {U'H', U'h'}, {U'I', U'i'}, {U'J', U'j'}, {U'K', U'k'}, {U'L', U'l'},
    {U'M', U'm'}, {U'N', U'n'}, {U'O', U'o'}, {U'P', U'p'}, {U'Q', U'q'}, {U'R', U'r'},
    {U'S', U's'}, {U'T', U't'}, {U'U', U'u'}, {U'V', U'v'}, {U'W', U'w'}, {U'X', U'x'},
    {U'Y', U'y'}, {U'Z', U'z'},
    {U'Š', U'š'}, {U'Œ', U'œ'}, {U'Ž', U'ž'}, {U'Ÿ', U'ÿ'},
    {U'À', U'à'}, {U'Á', U'á'}, {U'Â', U'â'}, {U'Ã', U'ã'}, {U'Ä', U'ä'}, {U'Å', U'å'},
    {U'Æ', U'æ'}, {U'Ç', U'ç'}, {U'È', U'è'}, {U'É', U'é'}, {U'Ê', U'ê'}, {U'Ë', U'ë'},
    {U'Ì', U'ì'}, {U'Í', U'í'}, {U'Î', U'î'}, {U'Ï', U'ï'}, {U'Ð', U'ð'}, {U'Ñ', U'ñ'},
    {U'Ò', U'ò'}, {U'Ó', U'ó'}, {U'Ô', U'ô'}, {U'Õ', U'õ'}, {U'Ö', U'ö'}, {U'Ø', U'ø'},
    {U'Ù', U'ù'}, {U'Ú', U'ú'}, {U'Û', U'û'}, {U'Ü', U'ü'}, {U'Ý', U'ý'}, {U'Þ', U'þ'},
};
// clang-format on

TEST(OrthChars, LetterPairsChangeCaseBothWaysAndLeaveEverythingElse) {
    using namespace orthchars;
    // Remembers the bytes that the pairs cover, so that the second loop can test the rest. The 60
    // pairs give 120 different bytes and leave 136.
    std::set<int> paired;
    for (const Pair& pair : kPairs) {
        unsigned char capital = B(pair.capital), small = B(pair.small);
        SCOPED_TRACE(Hex(capital) + " " + Hex(small));
        EXPECT_TRUE(IsUpper(capital));
        EXPECT_TRUE(IsLower(small));
        // The mapping must work in both directions and must leave a letter alone that already has
        // the wanted case, so that applying it twice changes nothing more.
        EXPECT_EQ(PairLower(capital), small);
        EXPECT_EQ(PairUpper(small), capital);
        EXPECT_EQ(PairUpper(capital), capital);
        EXPECT_EQ(PairLower(small), small);
        paired.insert(capital);
        paired.insert(small);
    }
    // ß, the one letter without a capital, and every non-letter stay as they are.
    for (int c = 0; c < 256; ++c) {
        if (paired.count(c) != 0) continue;
        auto code = static_cast<unsigned char>(c);
        EXPECT_EQ(PairLower(code), code) << Hex(c);
        EXPECT_EQ(PairUpper(code), code) << Hex(c);
        // This also guards the pair table itself: a letter forgotten in kPairs would arrive here
        // as a letter other than ß and fail.
        EXPECT_TRUE(!IsLetter(code) || code == B(U'ß')) << Hex(c);
    }
}

// The engine's case rule never leaves the letters: every cased letter goes
// to its partner, ß keeps itself, and nothing else moves.
TEST(OrthChars, TheCaseRuleTakesEachLetterToItsPartner) {
    using namespace orthchars;
    // Gives the expected result in each direction. Characters without a partner, such as 5, ß and
    // ×, have the same value in all three fields.
    struct Case {
        char32_t character;
        char32_t upper;
        char32_t lower;
    };
    constexpr Case kCases[] = {
        {U'q', U'Q', U'q'}, {U'Q', U'Q', U'q'}, {U'é', U'É', U'é'}, {U'É', U'É', U'é'},
        {U'5', U'5', U'5'}, {U'-', U'-', U'-'}, {U'Š', U'Š', U'š'}, {U'š', U'Š', U'š'},
        {U'Ÿ', U'Ÿ', U'ÿ'}, {U'ÿ', U'Ÿ', U'ÿ'}, {U'ß', U'ß', U'ß'}, {U'Þ', U'Þ', U'þ'},
        {U'Œ', U'Œ', U'œ'}, {U'ž', U'Ž', U'ž'}, {U'×', U'×', U'×'}, {U'¿', U'¿', U'¿'},
    };
    for (const Case& c : kCases) {
        unsigned char byte = B(c.character);
        // The case functions take the class from the caller instead of looking it up, so the test
        // has to pass the entry that belongs to the byte.
        EXPECT_EQ(CaseUpper(byte, kClasses[byte]), B(c.upper)) << Hex(byte);
        EXPECT_EQ(CaseLower(byte, kClasses[byte]), B(c.lower)) << Hex(byte);
    }
    // The cases above are a sample; this loop checks for all bytes that changing case neither
    // turns a letter into something else nor makes a letter of a non-letter.
    for (int code = 0; code < 256; ++code) {
        auto byte = static_cast<unsigned char>(code);
        EXPECT_EQ(IsLetter(CaseUpper(byte, kClasses[byte])), IsLetter(byte)) << Hex(code);
        EXPECT_EQ(IsLetter(CaseLower(byte, kClasses[byte])), IsLetter(byte)) << Hex(code);
    }
    // Only what the class given marks as cased moves.
    EXPECT_EQ(CaseLower('A', 0), 'A');
    EXPECT_EQ(CaseUpper('a', kLower), 'A');
}

// Two mappings are compared side by side. PlainLetter keeps the case, so é gives e, while the
// engine's table gives the capital E. The engine's table is also narrower: Š has the plain letter
// S but 0 there, and so do Ž, Ð and Þ.
TEST(OrthChars, PlainLettersKeepCaseAndTheEngineMapTakesCapitals) {
    struct Case {
        char32_t character;
        char plain;       // 0 = none
        char engineBase;  // 0 = none
    };
    constexpr Case kCases[] = {
        {U'a', 'a', 'A'}, {U'Z', 'Z', 'Z'}, {U'é', 'e', 'E'}, {U'É', 'E', 'E'}, {U'Æ', 'A', 'A'},
        {U'æ', 'a', 'A'}, {U'Ç', 'C', 'C'}, {U'ñ', 'n', 'N'}, {U'Ø', 'O', 'O'}, {U'ø', 'o', 'O'},
        {U'Ý', 'Y', 'Y'}, {U'ý', 'y', 'Y'}, {U'ÿ', 'y', 'Y'}, {U'ß', 's', 'S'}, {U'Š', 'S', 0},
        {U'š', 's', 0},   {U'Ž', 'Z', 0},   {U'ž', 'z', 0},   {U'Ÿ', 'Y', 0},   {U'Ð', 'D', 0},
        {U'ð', 'd', 0},   {U'Þ', 'T', 0},   {U'þ', 't', 0},   {U'Œ', 0, 0},     {U'œ', 0, 0},
        {U'×', 0, 0},     {U'÷', 0, 0},     {U'1', 0, 0},     {U'’', 0, 0},     {U'ª', 0, 0},
        {U' ', 0, 0},
    };
    for (const Case& c : kCases) {
        unsigned char byte = B(c.character);
        EXPECT_EQ(orthchars::PlainLetter(byte), c.plain) << Hex(byte);
        EXPECT_EQ(orthchars::kEngineBaseLetters[byte], c.engineBase) << Hex(byte);
    }
}

TEST(OrthChars, EveryLatinLetterHasItsPlainLetter) {
    // C0 to FF, one character a code ('.' for none).
    constexpr char kPlain[] =
        "AAAAAAACEEEEIIII"
        "DNOOOOO.OUUUUYTs"
        "aaaaaaaceeeeiiii"
        "dnooooo.ouuuuyty";
    // The string is indexed from 0xC0: 0xC7 (Ç) reads position 7, a C, and 0xD7 (×) reads position
    // 23, the dot that stands for 0.
    for (int c = 0xC0; c < 256; ++c) {
        char expected = kPlain[c - 0xC0] == '.' ? 0 : kPlain[c - 0xC0];
        EXPECT_EQ(orthchars::PlainLetter(static_cast<unsigned char>(c)), expected) << Hex(c);
    }
    for (int c = 0; c < 256; ++c) {
        auto code = static_cast<unsigned char>(c);
        unsigned char plain = orthchars::PlainLetter(code);
        // Having a plain letter and being a letter must coincide, except for 0x8C and 0x9C (Œ and
        // œ), which are letters without one. A non-letter that gained a plain letter fails here
        // too.
        EXPECT_EQ(plain != 0, orthchars::IsLetter(code) && c != 0x8C && c != 0x9C) << Hex(c);
        EXPECT_TRUE(plain == 0 || (plain >= 'A' && plain <= 'Z') || (plain >= 'a' && plain <= 'z'))
            << Hex(c);
        // The result 0 is no letter and has no case, so Œ would fail the comparison without this
        // guard.
        if (plain != 0) {
            EXPECT_EQ(orthchars::IsUpper(plain), orthchars::IsUpper(code)) << Hex(c);
        }
    }
}

// The code points of 0x80 to 0x9F, written as the characters themselves;
// 0 for the five bytes without one.
// clang-format off
constexpr char32_t kHighBlock[32] = {
    U'€', 0,    U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0,    U'Ž', 0,
    0,    U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0,    U'ž', U'Ÿ',
};
// clang-format on

TEST(OrthChars, EveryByteWithACodePointComesBackFromIt) {
    int undefined = 0;
    for (int c = 0; c < 256; ++c) {
        auto byte = static_cast<unsigned char>(c);
        // Outside 0x80 to 0x9F a byte is its own code point, so 0xE9 is U+00E9. Inside, the block
        // above is indexed from 0x80: 0x92 reads entry 18, the right quotation mark.
        uint32_t expected = c >= 0x80 && c < 0xA0 ? kHighBlock[c - 0x80] : c;
        // The range has to be tested again because byte 0 legitimately has code point 0; without
        // it that byte would be taken for an undefined one.
        if (c >= 0x80 && c < 0xA0 && expected == 0) {
            EXPECT_EQ(CodePointOf(byte), orthchars::kNoCodePoint) << Hex(c);
            ++undefined;
            continue;
        }
        EXPECT_EQ(CodePointOf(byte), expected) << Hex(c);
        // The way back must give the very byte it started from, so no two bytes can share a code
        // point.
        EXPECT_EQ(ByteOf(CodePointOf(byte)), c) << Hex(c);
    }
    // The five are 0x81, 0x8D, 0x8F, 0x90 and 0x9D. The count keeps a change to the block above
    // from quietly moving more bytes into the branch that skips the round trip.
    EXPECT_EQ(undefined, 5);
}

TEST(OrthChars, CodePointsWithoutAByte) {
    // The C1 controls (whose bytes hold other characters), letters outside
    // Windows-1252, the replacement character and the highest code point.
    for (uint32_t cp : {0x80u, 0x81u, 0x8Au, 0x92u, 0x9Fu, 0x100u, 0x101u, 0x17Fu, 0x20ACu + 1,
                        0xFFFDu, 0x1F600u, 0x10FFFFu, orthchars::kNoCodePoint}) {
        // A number that is a valid byte is not enough: 0x92 is the byte of U+2019, but the code
        // point U+0092 has none. kNoCodePoint is in the list so that an undefined byte converted
        // to a code point and back gives -1 and not some other character.
        EXPECT_EQ(ByteOf(cp), -1) << std::hex << cp;
    }
}

}  // namespace
