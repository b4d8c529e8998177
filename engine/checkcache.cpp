// The session's memory of recent word checks (see engine/checkcache.h).
#include "engine/checkcache.h"

#include <string.h>

#include "engine/check.h"
#include "support/alloc.h"
#include "support/log.h"

namespace {

// The largest replacement buffer a cached check takes (the replacement is
// checked into a scratch buffer of the caller's size); larger ones go
// uncached.
constexpr int32_t kScratchSize = 256;
// What the scratch buffer holds before a check: a check that leaves it so
// may not have written a replacement at all.
constexpr char kUntouched[] = "\x01";

uint32_t HashWord(const char* word, int32_t* length) {
    uint32_t h = 2166136261u;
    int32_t n = 0;
    for (; word[n] != '\0' && n <= KODA_MAX_WORD; ++n) {
        h = (h ^ static_cast<unsigned char>(word[n])) * 16777619u;
    }
    *length = n;
    return h;
}

// Whether checks against these lexicons may be kept at all.
bool CacheableLexicons(LexiconRecord** lexicons) {
    if (lexicons == nullptr) return false;
    for (LexiconRecord** lex = lexicons; *lex != nullptr; ++lex) {
        if ((*lex)->kind == LEX_KIND_FCLEX && (*lex)->u.fc.budget > 0) return false;
    }
    return true;
}

bool Holds(const CheckCacheSlot& slot, uint32_t epoch, uint32_t hash, int16_t size,
           const char* word, int32_t length) {
    return slot.epoch == epoch && slot.hash == hash && slot.replacementSize == size &&
           slot.wordLength == length &&
           memcmp(slot.word, word, static_cast<size_t>(length) + 1) == 0;
}

// A slot's answer; `text` is the replacement text it owns.
void Answer(const CheckCacheSlot& slot, const char* text, char* replacement, int32_t* offset) {
    if (slot.replacementState == CHECK_CACHE_AS_WORD) {
        memcpy(replacement, slot.word, static_cast<size_t>(slot.wordLength) + 1);
    } else if (slot.replacementState == CHECK_CACHE_OWN) {
        memcpy(replacement, text, strlen(text) + 1);
    }
    *offset = slot.offset;
}

// The tag of a word's hash in its set: the bits above the set number.
uint16_t TagOf(uint32_t hash) {
    return static_cast<uint16_t>(hash >> 16);
}

// Files a check's outcome, and the replacement text it owns (`text`, read
// only for CHECK_CACHE_OWN), in the way of set `set` that was used least
// recently, which is forgotten.
void Remember(CheckCache* cache, uint32_t set, const CheckCacheSlot& filled, const char* text) {
    CheckCacheTags& tags = cache->tags[set];
    int way = 1 - tags.lastUsed;
    cache->slots[set][way] = filled;
    if (filled.replacementState == CHECK_CACHE_OWN) {
        memcpy(cache->replacements[set][way], text, strlen(text) + 1);
    }
    tags.tags[way] = TagOf(filled.hash);
    tags.lastUsed = static_cast<uint8_t>(way);
}

}  // namespace

CheckCache* CheckCacheCreate(void) {
    // Zeroed memory: no slot holds the first epoch. A block this large comes
    // zeroed from the system untouched, so only the sets in use take pages.
    // One line more than the cache, so that its slots can start on a line.
    constexpr size_t kLine = alignof(CheckCache);
    void* block = KodaCalloc(1, sizeof(CheckCache) + kLine);
    if (block == nullptr) return nullptr;
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(block) + kLine - 1) & ~(kLine - 1);
    auto* cache = reinterpret_cast<CheckCache*>(aligned);
    cache->epoch = 1;
    cache->block = block;
    return cache;
}

void CheckCacheFree(CheckCache* cache) {
    if (cache != nullptr) KodaFree(cache->block);
}

void CheckCacheDrop(CheckCache* cache) {
    if (cache == nullptr) return;
    if (++cache->epoch == 0) {  // wrapped: clear the slots for real
        memset(cache->slots, 0, sizeof cache->slots);
        cache->epoch = 1;
    }
}

int16_t CheckCacheCheckWord(CheckCache* cache, const char* word, LexiconRecord** lexicons,
                            uint32_t options, char* replacement, int32_t replacementSize,
                            int32_t* offset) {
    int32_t length = 0;
    uint32_t hash = word != nullptr ? HashWord(word, &length) : 0;
    if (cache == nullptr || word == nullptr || length > CHECK_CACHE_MAX_WORD || *offset != 0 ||
        replacementSize > kScratchSize || !CacheableLexicons(lexicons)) {
        return CheckOneWord(word, lexicons, options, replacement, replacementSize, offset);
    }
    if (cache->options != options) {
        CheckCacheDrop(cache);
        cache->options = options;
    }
    bool withBuffer = replacement != nullptr && replacementSize >= 1;
    auto size = static_cast<int16_t>(withBuffer ? replacementSize : 0);
    uint32_t setIndex = hash & (CHECK_CACHE_SETS - 1);
    CheckCacheTags& tags = cache->tags[setIndex];
    uint16_t tag = TagOf(hash);
    for (int way = 0; way < CHECK_CACHE_WAYS; ++way) {
        if (tags.tags[way] != tag) continue;
        const CheckCacheSlot& slot = cache->slots[setIndex][way];
        if (!Holds(slot, cache->epoch, hash, size, word, length)) continue;
        tags.lastUsed = static_cast<uint8_t>(way);
        Answer(slot, cache->replacements[setIndex][way], replacement, offset);
        return slot.result;
    }

    // Checked into a scratch buffer of the caller's size, so that what the
    // check wrote, or that it wrote nothing, is known exactly.
    char scratch[kScratchSize];
    memcpy(scratch, kUntouched, sizeof kUntouched);
    uint32_t logged = LogWriteCount();
    int16_t result =
        CheckOneWord(word, lexicons, options, withBuffer ? scratch : nullptr, size, offset);
    bool quiet = LogWriteCount() == logged;
    bool untouched = withBuffer && strcmp(scratch, kUntouched) == 0;
    if (untouched) {
        if (!quiet) return result;  // wrote nothing (a word that only ever reads "\x01")
        // Wrote nothing, or wrote this very text: the check, which logged
        // nothing, is made again straight into the caller's buffer.
        *offset = 0;
        return CheckOneWord(word, lexicons, options, replacement, replacementSize, offset);
    }
    auto written = static_cast<int32_t>(withBuffer ? strlen(scratch) : 0);
    if (withBuffer) memcpy(replacement, scratch, static_cast<size_t>(written) + 1);
    if (!quiet || *offset < INT16_MIN || *offset > INT16_MAX) return result;

    CheckCacheSlot filled;
    filled.epoch = cache->epoch;
    filled.hash = hash;
    filled.offset = static_cast<int16_t>(*offset);
    filled.result = result;
    filled.replacementSize = size;
    memcpy(filled.word, word, static_cast<size_t>(length) + 1);
    filled.wordLength = static_cast<uint8_t>(length);
    filled.replacementState = CHECK_CACHE_NO_REPLACEMENT;
    if (withBuffer && strcmp(scratch, word) == 0) {
        filled.replacementState = CHECK_CACHE_AS_WORD;
    } else if (withBuffer) {
        if (written > CHECK_CACHE_MAX_REPLACEMENT) return result;
        filled.replacementState = CHECK_CACHE_OWN;
    }
    Remember(cache, setIndex, filled, scratch);
    return result;
}
