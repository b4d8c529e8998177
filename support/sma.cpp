// Placeholder: replaced by the module implementation.
#include "support/sma.h"
#include "engine/koda.h"

extern "C" int16_t SmaInit(Sma* /*sma*/, uint32_t /*itemSize*/, uint32_t /*itemCount*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void* SmaAlloc(Sma* /*sma*/, uint32_t /*size*/) { return nullptr; }
extern "C" void SmaFreeAll(Sma* /*sma*/) {}
