// Placeholder: replaced by the module implementation.
#include "engine/clex.h"
#include "engine/koda.h"

extern "C" int16_t ClexCheckCallback(const char* /*keyWord*/, const char* /*checkWord*/, void* /*context*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t ClexMatchCallback(const char* /*pattern*/, const char* /*curWord*/, void* /*context*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t ClexSuggestCallback(const char* /*keyWord*/, const char* /*curWord*/, void* /*context*/) { return KODA_ERR_UNSUPPORTED; }
