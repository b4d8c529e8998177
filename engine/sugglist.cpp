// The suggestion-list writer of KODA_Suggest.
#include "engine/sugglist.h"

#include <cstring>

#include "engine/koda.h"
#include "support/log.h"
#include "support/port.h"

// Packs the set's leading entries, at most `stored`, into one buffer as NUL-terminated words, with
// an empty word closing the list.
int16_t SuggestionListWrite(const SuggestionSet& set, int32_t stored, char* suggestions,
                            int32_t bufferSize, uint16_t* scores) {
    int32_t written = 0;
    int32_t listed = 0;
    int32_t count = set.count < stored ? set.count : stored;
    for (int32_t i = 0; i < count; ++i) {
        const SuggestionEntry& entry = set.entries[i];
        int32_t length = PortStrNLen(entry.word, KODA_MAX_WORD);
        if (length == 0) continue;
        // The >= keeps a byte for the closing NUL: "cat" alone needs bufferSize 5.
        if (int64_t{written} + length + 1 >= bufferSize) {
            LogWrite("KODA_Suggest: buffer too small");
            return KODA_ERR_BUFFER_TOO_SMALL;
        }
        std::memcpy(suggestions + written, entry.word, static_cast<size_t>(length));
        suggestions[written + length] = '\0';
        written += length + 1;
        // Indexed by `listed`, not `i`, so skipped empty entries leave no gap between words and
        // scores.
        if (scores != nullptr) scores[listed] = static_cast<uint16_t>(entry.score);
        ++listed;
    }
    if (bufferSize > 0) suggestions[written] = '\0';
    return KODA_OK;
}
