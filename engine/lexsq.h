// The lexicon compressor: writes compressed lexicon files (the format of
// engine/fclex.h) from a suffix file and plain word lists.
#ifndef ORTH_ENGINE_LEXSQ_H
#define ORTH_ENGINE_LEXSQ_H

#include <stdint.h>

#include "support/port.h"

struct LexSqSegmentNode {
    uint32_t start;  // file offset of the segment's first byte
    uint32_t size;
    LexSqSegmentNode* next;  // the node with the next greater key
    uint8_t key[3];
};

struct LexSqContext {
    char lexFileName[516];
    LexSqSegmentNode* segments;  // owned, ascending by key
    uint16_t numSegs;
    uint32_t dataOrigin;
    char simpleSuffixes[30][9];
    uint16_t numSimpleSuffixes;
    char extSuffixes[255][9];
    uint16_t numExtSuffixes;
    int16_t fileOpen;
    PortFile* file;
};

extern "C" {
int16_t LexSq_Init(LexSqContext* context, const char* lexFileName, const char* suffixFileName,
                   uint16_t language, int32_t* errLine);
int16_t LexSqFile(LexSqContext* context, const char* wordFileName, int32_t* errLine);
int16_t LexSq_End(LexSqContext* context);
void LexSq_Abort(LexSqContext* context);

// Session-level entry points.
int16_t KODA_CompressLexInit(int16_t sessionId, const char* lexFileName, const char* suffixFileName,
                             uint16_t language, int32_t* errLine);
int16_t KODA_CompressLexFile(int16_t sessionId, const char* wordFileName, int32_t* errLine);
int16_t KODA_CompressLexEnd(int16_t sessionId);
void KODA_CompressLexAbort(int16_t sessionId);
}

#endif
