// The class table of the current character set, as the support layer reads
// it: the case-insensitive string compare folds by its upper-case bit. The
// tables themselves, and the choice of the current set, belong to the
// engine's character tables (engine/chartab.h).
#ifndef ORTH_SUPPORT_CHARCLASS_H
#define ORTH_SUPPORT_CHARCLASS_H

#include <stdint.h>

#include "orth_chars.h"

// Class bits, those of the character rules.
#define KODA_CC_LETTER orthchars::kLetter
#define KODA_CC_DIGIT orthchars::kDigit
#define KODA_CC_PUNCT orthchars::kPunct
#define KODA_CC_SPACE orthchars::kSpace
#define KODA_CC_LOWER orthchars::kLower
#define KODA_CC_UPPER orthchars::kUpper
#define KODA_CC_VOWEL orthchars::kVowel

// The current set: read by every module, never written while the engine runs.
extern const uint8_t* g_charClass;  // 256 class entries

#endif
