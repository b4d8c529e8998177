// The entry walks shared by the text lexicon kinds.
#include "engine/entrywalk.h"

#include <cstring>

#include "engine/koda.h"
#include "support/port.h"

namespace {

// A null text counts as empty, so the size calculation and the writer agree on an entry that has
// no other word.
int32_t SafeLength(const char* text) {
    return text == nullptr ? 0 : PortStrLen(text);
}

// Appends `length` bytes at `*pos`, never past `end`.
void PutBytes(char** pos, const char* end, const char* bytes, int32_t length) {
    // `*pos` must not start beyond `end`; a piece that doesn't fit is cut to the room left, with
    // no sign to the caller.
    int32_t room = static_cast<int32_t>(end - *pos);
    int32_t n = length < room ? length : room;
    if (n > 0) std::memcpy(*pos, bytes, static_cast<size_t>(n));
    *pos += n;
}

void PutByte(char** pos, const char* end, char byte) {
    if (*pos < end) *(*pos)++ = byte;
}

}  // namespace

// The walk keeps the `pattern` and `matches` pointers, so both must outlive it. This must run
// before the first TextLexMatchEntry.
void TextLexMatchBegin(TextLexMatchWalk* walk, const char* pattern, int16_t caseSensitive,
                       SuggestionSet* matches) {
    walk->pattern = pattern;
    walk->caseSensitive = caseSensitive;
    walk->matches = matches;
    // For "ca?e" the fixed part is "ca", length 2. A pattern that starts with '?' has length 0, so
    // it gives no early stop.
    int32_t length = 0;
    while (pattern[length] != '\0' && pattern[length] != '?') ++length;
    if (length > KODA_MAX_WORD) length = KODA_MAX_WORD;
    walk->fixedLength = length;
    PortStrNCopy(walk->fixedPart, sizeof walk->fixedPart, pattern, length);
}

bool TextLexMatchEntry(const TextLexMatchWalk* walk, const char* entryWord, uint16_t action) {
    if (walk->caseSensitive != 0) {
        char wordPart[KODA_WORD_BUFFER];
        PortStrNCopy(wordPart, sizeof wordPart, entryWord, walk->fixedLength);
        // Stopping here is right only if entries arrive in ascending PortStrCmp order. With fixed
        // part "ca", "cat" is cut to "ca" and goes on, while "cow" is cut to "co" and ends the
        // walk.
        if (PortStrCmp(walk->fixedPart, wordPart) < 0) return false;
    }
    // An exclusion takes out only what the set already holds; an ignore entry handled later can
    // add the word again. Change entries do nothing here.
    if (action == KODA_ACTION_EXCLUDE) {
        SuggestionSetRemove(walk->matches, entryWord);
    } else if (action == KODA_ACTION_IGNORE) {
        int16_t score = walk->caseSensitive != 0
                            ? WildcardComparator(walk->pattern, entryWord)
                            : WildcardComparatorNoCase(walk->pattern, entryWord);
        if (score > 0) SuggestionSetAdd(walk->matches, entryWord, score);
    }
    return true;
}

void TextLexSuggestEntry(const char* word, WordComparator cb, SuggestionSet* suggestions,
                         const char* entryWord, uint16_t action, const char* otherWord) {
    // Change entries need an exact match with `word` and bypass `cb`; only ignore entries are
    // scored by it.
    switch (action) {
        case KODA_ACTION_AUTO_CHANGE:
        case KODA_ACTION_AUTO_CHANGE_MATCH_CASE:
        case KODA_ACTION_CONDITIONAL_CHANGE:
        case KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE:
            // The replacement stands at 99 whatever score it had: remove it
            // first, since the set keeps the score of a word already present.
            if (otherWord != nullptr && PortStrCmp(entryWord, word) == 0) {
                SuggestionSetRemove(suggestions, otherWord);
                SuggestionSetAdd(suggestions, otherWord, 99);
            }
            break;
        case KODA_ACTION_EXCLUDE:
            SuggestionSetRemove(suggestions, entryWord);
            break;
        case KODA_ACTION_IGNORE: {
            int16_t score = cb(word, entryWord);
            if (score > 0) SuggestionSetAdd(suggestions, entryWord, score);
            break;
        }
        default:
            break;
    }
}

// "teh" with "the" takes 3 + 2 + 3 + 1 = 9 bytes, and "cat" with null takes 6. The listing's final
// NUL is not counted, so a buffer needs one byte more than the sum of its entries.
int64_t TextLexListedEntrySize(const char* word, const char* otherWord) {
    return int64_t{SafeLength(word)} + 2 + SafeLength(otherWord) + 1;
}

void TextLexPutListedEntry(char** pos, const char* end, const char* word, uint16_t action,
                           const char* otherWord) {
    PutBytes(pos, end, word, SafeLength(word));
    PutByte(pos, end, '\t');
    PutByte(pos, end, static_cast<char>(action & 0xFF));
    if (otherWord != nullptr) PutBytes(pos, end, otherWord, SafeLength(otherWord));
    PutByte(pos, end, '\0');
}

void TextLexPutListEnd(char** pos, const char* end) {
    PutByte(pos, end, '\0');
}
