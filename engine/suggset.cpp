// Placeholder: replaced by the module implementation.
#include "engine/suggset.h"
#include "engine/koda.h"

extern "C" void SuggestionSetAdd(SuggestionSet* /*set*/, const char* /*word*/, int16_t /*score*/) {}
extern "C" void SuggestionSetRemove(SuggestionSet* /*set*/, const char* /*word*/) {}
bool SuggestionEntryScoreGreater(const SuggestionEntry& a, const SuggestionEntry& b) { return a.score > b.score; }
