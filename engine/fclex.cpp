// Placeholder: replaced by the module implementation.
#include "engine/fclex.h"
#include "engine/koda.h"

extern "C" uint32_t SwapBigEndian32(uint32_t /*value*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" uint16_t SwapBigEndian16(uint16_t /*value*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t FclexProbe(const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t FclexOpen(FclexRecord* /*lex*/, const char* /*fileName*/, int32_t /*memoryLimit*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t FclexClose(FclexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void FclexDiscard(FclexRecord* /*lex*/) {}
extern "C" int16_t FclexLookupWord(FclexRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t FclexFindMatches(FclexRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t FclexSuggest(FclexRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t FclexGetFileName(FclexRecord* /*lex*/, char* /*buffer*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t FclexGetLanguage(FclexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
