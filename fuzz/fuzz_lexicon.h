// What the text walk and the check and suggest fuzz targets share: the
// option word at the head of an input, and a memory lexicon with an entry of
// every action, so that the fuzzed words meet accepted, excluded and changed
// ones (Windows-1252 bytes).
#ifndef ORTH_FUZZ_FUZZ_LEXICON_H
#define ORTH_FUZZ_FUZZ_LEXICON_H

#include <stdint.h>
#include <stdlib.h>

#include "engine/api.h"

namespace fuzzlexicon {

struct Entry {
    const char* word;
    uint16_t action;
    const char* other;
};

inline constexpr Entry kEntries[] = {
    {"the", 'i', nullptr},      {"there", 'i', nullptr},  {"their", 'i', nullptr},
    {"cat", 'i', nullptr},      {"don't", 'i', nullptr},  {"well-known", 'i', nullptr},
    {"caf\xe9", 'i', nullptr},  {"Paris", 'i', nullptr},  {"amp", 'i', nullptr},
    {"nbsp", 'i', nullptr},     {"e-mail", 'i', nullptr}, {"www", 'i', nullptr},
    {"McDonald", 'i', nullptr}, {"NASA", 'i', nullptr},   {"o'clock", 'i', nullptr},
    {"x", 'i', nullptr},        {"teh", 'A', "the"},      {"recieve", 'C', "receive"},
    {"colour", 'a', "color"},   {"thier", 'c', "their"},  {"aint", 'e', nullptr},
};

// The four bytes at `data` as a little-endian option word.
inline uint32_t LoadOptions(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

// Creates the memory lexicon in the session; aborts when it cannot.
inline int16_t CreateMemoryLexicon(int16_t session) {
    int16_t lexId = KODA_CreateLex(session, nullptr, KODA_DEFAULT_LANGUAGE);
    if (lexId < 0) abort();
    for (const Entry& e : kEntries) {
        if (KODA_AddToLex(session, lexId, e.word, e.action, e.other) < 0) abort();
    }
    return lexId;
}

}  // namespace fuzzlexicon

#endif
