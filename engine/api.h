// The engine interface: the entry points of sessions, lexicon operations,
// options, checking and suggesting (defined in api.cpp, lexops.cpp and
// options.cpp). The engine lock and the session table are in
// engine/session.h, which this header brings along.
#ifndef ORTH_ENGINE_API_H
#define ORTH_ENGINE_API_H

#include <stdint.h>

#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/lexsq.h"
#include "engine/session.h"
#include "support/kodavector.h"

extern "C" {
int16_t KODA_OpenSession(void);
int16_t KODA_CloseSession(int16_t sessionId);
int32_t KODA_GetOption(int16_t sessionId, uint32_t optionId);
int32_t KODA_SetOption(int16_t sessionId, uint32_t optionId, uint32_t value);
int16_t KODA_OpenLex(int16_t sessionId, const char* fileName, int32_t memoryLimit);
int16_t KODA_CreateLex(int16_t sessionId, const char* fileName, uint16_t language);
int16_t KODA_CloseLex(int16_t sessionId, int16_t lexId);
int16_t KODA_AddToLex(int16_t sessionId, int16_t lexId, const char* word, uint16_t action,
                      const char* otherWord);
// A null replacement buffer means no replacement, whatever the size; a
// buffer with a size below 1 is refused (KODA_ERR_BAD_ARGUMENT), as is a
// null word.
int16_t KODA_CheckWord(int16_t sessionId, const char* word, char* replacement,
                       int16_t replacementSize);
// Writes the suggestions as NUL-terminated words ended by an empty word,
// never past bufferSize (with no room at all nothing is written: 0 when there
// is nothing to list, else KODA_ERR_BUFFER_TOO_SMALL). `scores` (room for
// `most` entries) may be null. Empty words are never listed.
int16_t KODA_Suggest(int16_t sessionId, const char* word, int16_t depth, char* suggestions,
                     int32_t bufferSize, uint16_t* scores, int16_t most);
}

#endif
