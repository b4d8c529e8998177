// Engine-wide constants. Result codes, option bits, check result bits,
// action characters, the word and suggestion buffer sizes and the session
// defaults are public and come from include/orth.h, the file name limit
// from support/result.h; the engine's own limits are here.
#ifndef ORTH_ENGINE_KODA_H
#define ORTH_ENGINE_KODA_H

#include <stdint.h>

#include "orth.h"
#include "support/result.h"

// The language id of a lexicon that names no language: the letters x, x.
#define KODA_NO_LANGUAGE 0x7878

#endif
