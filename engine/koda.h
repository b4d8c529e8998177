// Engine-wide constants. Result codes, option bits, check result bits and
// action characters are public and come from include/orth.h; the engine's
// own limits and defaults are here.
#ifndef ORTH_ENGINE_KODA_H
#define ORTH_ENGINE_KODA_H

#include <stdint.h>

#include "orth.h"

// The option word of every new session.
#define KODA_DEFAULT_OPTIONS 0x000B8690u
// The language id of every new session: the letters a, m.
#define KODA_DEFAULT_LANGUAGE 24941
// The language id of a lexicon that names no language: the letters x, x.
#define KODA_NO_LANGUAGE 0x7878

// Every word buffer holds at most 80 characters and a NUL.
#define KODA_MAX_WORD 80
#define KODA_WORD_BUFFER 81
// File name buffers hold at most 515 characters and a NUL.
#define KODA_MAX_FILE_NAME 515
#define KODA_FILE_NAME_BUFFER 516

#endif
