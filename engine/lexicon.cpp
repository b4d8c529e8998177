// Placeholder: replaced by the module implementation.
#include "engine/lexicon.h"
#include "engine/koda.h"

extern "C" int16_t LexAddWord(LexiconRecord* /*lex*/, const char* /*word*/, uint16_t /*action*/, const char* /*otherWord*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexLookupWord(LexiconRecord* /*lex*/, const char* /*word*/, int16_t /*caseSensitive*/, char* /*otherWord*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexFindMatches(LexiconRecord* /*lex*/, const char* /*pattern*/, int16_t /*caseSensitive*/, SuggestionSet* /*matches*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexSuggest(LexiconRecord* /*lex*/, const char* /*word*/, int32_t /*depth*/, WordComparator /*cb*/, SuggestionSet* /*suggestions*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexClose(LexiconRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexGetFileName(LexiconRecord* /*lex*/, char* /*buffer*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexSaveAs(LexiconRecord* /*lex*/, const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexClear(LexiconRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexDeleteWord(LexiconRecord* /*lex*/, const char* /*word*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t LexGetWords(LexiconRecord* /*lex*/, char* /*bfr*/, int32_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t LexGetWordsSize(LexiconRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t LexGetLanguage(LexiconRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t LexSync(LexiconRecord* /*lex*/) { return KODA_ERR_UNSUPPORTED; }
