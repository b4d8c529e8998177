// Engine-wide constants. Result codes, option bits, check result bits,
// action characters, the word and suggestion buffer sizes and the session
// defaults are public and come from include/orth.h; the engine's own limits
// are here.
#ifndef ORTH_ENGINE_KODA_H
#define ORTH_ENGINE_KODA_H

#include <stdint.h>

#include "orth.h"

// The language id of a lexicon that names no language: the letters x, x.
#define KODA_NO_LANGUAGE 0x7878

// File name buffers hold at most 515 characters and a NUL.
#define KODA_MAX_FILE_NAME 515
#define KODA_FILE_NAME_BUFFER 516

#endif
