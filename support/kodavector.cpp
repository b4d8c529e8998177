// Placeholder: replaced by the module implementation.
#include "support/kodavector.h"
#include "engine/koda.h"

extern "C" int16_t KodaVectorInit(KodaVector* /*vector*/, uint32_t /*elementSize*/, int32_t /*initialCapacity*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void KodaVectorFree(KodaVector* /*vector*/) {}
extern "C" int16_t KodaVectorReserve(KodaVector* /*vector*/, int32_t /*wanted*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KodaVectorSet(KodaVector* /*vector*/, int32_t /*index*/, const void* /*element*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t KodaVectorAppend(KodaVector* /*vector*/, const void* /*element*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KodaVectorInsert(KodaVector* /*vector*/, int32_t /*index*/, const void* /*element*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t KodaVectorRemove(KodaVector* /*vector*/, int32_t /*index*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void KodaVectorClear(KodaVector* /*vector*/) {}
extern "C" void* KodaVectorSearch(const KodaVector* /*vector*/, const void* /*key*/, KodaVectorCompare /*cmp*/) { return nullptr; }
extern "C" void KodaVectorSort(KodaVector* /*vector*/, KodaVectorCompare /*cmp*/) {}
extern "C" void* KodaVectorAt(const KodaVector* /*vector*/, int32_t /*index*/) { return nullptr; }
