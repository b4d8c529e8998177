// Placeholder: replaced by the module implementation.
#include "engine/api.h"
#include "engine/koda.h"

extern "C" int32_t EngineLockEnter(void) { return KODA_ERR_UNSUPPORTED; }
extern "C" void EngineLockLeave(int32_t /*token*/) {}
extern "C" int32_t EngineInit(int32_t /*a*/, int32_t /*b*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" SessionRecord* SessionLookup(int16_t /*sessionId*/) { return nullptr; }
extern "C" LexiconRecord** SessionLexiconList(SessionRecord* /*session*/) { return nullptr; }
extern "C" int16_t KODA_OpenSession(void) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_CloseSession(int16_t /*sessionId*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t KODA_GetOption(int16_t /*sessionId*/, uint32_t /*optionId*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t KODA_SetOption(int16_t /*sessionId*/, uint32_t /*optionId*/, uint32_t /*value*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_OpenLex(int16_t /*sessionId*/, const char* /*fileName*/, int32_t /*memoryLimit*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_CreateLex(int16_t /*sessionId*/, const char* /*fileName*/, uint16_t /*language*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_CloseLex(int16_t /*sessionId*/, int16_t /*lexId*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_AddToLex(int16_t /*sessionId*/, int16_t /*lexId*/, const char* /*word*/, uint16_t /*action*/, const char* /*otherWord*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_CheckWord(int16_t /*sessionId*/, const char* /*word*/, char* /*replacement*/, int16_t /*replacementSize*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KODA_Suggest(int16_t /*sessionId*/, const char* /*word*/, int16_t /*depth*/, char* /*suggestions*/, int32_t /*bufferSize*/, uint16_t* /*scores*/, int16_t /*most*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" LexiconRecord* SessionLexicon(int16_t /*sessionId*/, int16_t /*lexId*/) { return nullptr; }
