// The similarity score of a suggestion.
#include "engine/suggest_score.h"

#include <string.h>

#include "support/port.h"

namespace {

// Two texts are scored by the longest sequence of bytes they share in order, relative to their
// combined length, and lowered again when the lengths differ; bytes are compared exactly, so case
// counts.
constexpr int32_t kLcsTextLimit = 99;  // the LCS table holds texts of up to 99 characters

}  // namespace

int32_t LcsLength(const char* a, const char* b) {
    int32_t m = PortStrNLen(a, kLcsTextLimit);
    int32_t n = PortStrNLen(b, kLcsTextLimit);
    static_assert(kLcsTextLimit < 100);
    // Cell [i][j] holds the result for the first i bytes of a and the first j of b; only cells up
    // to [m][n] are ever set.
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
        if (memcmp(word, suggestion, static_cast<size_t>(m)) == 0) return 100;
    } else {
        difference = m > n ? m - n : n - m;
    }
    // Both texts are non-empty here, so m + n is at least 2. "cat" and "cats" share 3 bytes: 600 /
    // 7 gives 85, and the length difference of 1 lowers it to 6 * 85 / 7 = 72.
    int32_t score = (200 * LcsLength(word, suggestion)) / (m + n);
    if (difference != 0) score = ((m + n - difference) * score) / (m + n);
    return static_cast<uint16_t>(score);
}
