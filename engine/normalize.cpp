// Placeholder: replaced by the module implementation.
#include "engine/normalize.h"
#include "engine/koda.h"

extern "C" int16_t NormalizeWord(const char* /*word*/, uint32_t /*options*/, char* /*output*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void RestorePossessive(const char* /*rawWord*/, uint32_t /*options*/, char* /*replacement*/, int32_t /*size*/) {}
extern "C" void MatchCase(const char* /*pattern*/, int16_t /*perCharacter*/, int16_t /*keepAccents*/, char* /*target*/) {}
extern "C" int16_t EntityLookup(const char* /*name*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" bool IsEntityName(const char* /*name*/) { return false; }
