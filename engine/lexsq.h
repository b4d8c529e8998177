// The lexicon compressor: writes compressed lexicon files (the format of
// engine/clexformat.h) from a suffix file and plain word lists.
//
// A run is LexSq_Init (creates the file, writes the magic and the language,
// character-width and suffix sections and starts the data section), any
// number of LexSqFile calls (each reads one word list, sorts it and appends
// its segments), then LexSq_End (writes the data section's length, the
// segment index and, when some segment is long enough to have them, the
// restart points and the seal) or LexSq_Abort (leaves the unfinished file as
// it is).
//
// Suffix file: one suffix per line (at most 8 characters are kept); lines
// beginning with '#' are comments. The first 30 suffix lines are the simple
// suffixes, the next 255 the extended ones. Word list: one word per line, at
// most 80 characters; empty lines and lines beginning with '#' are passed
// over. Lines end in CR LF or LF.
#ifndef ORTH_ENGINE_LEXSQ_H
#define ORTH_ENGINE_LEXSQ_H

#include <stdint.h>

#include <type_traits>

#include "engine/clexformat.h"
#include "engine/koda.h"
#include "support/kodavector.h"
#include "support/port.h"

struct LexSqSegmentNode {
    uint32_t start;  // file offset of the segment's first byte
    uint32_t size;
    LexSqSegmentNode* next;  // the node with the next greater key
    uint8_t key[CLEX_KEY_LENGTH];
};
static_assert(std::is_trivially_copyable_v<LexSqSegmentNode>);

// The state of one run. A context must be all zero bytes before its first
// LexSq_Init (KODA_CompressLexInit sees to that for a session's context).
struct LexSqContext {
    char lexFileName[KODA_FILE_NAME_BUFFER];
    LexSqSegmentNode* segments;  // owned, ascending by key
    uint16_t numSegs;
    uint32_t dataOrigin;
    char simpleSuffixes[CLEX_MAX_SIMPLE_SUFFIXES][CLEX_MAX_SUFFIX_LENGTH + 1];
    uint16_t numSimpleSuffixes;
    char extSuffixes[CLEX_MAX_EXT_SUFFIXES][CLEX_MAX_SUFFIX_LENGTH + 1];
    uint16_t numExtSuffixes;
    int16_t fileOpen;
    PortFile* file;
    // The node entered last: the segments of one word list arrive in
    // ascending key order, so the next one usually goes right after it.
    LexSqSegmentNode* lastAdded;
    // Non-zero once a write or seek of the run has failed: the file is then
    // incomplete, and every later step of the run fails with KODA_ERR_WRITE.
    int16_t writeFailed;
    // The restart points written so far (ClexRestartPoint, ascending),
    // listed by LexSq_End.
    KodaVector restarts;
};
static_assert(std::is_trivially_copyable_v<LexSqContext>);

// KODA_OK, or:
//   KODA_ERR_BAD_ARGUMENT  a file name missing or longer than 515 bytes
//   KODA_ERR_CREATE        the lexicon or suffix file cannot be opened
//   KODA_ERR_READ          the suffix file cannot be read
//   KODA_ERR_WRITE         the file cannot be written
// A run still open in the context is abandoned first. errLine receives the
// number of suffix file lines read.
int16_t LexSq_Init(LexSqContext* context, const char* lexFileName, const char* suffixFileName,
                   uint16_t language, int32_t* errLine);
// KODA_OK, or:
//   KODA_ERR_UNSUPPORTED   no open run
//   KODA_ERR_BAD_ARGUMENT  a file name missing or longer than 515 bytes
//   KODA_ERR_CREATE        the word list cannot be opened
//   KODA_ERR_READ          the word list cannot be read
//   KODA_ERR_BAD_WORD      a bad word; errLine is its line
//   KODA_ERR_NO_MEMORY     out of memory, more than 65535 segments, or a file
//                          beyond 2 GB
//   KODA_ERR_DUPLICATE     a segment key that an earlier word list holds
//   KODA_ERR_WRITE         a write failed
// Segments entered before a failure stay in the run.
int16_t LexSqFile(LexSqContext* context, const char* wordFileName, int32_t* errLine);
// KODA_OK, or KODA_ERR_UNSUPPORTED when no run is open, KODA_ERR_NO_MEMORY
// when the file has grown beyond what 32-bit offsets reach, or
// KODA_ERR_WRITE when a write, flush or close of the file failed (the file
// is then incomplete). The run is over either way.
int16_t LexSq_End(LexSqContext* context);
void LexSq_Abort(LexSqContext* context);

// Session-level entry points; each takes the engine lock and looks the
// session up. Init keeps the context with the session whatever it returns.
extern "C" {
int16_t KODA_CompressLexInit(int16_t sessionId, const char* lexFileName, const char* suffixFileName,
                             uint16_t language, int32_t* errLine);
int16_t KODA_CompressLexFile(int16_t sessionId, const char* wordFileName, int32_t* errLine);
int16_t KODA_CompressLexEnd(int16_t sessionId);
void KODA_CompressLexAbort(int16_t sessionId);
}

#endif
