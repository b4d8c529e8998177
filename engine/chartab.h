// Character class and base-letter tables of the ten built-in 8-bit character
// sets, and the derived operations every other module classifies with. Set 1
// (Windows-1252) is current from load time on.
#ifndef ORTH_ENGINE_CHARTAB_H
#define ORTH_ENGINE_CHARTAB_H

#include <stdint.h>

#include "orth_chars.h"
#include "support/charclass.h"

#define KODA_CHARSET_COUNT 10

// The current set's base letters (its classes are in support/charclass.h):
// read by every module, never written while the engine runs.
extern const uint8_t* g_baseLetter;  // 256 base letters, 0 = none

// The tables of set 1..10; null for any other number.
const uint8_t* CharClassTable(int set);
const uint8_t* CharBaseLetterTable(int set);

inline uint8_t CharClass(unsigned char c) {
    return g_charClass[c];
}
inline bool CharIsLetter(unsigned char c) {
    return (g_charClass[c] & KODA_CC_LETTER) != 0;
}
inline bool CharIsDigit(unsigned char c) {
    return (g_charClass[c] & KODA_CC_DIGIT) != 0;
}
inline bool CharIsPunct(unsigned char c) {
    return (g_charClass[c] & KODA_CC_PUNCT) != 0;
}
inline bool CharIsSpace(unsigned char c) {
    return (g_charClass[c] & KODA_CC_SPACE) != 0;
}
inline bool CharIsLower(unsigned char c) {
    return (g_charClass[c] & KODA_CC_LOWER) != 0;
}
inline bool CharIsUpper(unsigned char c) {
    return (g_charClass[c] & KODA_CC_UPPER) != 0;
}
inline bool CharIsVowel(unsigned char c) {
    return (g_charClass[c] & KODA_CC_VOWEL) != 0;
}
inline bool CharIsLetterOrDigit(unsigned char c) {
    return (g_charClass[c] & (KODA_CC_LETTER | KODA_CC_DIGIT)) != 0;
}
// A character of a domain or host name part: a letter, digit, '_' or '-'.
inline bool CharIsDomainCharacter(unsigned char c) {
    return CharIsLetterOrDigit(c) || c == '_' || c == '-';
}
// A character that a lexicon word may hold: a letter, digit, punctuation
// mark or blank, and never a control character (those are the compressed
// format's end and suffix codes, and a TAB or line end would break a text
// lexicon line).
inline bool CharIsWordCharacter(unsigned char c) {
    return c >= 0x20 &&
           (g_charClass[c] & (KODA_CC_LETTER | KODA_CC_DIGIT | KODA_CC_PUNCT | KODA_CC_SPACE)) != 0;
}

// Case conversion is the character rules' case rule: a letter and its partner.
inline unsigned char CharToUpper(unsigned char c) {
    return orthchars::CaseUpper(c, g_charClass[c]);
}
inline unsigned char CharToLower(unsigned char c) {
    return orthchars::CaseLower(c, g_charClass[c]);
}
// A letter with no other case (ß): it neither makes a word lower case nor
// keeps it from being all capitals.
inline bool CharIsCaselessLetter(unsigned char c) {
    return CharIsLetter(c) && CharToUpper(c) == c && CharToLower(c) == c;
}
inline unsigned char CharBaseLetter(unsigned char c) {
    return g_baseLetter[c];
}
// The base letter, put through to-upper when the class table marks that
// entry lower case.
inline unsigned char CharFoldedBase(unsigned char c) {
    return CharToUpper(g_baseLetter[c]);
}
// The smallest code c with s < c <= 255 whose base letter is b, or 0.
inline unsigned char CharNextSameBase(unsigned char b, unsigned char s) {
    for (int c = s + 1; c <= 255; ++c) {
        if (g_baseLetter[c] == b) return static_cast<unsigned char>(c);
    }
    return 0;
}

#endif
