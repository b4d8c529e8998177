// The character rules of the 8-bit text Orth speaks: Windows-1252. Every
// layer reads them from here, as constant data: the engine builds its set 1
// tables from them, the correction layer classifies and changes case with
// them, the command converts between UTF-8 and Windows-1252 with them, the
// engine decodes HTML entity names by them, and the Python package's class
// table is generated from them.
//
// Two case rules live here, and they differ on purpose:
// - the fixed offset: the engine's rule, to-upper is 32 codes down and
//   to-lower 32 codes up, for whatever its class table marks lower or upper
//   case. It turns Š into ª and ÿ into ß.
// - the letter pairs: each letter's true other case (Š and š, Ÿ and ÿ), as
//   the correction layer uses it.
// And two base-letter rules: the plain letter of each letter, its accent
// taken off and its case kept (é -> e, Ð -> D), and the engine's base-letter
// map, the plain letter in capitals, which some letters go without.
//
// A C++ header for the product's own code; it is not installed.
#ifndef ORTH_CHARS_H
#define ORTH_CHARS_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace orthchars {

using Table = std::array<uint8_t, 256>;

// ---------------------------------------------------------------------------
// Classes

inline constexpr uint8_t kLetter = 0x01;
inline constexpr uint8_t kDigit = 0x02;
inline constexpr uint8_t kPunct = 0x04;  // printable punctuation or symbol
inline constexpr uint8_t kSpace = 0x08;  // white space that separates words
inline constexpr uint8_t kLower = 0x10;
inline constexpr uint8_t kUpper = 0x20;
inline constexpr uint8_t kVowel = 0x40;

// A run of codes sharing one class value; the letters listed in `vowels`
// carry kVowel on top of it. A code of class 0 is neither part of a word nor
// a separator of its own kind (control characters, unassigned codes).
struct ClassRun {
    uint8_t first;
    uint8_t last;
    uint8_t value;
    const char* vowels;
};

// clang-format off
inline constexpr ClassRun kClassRuns[] = {
    {0x00, 0x08, 0x00, ""},       // control
    {0x09, 0x0A, 0x08, ""},       // tab, line feed
    {0x0B, 0x0C, 0x00, ""},       // vertical tab, form feed (no class)
    {0x0D, 0x0D, 0x08, ""},       // carriage return
    {0x0E, 0x1F, 0x00, ""},       // control
    {0x20, 0x20, 0x08, ""},       // blank
    {0x21, 0x2F, 0x04, ""},       // ! to /
    {0x30, 0x39, 0x02, ""},       // 0-9
    {0x3A, 0x40, 0x04, ""},       // : to @
    {0x41, 0x5A, 0x21, "AEIOU"},  // upper-case ASCII letters (Y is no vowel)
    {0x5B, 0x60, 0x04, ""},       // [ to the grave accent
    {0x61, 0x7A, 0x11, "aeiou"},  // lower-case ASCII letters
    {0x7B, 0x7F, 0x04, ""},       // { to DEL (DEL counts as punctuation)
    {0x80, 0x89, 0x00, ""},
    {0x8A, 0x8A, 0x21, ""},       // Š
    {0x8B, 0x8B, 0x00, ""},
    {0x8C, 0x8C, 0x61, ""},       // Œ (vowel)
    {0x8D, 0x8D, 0x00, ""},
    {0x8E, 0x8E, 0x21, ""},       // Ž
    {0x8F, 0x91, 0x00, ""},       // the left single quotation mark 0x91 has no class
    {0x92, 0x99, 0x04, ""},       // right single quotation mark 0x92, quotes, dashes, ™
    {0x9A, 0x9A, 0x11, ""},       // š
    {0x9B, 0x9B, 0x04, ""},
    {0x9C, 0x9C, 0x51, ""},       // œ (vowel)
    {0x9D, 0x9D, 0x00, ""},
    {0x9E, 0x9E, 0x11, ""},       // ž
    {0x9F, 0x9F, 0x21, ""},       // Ÿ
    {0xA0, 0xA0, 0x00, ""},       // no-break space (no class)
    {0xA1, 0xBF, 0x04, ""},       // symbols
    {0xC0, 0xC6, 0x61, ""},       // À Á Â Ã Ä Å Æ
    {0xC7, 0xC7, 0x21, ""},       // Ç
    {0xC8, 0xCF, 0x61, ""},       // È É Ê Ë Ì Í Î Ï
    {0xD0, 0xD1, 0x21, ""},       // Ð Ñ
    {0xD2, 0xD6, 0x61, ""},       // Ò Ó Ô Õ Ö
    {0xD7, 0xD7, 0x04, ""},       // ×
    {0xD8, 0xDC, 0x61, ""},       // Ø Ù Ú Û Ü
    {0xDD, 0xDE, 0x21, ""},       // Ý Þ
    {0xDF, 0xDF, 0x11, ""},       // ß
    {0xE0, 0xE6, 0x51, ""},       // à á â ã ä å æ
    {0xE7, 0xE7, 0x11, ""},       // ç
    {0xE8, 0xEF, 0x51, ""},       // è é ê ë ì í î ï
    {0xF0, 0xF0, 0x51, ""},       // ð (marked vowel)
    {0xF1, 0xF1, 0x11, ""},       // ñ
    {0xF2, 0xF6, 0x51, ""},       // ò ó ô õ ö
    {0xF7, 0xF7, 0x04, ""},       // ÷
    {0xF8, 0xFC, 0x51, ""},       // ø ù ú û ü
    {0xFD, 0xFF, 0x11, ""},       // ý þ ÿ
};
// clang-format on

// An apostrophe is the ASCII one or the right single quotation mark.
inline constexpr unsigned char kRightSingleQuote = 0x92;
// ß, the letter without a capital: a word in capitals keeps it or spells it
// SS.
inline constexpr unsigned char kSharpS = 0xDF;
constexpr bool IsApostrophe(unsigned char c) {
    return c == '\'' || c == kRightSingleQuote;
}

// ---------------------------------------------------------------------------
// Case

// The letter pairs: a run of capitals and the run of their small letters.
// ß is the one letter without a capital.
struct CasePairRun {
    uint8_t firstCapital;
    uint8_t lastCapital;
    uint8_t firstSmall;
};

// clang-format off
inline constexpr CasePairRun kCasePairs[] = {
    {0x41, 0x5A, 0x61},  // A-Z a-z
    {0x8A, 0x8A, 0x9A},  // Š š
    {0x8C, 0x8C, 0x9C},  // Œ œ
    {0x8E, 0x8E, 0x9E},  // Ž ž
    {0x9F, 0x9F, 0xFF},  // Ÿ ÿ
    {0xC0, 0xD6, 0xE0},  // À-Ö à-ö
    {0xD8, 0xDE, 0xF8},  // Ø-Þ ø-þ
};
// clang-format on

// ---------------------------------------------------------------------------
// Base letters

// A run of letters that stand for one plain letter once their accents are
// taken off, their case kept; kItself marks a run of letters that are plain
// already, each its own. Œ and œ have none.
struct PlainRun {
    uint8_t first;
    uint8_t last;
    uint8_t plain;
};
inline constexpr uint8_t kItself = 0xFF;

// clang-format off
inline constexpr PlainRun kPlainLetters[] = {
    {0x41, 0x5A, kItself},  // A-Z
    {0x61, 0x7A, kItself},  // a-z
    {0x8A, 0x8A, 'S'},      // Š
    {0x8E, 0x8E, 'Z'},      // Ž
    {0x9A, 0x9A, 's'},      // š
    {0x9E, 0x9E, 'z'},      // ž
    {0x9F, 0x9F, 'Y'},      // Ÿ
    {0xC0, 0xC6, 'A'},      // À Á Â Ã Ä Å Æ
    {0xC7, 0xC7, 'C'},      // Ç
    {0xC8, 0xCB, 'E'},      // È É Ê Ë
    {0xCC, 0xCF, 'I'},      // Ì Í Î Ï
    {0xD0, 0xD0, 'D'},      // Ð
    {0xD1, 0xD1, 'N'},      // Ñ
    {0xD2, 0xD6, 'O'},      // Ò Ó Ô Õ Ö
    {0xD8, 0xD8, 'O'},      // Ø
    {0xD9, 0xDC, 'U'},      // Ù Ú Û Ü
    {0xDD, 0xDD, 'Y'},      // Ý
    {0xDE, 0xDE, 'T'},      // Þ
    {0xDF, 0xDF, 's'},      // ß
    {0xE0, 0xE6, 'a'},      // à á â ã ä å æ
    {0xE7, 0xE7, 'c'},      // ç
    {0xE8, 0xEB, 'e'},      // è é ê ë
    {0xEC, 0xEF, 'i'},      // ì í î ï
    {0xF0, 0xF0, 'd'},      // ð
    {0xF1, 0xF1, 'n'},      // ñ
    {0xF2, 0xF6, 'o'},      // ò ó ô õ ö
    {0xF8, 0xF8, 'o'},      // ø
    {0xF9, 0xFC, 'u'},      // ù ú û ü
    {0xFD, 0xFD, 'y'},      // ý
    {0xFE, 0xFE, 't'},      // þ
    {0xFF, 0xFF, 'y'},      // ÿ
};
// clang-format on

// The letters that the engine's base-letter map leaves without a base letter
// (and so without accent variants), whatever their plain letter.
// clang-format off
inline constexpr uint8_t kEngineBareLetters[] = {
    0x8A, 0x8E, 0x9A, 0x9E, 0x9F,  // Š Ž š ž Ÿ
    0xD0, 0xDE, 0xF0, 0xFE,        // Ð Þ ð þ
};
// clang-format on

// ---------------------------------------------------------------------------
// Unicode

// The code points of bytes 0x80 to 0x9F; 0 marks the five bytes that
// Windows-1252 leaves undefined. Every other byte is the code point of its
// own value.
// clang-format off
inline constexpr uint16_t kHighBlock[32] = {
    0x20AC,  // 0x80 euro sign
    0,       // 0x81
    0x201A,  // 0x82 single low-9 quotation mark
    0x0192,  // 0x83 f with hook
    0x201E,  // 0x84 double low-9 quotation mark
    0x2026,  // 0x85 horizontal ellipsis
    0x2020,  // 0x86 dagger
    0x2021,  // 0x87 double dagger
    0x02C6,  // 0x88 modifier circumflex
    0x2030,  // 0x89 per mille sign
    0x0160,  // 0x8A S with caron
    0x2039,  // 0x8B single left angle quotation mark
    0x0152,  // 0x8C ligature OE
    0,       // 0x8D
    0x017D,  // 0x8E Z with caron
    0,       // 0x8F
    0,       // 0x90
    0x2018,  // 0x91 left single quotation mark
    0x2019,  // 0x92 right single quotation mark
    0x201C,  // 0x93 left double quotation mark
    0x201D,  // 0x94 right double quotation mark
    0x2022,  // 0x95 bullet
    0x2013,  // 0x96 en dash
    0x2014,  // 0x97 em dash
    0x02DC,  // 0x98 small tilde
    0x2122,  // 0x99 trade mark sign
    0x0161,  // 0x9A s with caron
    0x203A,  // 0x9B single right angle quotation mark
    0x0153,  // 0x9C ligature oe
    0,       // 0x9D
    0x017E,  // 0x9E z with caron
    0x0178,  // 0x9F Y with diaeresis
};
// clang-format on

inline constexpr uint32_t kNoCodePoint = 0xFFFFFFFFu;

// The code point of a byte, or kNoCodePoint for an undefined one.
constexpr uint32_t CodePointOf(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    uint16_t cp = kHighBlock[byte - 0x80];
    return cp == 0 ? kNoCodePoint : cp;
}

// The byte of a code point, or -1 when Windows-1252 cannot hold it.
constexpr int ByteOf(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] != 0 && kHighBlock[i] == cp) return 0x80 + i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Entity names

// The HTML entity names of the ISO 8859-1 letters and the codes they stand
// for, in ascending byte order of the names (the engine searches them by
// halves).
struct EntityName {
    const char* name;  // at most 6 characters
    uint8_t code;
};

// clang-format off
inline constexpr EntityName kEntityNames[] = {
    {"AElig", 0xC6},
    {"Aacute", 0xC1},
    {"Acirc", 0xC2},
    {"Agrave", 0xC0},
    {"Aring", 0xC5},
    {"Atilde", 0xC3},
    {"Auml", 0xC4},
    {"Ccedil", 0xC7},
    {"ETH", 0xD0},
    {"Eacute", 0xC9},
    {"Ecirc", 0xCA},
    {"Egrave", 0xC8},
    {"Euml", 0xCB},
    {"Iacute", 0xCD},
    {"Icirc", 0xCE},
    {"Igrave", 0xCC},
    {"Iuml", 0xCF},
    {"Ntilde", 0xD1},
    {"Oacute", 0xD3},
    {"Ocirc", 0xD4},
    {"Ograve", 0xD2},
    {"Oslash", 0xD8},
    {"Otilde", 0xD5},
    {"Ouml", 0xD6},
    {"THORN", 0xDE},
    {"Uacute", 0xDA},
    {"Ucirc", 0xDB},
    {"Ugrave", 0xD9},
    {"Uuml", 0xDC},
    {"Yacute", 0xDD},
    {"aacute", 0xE1},
    {"acirc", 0xE2},
    {"aelig", 0xE6},
    {"agrave", 0xE0},
    {"aring", 0xE5},
    {"atilde", 0xE3},
    {"auml", 0xE4},
    {"ccedil", 0xE7},
    {"eacute", 0xE9},
    {"ecirc", 0xEA},
    {"egrave", 0xE8},
    {"eth", 0xF0},
    {"euml", 0xEB},
    {"iacute", 0xED},
    {"icirc", 0xEE},
    {"igrave", 0xEC},
    {"iuml", 0xEF},
    {"ntilde", 0xF1},
    {"oacute", 0xF3},
    {"ocirc", 0xF4},
    {"ograve", 0xF2},
    {"oslash", 0xF8},
    {"otilde", 0xF5},
    {"ouml", 0xF6},
    {"szlig", 0xDF},
    {"thorn", 0xFE},
    {"uacute", 0xFA},
    {"ucirc", 0xFB},
    {"ugrave", 0xF9},
    {"uuml", 0xFC},
    {"yacute", 0xFD},
    {"yuml", 0xFF},
};
// clang-format on

// The one numeric reference that word extraction takes for a name: the right
// single quotation mark, which stands inside words as an apostrophe.
inline constexpr const char* kApostropheReference = "#146";

// ---------------------------------------------------------------------------
// The tables, byte by byte

namespace detail {

constexpr bool Contains(const char* text, int c) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) == c) return true;
    }
    return false;
}

// Runs of the class and plain-letter tables go up and do not overlap; the
// class runs cover every code.
template <typename Run, size_t N>
constexpr bool Ascending(const Run (&runs)[N], bool coverAll) {
    int next = 0;
    for (const Run& run : runs) {
        if (run.last < run.first || run.first < next) return false;
        if (coverAll && run.first != next) return false;
        next = run.last + 1;
    }
    return !coverAll || next == 256;
}
static_assert(Ascending(kClassRuns, true));
static_assert(Ascending(kPlainLetters, false));

constexpr int CompareNames(const char* a, const char* b) {
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

constexpr bool EntityNamesAscending() {
    for (size_t i = 1; i < std::size(kEntityNames); ++i) {
        if (CompareNames(kEntityNames[i - 1].name, kEntityNames[i].name) >= 0) return false;
    }
    return true;
}
static_assert(EntityNamesAscending());

// The numeric reference names the right single quotation mark's code.
constexpr int ReferencedCode(const char* reference) {
    int code = 0;
    for (const char* p = reference + 1; *p != '\0'; ++p) code = code * 10 + (*p - '0');
    return code;
}
static_assert(kApostropheReference[0] == '#' &&
              ReferencedCode(kApostropheReference) == kRightSingleQuote);

constexpr Table BuildClasses() {
    Table table{};
    for (const ClassRun& run : kClassRuns) {
        for (int c = run.first; c <= run.last; ++c) {
            uint8_t value = run.value;
            if (Contains(run.vowels, c)) value |= kVowel;
            table[c] = value;
        }
    }
    return table;
}

// Each code's other case under the letter pairs, or the code itself.
constexpr Table BuildPairs(bool toSmall) {
    Table table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
    for (const CasePairRun& run : kCasePairs) {
        for (int k = 0; k <= run.lastCapital - run.firstCapital; ++k) {
            int capital = run.firstCapital + k, small = run.firstSmall + k;
            if (toSmall) {
                table[capital] = static_cast<uint8_t>(small);
            } else {
                table[small] = static_cast<uint8_t>(capital);
            }
        }
    }
    return table;
}

constexpr Table BuildPlainLetters() {
    Table table{};
    for (const PlainRun& run : kPlainLetters) {
        for (int c = run.first; c <= run.last; ++c) {
            table[c] = static_cast<uint8_t>(run.plain == kItself ? c : run.plain);
        }
    }
    return table;
}

}  // namespace detail

inline constexpr Table kClasses = detail::BuildClasses();
inline constexpr Table kPairSmall = detail::BuildPairs(true);
inline constexpr Table kPairCapital = detail::BuildPairs(false);
inline constexpr Table kPlain = detail::BuildPlainLetters();

constexpr bool IsLetter(unsigned char c) {
    return (kClasses[c] & kLetter) != 0;
}
constexpr bool IsDigit(unsigned char c) {
    return (kClasses[c] & kDigit) != 0;
}
constexpr bool IsUpper(unsigned char c) {
    return (kClasses[c] & kUpper) != 0;
}
constexpr bool IsLower(unsigned char c) {
    return (kClasses[c] & kLower) != 0;
}

// The letter pairs: a letter's other case, any other code unchanged.
constexpr unsigned char PairLower(unsigned char c) {
    return kPairSmall[c];
}
constexpr unsigned char PairUpper(unsigned char c) {
    return kPairCapital[c];
}

// The engine's case rule: a byte that the class table marks lower (upper)
// case goes to its capital (small letter) of the letter pairs; one without a
// partner stays as it is: ß has no capital of its own, so an all-capitals
// word keeps it. (A fixed offset of 32 between the cases, the rule once
// written here, turned ß into ¿, ÿ into ß and Š into ª.)
constexpr unsigned char CaseUpper(unsigned char c, uint8_t classValue) {
    return (classValue & kLower) != 0 ? PairUpper(c) : c;
}
constexpr unsigned char CaseLower(unsigned char c, uint8_t classValue) {
    return (classValue & kUpper) != 0 ? PairLower(c) : c;
}

// The plain letter of a letter, its case kept (é -> e); 0 for Œ, œ and every
// code that is no letter.
constexpr unsigned char PlainLetter(unsigned char c) {
    return kPlain[c];
}

namespace detail {

constexpr Table BuildEngineBaseLetters() {
    Table table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = PairUpper(PlainLetter(static_cast<unsigned char>(c)));
    }
    for (uint8_t bare : kEngineBareLetters) table[bare] = 0;
    return table;
}

}  // namespace detail

// The engine's base-letter map: the plain letter in capitals (é -> E), 0 for
// none.
inline constexpr Table kEngineBaseLetters = detail::BuildEngineBaseLetters();

}  // namespace orthchars

#endif
