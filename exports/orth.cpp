// The ten exported functions. Each forwards to the engine operation of the
// same name with the prefix KODA_; ORTH_OpenLex fixes the memory limit and
// ORTH_Suggest counts and scores the suggestions itself.
#include "orth.h"

#include <cstring>

#include "engine/api.h"
#include "engine/suggest_score.h"

namespace {

constexpr int kMostSuggestions = KODA_MAX_SUGGESTIONS;
constexpr int kWorkAreaSize = KODA_WORD_BUFFER;

// Walks the written list, never past bufferSize: each entry is the bytes up
// to its NUL; an empty entry, or one without a NUL inside the buffer, ends
// the list. Calls `visit` with each suggestion's start and length.
template <typename Visit>
int16_t WalkSuggestions(const char* buffer, int32_t bufferSize, Visit visit) {
    int16_t count = 0;
    int32_t offset = 0;
    while (count < kMostSuggestions && offset < bufferSize && buffer[offset] != '\0') {
        const char* entry = buffer + offset;
        const void* end = std::memchr(entry, '\0', static_cast<size_t>(bufferSize - offset));
        if (end == nullptr) break;
        int32_t length = static_cast<int32_t>(static_cast<const char*>(end) - entry);
        visit(entry, length);
        ++count;
        offset += length + 1;
    }
    return count;
}

}  // namespace

extern "C" {

ORTH_API int16_t ORTH_CALL ORTH_AddToLex(int16_t sessionId, int16_t lexId, const char* word,
                                         uint16_t action, const char* otherWord) {
    return KODA_AddToLex(sessionId, lexId, word, action, otherWord);
}

ORTH_API int16_t ORTH_CALL ORTH_CheckWord(int16_t sessionId, const char* word, char* replacement,
                                          int16_t replacementSize) {
    return KODA_CheckWord(sessionId, word, replacement, replacementSize);
}

ORTH_API int16_t ORTH_CALL ORTH_CloseLex(int16_t sessionId, int16_t lexId) {
    return KODA_CloseLex(sessionId, lexId);
}

ORTH_API int16_t ORTH_CALL ORTH_CloseSession(int16_t sessionId) {
    return KODA_CloseSession(sessionId);
}

ORTH_API int16_t ORTH_CALL ORTH_CreateLex(int16_t sessionId, const char* fileName,
                                          uint16_t language) {
    return KODA_CreateLex(sessionId, fileName, language);
}

ORTH_API int32_t ORTH_CALL ORTH_GetOption(int16_t sessionId, uint32_t optionId) {
    return KODA_GetOption(sessionId, optionId);
}

// Compressed lexicons opened here are always file-based, without a budget.
ORTH_API int16_t ORTH_CALL ORTH_OpenLex(int16_t sessionId, const char* fileName) {
    return KODA_OpenLex(sessionId, fileName, 0);
}

ORTH_API int16_t ORTH_CALL ORTH_OpenSession(void) {
    return KODA_OpenSession();
}

ORTH_API int32_t ORTH_CALL ORTH_SetOption(int16_t sessionId, uint32_t optionId, uint32_t value) {
    return KODA_SetOption(sessionId, optionId, value);
}

ORTH_API int16_t ORTH_CALL ORTH_Suggest(int16_t sessionId, const char* word, char* suggestions,
                                        int32_t bufferSize, int16_t depth, int16_t* count,
                                        uint16_t* scores) {
    // Without a buffer there is nothing to write into, whatever size is claimed.
    if (suggestions == nullptr) bufferSize = 0;
    uint16_t engineScores[kMostSuggestions];
    int16_t result = KODA_Suggest(sessionId, word, depth, suggestions, bufferSize, engineScores,
                                  kMostSuggestions);

    // The count and scores describe the buffer as it stands, whatever the result.
    int16_t listed = 0;
    if (bufferSize > 0) {
        listed = WalkSuggestions(suggestions, bufferSize, [&](const char* entry, int32_t length) {
            if (scores == nullptr || word == nullptr) return;
            char workArea[kWorkAreaSize] = {};
            std::memcpy(
                workArea, entry,
                static_cast<size_t>(length < kWorkAreaSize - 1 ? length : kWorkAreaSize - 1));
            scores[0] = SuggestScore(word, workArea);
            ++scores;
        });
    }
    if (count != nullptr) *count = listed;
    return result;
}

}  // extern "C"
