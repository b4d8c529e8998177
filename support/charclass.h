// The class table of the current character set, as the support layer reads
// it: the case-insensitive string compare folds by its upper-case bit. The
// tables themselves, and the choice of the current set, belong to the
// engine's character tables (engine/chartab.h).
#ifndef ORTH_SUPPORT_CHARCLASS_H
#define ORTH_SUPPORT_CHARCLASS_H

#include <stdint.h>

// Class bits.
#define KODA_CC_LETTER 0x01
#define KODA_CC_DIGIT 0x02
#define KODA_CC_PUNCT 0x04
#define KODA_CC_SPACE 0x08
#define KODA_CC_LOWER 0x10
#define KODA_CC_UPPER 0x20
#define KODA_CC_VOWEL 0x40

// The current set: read by every module, never written while the engine runs.
extern const uint8_t* g_charClass;  // 256 class entries

#endif
