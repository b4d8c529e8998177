// Placeholder: replaced by the module implementation.
#include "engine/dftlex.h"
#include "engine/koda.h"

extern "C" int16_t DftlexOpen(DftlexRecord* /*lex*/, const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexCreate(DftlexRecord* /*lex*/, const char* /*fileName*/, uint16_t /*language*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexReloadIfChanged(DftlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexLoad(PortFile* /*file*/, DftlexRecord* /*lex*/, int16_t /*merge*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexSave(DftlexRecord* /*lex*/, const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void DftlexParseHeader(const char* /*line*/, uint16_t* /*language*/) {}
extern "C" const char* DftlexNextToken(const char* /*text*/, char* /*buffer*/, int32_t /*size*/) { return nullptr; }
extern "C" int16_t DftlexAddWord(DftlexRecord* /*lex*/, const char* /*word*/, uint16_t /*action*/, const char* /*otherWord*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexLookupWord(DftlexRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexFindMatches(DftlexRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexSuggest(DftlexRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexClose(DftlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexGetFileName(DftlexRecord* /*lex*/, char* /*buffer*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexSaveAs(DftlexRecord* /*lex*/, const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexClear(DftlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexDeleteWord(DftlexRecord* /*lex*/, const char* /*word*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t DftlexGetWords(DftlexRecord* /*lex*/, char* /*bfr*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t DftlexGetWordsSize(DftlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t DftlexGetLanguage(DftlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t DftlexSync(DftlexRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
