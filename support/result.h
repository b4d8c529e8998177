// What support routines share with the engine: the result codes they answer
// with (the engine's own, published by include/orth.h) and the limit on file
// names.
#ifndef ORTH_SUPPORT_RESULT_H
#define ORTH_SUPPORT_RESULT_H

#include "orth.h"

// File name buffers hold at most 515 characters and a NUL.
#define KODA_MAX_FILE_NAME 515
#define KODA_FILE_NAME_BUFFER 516

#endif
