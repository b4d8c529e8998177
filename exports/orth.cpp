// The ten exported functions. Each forwards to the engine operation of the
// same name with the prefix KODA_; ORTH_OpenLex fixes the memory limit and
// ORTH_Suggest counts and scores the suggestions itself.
#include "orth.h"

#include <cstring>

#include "engine/api.h"
#include "exports/suggest_score.h"
#include "support/port.h"

namespace {

constexpr int kMostSuggestions = 5;
constexpr int kLcsTextLimit = 99;  // the LCS table holds texts of up to 99 characters
constexpr int kWorkAreaSize = 81;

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

int32_t LcsLength(const char* a, const char* b) {
    int32_t m = PortStrNLen(a, kLcsTextLimit);
    int32_t n = PortStrNLen(b, kLcsTextLimit);
    static_assert(kLcsTextLimit < 100);
    int32_t table[100][100];
    for (int32_t i = 0; i <= m; ++i) table[i][0] = 0;
    for (int32_t j = 0; j <= n; ++j) table[0][j] = 0;
    for (int32_t i = 1; i <= m; ++i) {
        for (int32_t j = 1; j <= n; ++j) {
            if (a[i - 1] == b[j - 1]) {
                table[i][j] = table[i - 1][j - 1] + 1;
            } else if (table[i][j - 1] > table[i - 1][j]) {
                table[i][j] = table[i][j - 1];
            } else {
                table[i][j] = table[i - 1][j];
            }
        }
    }
    return table[m][n];
}

uint16_t SuggestScore(const char* word, const char* suggestion) {
    if (word == nullptr || suggestion == nullptr || word[0] == '\0' || suggestion[0] == '\0') {
        return 0;
    }
    // A text of 100 characters or more is scored on its first 99.
    int32_t m = PortStrNLen(word, kLcsTextLimit);
    int32_t n = PortStrNLen(suggestion, kLcsTextLimit);
    int32_t difference = 0;
    if (m == n) {
        if (std::memcmp(word, suggestion, static_cast<size_t>(m)) == 0) return 100;
    } else {
        difference = m > n ? m - n : n - m;
    }
    int32_t score = (200 * LcsLength(word, suggestion)) / (m + n);
    if (difference != 0) score = ((m + n - difference) * score) / (m + n);
    return static_cast<uint16_t>(score);
}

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

ORTH_API int16_t ORTH_CALL ORTH_OpenSession(void) { return KODA_OpenSession(); }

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
            std::memcpy(workArea, entry,
                        static_cast<size_t>(length < kWorkAreaSize - 1 ? length : kWorkAreaSize - 1));
            scores[0] = SuggestScore(word, workArea);
            ++scores;
        });
    }
    if (count != nullptr) *count = listed;
    return result;
}

}  // extern "C"
