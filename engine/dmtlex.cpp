// Placeholder: replaced by the module implementation.
#include "engine/dmtlex.h"
#include "engine/koda.h"

extern "C" int16_t DmtlexCreate(DmtlexRecord* /*lex*/, int32_t /*initialCapacity*/, uint16_t /*language*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexAddWord(DmtlexRecord* /*lex*/, const char* /*word*/, uint16_t /*action*/, const char* /*otherWord*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexLookupWord(DmtlexRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexFindMatches(DmtlexRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexSuggest(DmtlexRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexClose(DmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexClear(DmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DmtlexDeleteWord(DmtlexRecord* /*lex*/, const char* /*word*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t DmtlexGetWords(DmtlexRecord* /*lex*/, char* /*bfr*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t DmtlexGetWordsSize(DmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t DmtlexGetLanguage(DmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
