// Placeholder: replaced by the module implementation.
#include "engine/smtlex.h"
#include "engine/koda.h"

extern "C" int16_t SmtlexInit(SmtlexRecord* /*lex*/, SmtlexEntry* /*words*/, int32_t /*numWords*/, int32_t /*capacity*/, uint16_t /*language*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexAddWord(SmtlexRecord* /*lex*/, const char* /*word*/, uint16_t /*action*/, const char* /*otherWord*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexLookupWord(SmtlexRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexFindMatches(SmtlexRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexSuggest(SmtlexRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexClose(SmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexClear(SmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t SmtlexDeleteWord(SmtlexRecord* /*lex*/, const char* /*word*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t SmtlexGetWords(SmtlexRecord* /*lex*/, char* /*bfr*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t SmtlexGetWordsSize(SmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t SmtlexGetLanguage(SmtlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
