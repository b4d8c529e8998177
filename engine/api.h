// The engine interface: the session table, sessions, lexicon operations,
// options, and the check and suggest entry points.
#ifndef ORTH_ENGINE_API_H
#define ORTH_ENGINE_API_H

#include <stdint.h>

#include <type_traits>

#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/lexsq.h"
#include "support/kodavector.h"

// An open text block of the block-checking interface, which no exported
// function reaches; sessions keep an (empty) vector of them.
struct BlockRecord {
    char* text;
    int32_t size;
    int32_t cursor;
    uint16_t ownsText;
    uint16_t flags;
};
static_assert(std::is_trivially_copyable_v<BlockRecord>);

struct SessionRecord {
    uint16_t inUse;
    KodaVector lexicons;  // of LexiconRecord; the index is the lexicon id
    KodaVector blocks;    // of BlockRecord
    uint16_t language;
    LexSqContext* compressor;  // owned; null unless a compression run was started
    uint32_t options;
};
static_assert(std::is_trivially_copyable_v<SessionRecord>);

extern "C" {
// The engine lock only counts nesting; it excludes nothing.
int32_t EngineLockEnter(void);
void EngineLockLeave(int32_t token);
// For tests: the lock's nesting depth, 0 whenever no engine call is running.
int32_t EngineLockDepth(void);
int32_t EngineInit(int32_t a, int32_t b);

// The open session with this id, or null. The pointer is valid only until
// the session table grows (the next KODA_OpenSession).
SessionRecord* SessionLookup(int16_t sessionId);
// A null-terminated array of the session's lexicon records in slot order,
// from KodaMalloc; null when memory runs out. Free it with KodaFree.
LexiconRecord** SessionLexiconList(SessionRecord* session);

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

// For tests: the session's lexicon record with this id (kind 0 included), or
// null when the id is out of range.
LexiconRecord* SessionLexicon(int16_t sessionId, int16_t lexId);
}

#endif
