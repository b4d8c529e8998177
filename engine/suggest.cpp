// Placeholder: replaced by the module implementation.
#include "engine/suggest.h"
#include "engine/koda.h"

extern "C" void SuggestEngine(const char* /*word*/, int16_t /*depth*/, LexiconRecord** /*lexicons*/, uint32_t /*options*/, SuggestionSet* /*set*/) {}
