// Placeholder: replaced by the module implementation.
#include "engine/mfclex.h"
#include "engine/koda.h"

extern "C" int16_t MfclexOpen(MfclexRecord* /*lex*/, const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MfclexClose(MfclexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void MfclexFree(MfclexRecord* /*lex*/) {}
extern "C" int16_t MfclexLookupWord(MfclexRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MfclexFindMatches(MfclexRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MfclexSuggest(MfclexRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t MfclexGetFileName(MfclexRecord* /*lex*/, char* /*buffer*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t MfclexGetLanguage(MfclexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
