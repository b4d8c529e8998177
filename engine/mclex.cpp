// Placeholder: replaced by the module implementation.
#include "engine/mclex.h"
#include "engine/koda.h"

extern "C" int16_t MclexScanSegment(const uint8_t* /*data*/, uint32_t /*size*/, const uint8_t /*key*/[3], uint16_t /*charWidth*/, const ClexSuffixes* /*suffixes*/, const char* /*keyWord*/, ClexScanCallback /*callback*/, void* /*context*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MclexInit(MclexRecord* /*lex*/, const SegmentEntry* /*segTbl*/, int32_t /*numSegs*/, uint16_t /*language*/, uint16_t /*charWidth*/, const char* const* /*simpleSuffixes*/, int32_t /*numSimpleSuffixes*/, const char* const* /*extSuffixes*/, int32_t /*numExtSuffixes*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MclexClose(MclexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MclexLookupWord(MclexRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MclexFindMatches(MclexRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MclexSuggest(MclexRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t MclexGetLanguage(MclexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
