// Placeholder: replaced by the module implementation.
#include "engine/check.h"
#include "engine/koda.h"

extern "C" int16_t CheckText(const char* /*text*/, LexiconRecord** /*lexicons*/, uint32_t /*options*/, int32_t* /*cursor*/, char* /*wordBuffer*/, int32_t /*wordBufferSize*/, char* /*replacement*/, int32_t /*replacementSize*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t CheckOneWord(const char* /*word*/, LexiconRecord** /*lexicons*/, uint32_t /*options*/, char* /*replacement*/, int32_t /*replacementSize*/, int32_t* /*offset*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LookupWord(const char* /*word*/, LexiconRecord** /*lexicons*/, uint32_t /*options*/, char* /*replacement*/, int32_t /*replacementSize*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LookupLexicons(const char* /*word*/, const char* /*casePattern*/, LexiconRecord** /*lexicons*/, uint32_t /*options*/, char* /*replacement*/, int32_t /*replacementSize*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t ActionResult(int16_t /*action*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" bool IgnoreWord(const char* /*word*/, uint32_t /*options*/) { return false; }
extern "C" bool HasMixedCase(const char* /*word*/) { return false; }
extern "C" int32_t SplitSubWord(const char* /*word*/, uint32_t /*options*/, char* /*part*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t FindWordStart(const char* /*text*/, int32_t /*cursor*/, uint32_t /*options*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t ExtractWord(const char* /*text*/, int32_t /*cursor*/, uint32_t /*options*/, char* /*word*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t NextWord(const char* /*text*/, int32_t /*cursor*/, uint32_t /*options*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void PreviousWord(const char* /*text*/, int32_t /*cursor*/, uint32_t /*options*/, char* /*word*/, int32_t /*size*/) {}
