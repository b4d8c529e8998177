// Placeholder: replaced by the module implementation.
#include "engine/lexsq.h"
#include "engine/koda.h"

extern "C" int16_t LexSq_Init(LexSqContext* /*context*/, const char* /*lexFileName*/, const char* /*suffixFileName*/, uint16_t /*language*/, int32_t* /*errLine*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexSqFile(LexSqContext* /*context*/, const char* /*wordFileName*/, int32_t* /*errLine*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexSq_End(LexSqContext* /*context*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void LexSq_Abort(LexSqContext* /*context*/) {}
extern "C" int16_t KODA_CompressLexInit(int16_t /*sessionId*/, const char* /*lexFileName*/, const char* /*suffixFileName*/, uint16_t /*language*/, int32_t* /*errLine*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_CompressLexFile(int16_t /*sessionId*/, const char* /*wordFileName*/, int32_t* /*errLine*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_CompressLexEnd(int16_t /*sessionId*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void KODA_CompressLexAbort(int16_t /*sessionId*/) {}
