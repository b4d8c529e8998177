// Word normalisation: HTML character entity references are decoded into
// single characters and an English possessive ending is taken off before a
// word is looked up; the ending goes back onto the replacement afterwards.
// Case matching makes a target word follow the case of a pattern word.
#include "engine/normalize.h"

#include <iterator>

#include "engine/chartab.h"
#include "engine/koda.h"
#include "support/port.h"
#include "support/search.h"

namespace {

// The entity names decoding knows are those of the character rules.
using orthchars::kApostropheReference;
using orthchars::kEntityNames;
constexpr int kEntityCount = static_cast<int>(std::size(kEntityNames));
static_assert(kEntityCount == 62);

// Decoding compares a name on its first 6 characters only.
constexpr int kEntityNameCompared = 6;
// Entity names that are collected from text keep at most this many characters.
constexpr int kMaxEntityName = 80;

// Unsigned byte comparison, usable in constant expressions.
constexpr int CompareBytes(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

constexpr bool NamesFitTheComparedLength() {
    for (const orthchars::EntityName& entity : kEntityNames) {
        int length = 0;
        while (entity.name[length] != '\0') ++length;
        if (length > kEntityNameCompared) return false;
    }
    return true;
}
static_assert(NamesFitTheComparedLength(), "a name is found by its compared characters");

// Index of the row whose name equals `name` in full, or -1.
int FindEntity(const char* name) {
    return KodaBinarySearch(static_cast<int32_t>(kEntityCount),
                            [&](int32_t i) { return CompareBytes(name, kEntityNames[i].name); });
}

// The character a numeric reference "#123" or "#-5" stands for: the decimal
// number after the '#', up to the first non-digit, modulo 256. The value is
// gathered modulo 2^32, which leaves it unchanged modulo 256.
unsigned char NumericReferenceValue(const char* name) {
    const char* p = name + 1;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    uint32_t value = 0;
    for (; CharIsDigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<unsigned char>(value & 0xFFu);
}

// Decodes the entity references of `word` into `out` (81 bytes). An unknown
// reference is copied through; a reference left open at the end is dropped.
int32_t DecodeEntities(const char* word, char* out) {
    int32_t length = 0;
    bool ended = false;
    auto emit = [&](unsigned char c) {
        if (ended || length >= KODA_MAX_WORD) return;
        // A reference to character 0 ends the word, as the terminator would.
        if (c == 0) {
            ended = true;
            return;
        }
        out[length++] = static_cast<char>(c);
    };

    bool inEntity = false;
    int32_t entityStart = 0;
    char name[kMaxEntityName + 1];
    int32_t nameLength = 0;

    for (int32_t i = 0; word[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        if (c == '&') {
            inEntity = true;
            entityStart = i;
            nameLength = 0;
        } else if (!inEntity) {
            emit(c);
        } else if (c != ';') {
            if (nameLength < kMaxEntityName) name[nameLength++] = static_cast<char>(c);
        } else {
            inEntity = false;
            name[nameLength] = '\0';
            if (name[0] == '#') {
                emit(NumericReferenceValue(name));
            } else {
                int16_t code = EntityLookup(name);
                if (code >= 0) {
                    emit(static_cast<unsigned char>(code));
                } else {
                    // Not a reference after all: the '&' stands for itself and
                    // the scan resumes just after it.
                    emit('&');
                    i = entityStart;
                }
            }
        }
    }
    out[length] = '\0';
    return length;
}

// Length of the word once a possessive ending ('s, 'S or a lone trailing
// apostrophe) is taken off.
int32_t StripPossessive(const char* word, int32_t length) {
    if (length < 2) return length;
    unsigned char last = static_cast<unsigned char>(word[length - 1]);
    unsigned char beforeLast = static_cast<unsigned char>(word[length - 2]);
    if (IsLetterS(last) && IsApostrophe(beforeLast)) return length - 2;
    if (IsApostrophe(last)) return length - 1;
    return length;
}

// The folded base letter of `c` when it has one that differs from it.
unsigned char Unaccented(unsigned char c) {
    unsigned char base = CharFoldedBase(c);
    return (base != 0 && base != c) ? base : c;
}

// Whether every letter of the pattern is upper case; a pattern without
// letters counts as capitals.
bool IsInCapitals(const unsigned char* pattern) {
    for (; *pattern != 0; ++pattern) {
        if (CharIsLetter(*pattern) && !CharIsUpper(*pattern)) return false;
    }
    return true;
}

unsigned char ToUpperMaybeUnaccented(unsigned char c, bool keepAccents) {
    unsigned char upper = CharToUpper(c);
    return keepAccents ? upper : Unaccented(upper);
}

void MatchWholeWord(const unsigned char* pattern, bool keepAccents, unsigned char* target) {
    bool inCapitals = IsInCapitals(pattern);
    if (!inCapitals && CharIsUpper(pattern[0])) {
        if (target[0] != 0) target[0] = ToUpperMaybeUnaccented(target[0], keepAccents);
    } else if (inCapitals && pattern[0] != 0 && pattern[1] != 0) {
        for (unsigned char* t = target; *t != 0; ++t) *t = ToUpperMaybeUnaccented(*t, keepAccents);
    }
}

void MatchPerCharacter(const unsigned char* pattern, bool keepAccents, unsigned char* target) {
    // The walk stays on the pattern's last character once it gets there; an
    // empty pattern acts as one lower-case character.
    const unsigned char* p = pattern;
    for (unsigned char* t = target; *t != 0; ++t) {
        if (CharIsUpper(*p)) {
            unsigned char upper = CharToUpper(*t);
            *t = (!keepAccents && CharIsLetter(upper)) ? Unaccented(upper) : upper;
        } else {
            *t = CharToLower(*t);
        }
        if (p[0] != 0 && p[1] != 0) ++p;
    }
}

// Replaces every upper-case character by its base letter as the map holds it.
void UnaccentCapitals(unsigned char* target) {
    for (unsigned char* t = target; *t != 0; ++t) {
        if (!CharIsUpper(*t)) continue;
        unsigned char base = CharBaseLetter(*t);
        if (base != 0) *t = base;
    }
}

}  // namespace

int16_t NormalizeWord(const char* word, uint32_t options, char* output) {
    char decoded[KODA_WORD_BUFFER];
    int32_t length;
    if (options & KODA_OPT_HTML) {
        length = DecodeEntities(word, decoded);
    } else {
        PortStrNCopy(decoded, KODA_WORD_BUFFER, word, KODA_MAX_WORD);
        length = PortStrLen(decoded);
    }
    if (options & KODA_OPT_STRIP_POSSESSIVES) {
        length = StripPossessive(decoded, length);
        decoded[length] = '\0';
    }
    PortStrCopy(output, KODA_WORD_BUFFER, decoded);
    return static_cast<int16_t>(length);
}

void RestorePossessive(const char* rawWord, uint32_t options, char* replacement, int32_t size) {
    if (!(options & KODA_OPT_STRIP_POSSESSIVES) || replacement == nullptr || size < 1) return;
    int32_t rawLength = PortStrLen(rawWord);
    if (rawLength < 2) return;

    unsigned char last = static_cast<unsigned char>(rawWord[rawLength - 1]);
    unsigned char beforeLast = static_cast<unsigned char>(rawWord[rawLength - 2]);
    unsigned char apostrophe;
    unsigned char letterS;
    if (IsApostrophe(beforeLast) && IsLetterS(last)) {  // John's
        apostrophe = beforeLast;
        letterS = last;
    } else if (IsLetterS(beforeLast) && IsApostrophe(last)) {  // dogs'
        apostrophe = last;
        letterS = beforeLast;
    } else {
        return;
    }

    int32_t length = PortStrLen(replacement);
    bool endsInS = length > 0 && IsLetterS(static_cast<unsigned char>(replacement[length - 1]));
    PortStrAppendChar(replacement, size, static_cast<int16_t>(apostrophe));
    if (!endsInS) PortStrAppendChar(replacement, size, static_cast<int16_t>(letterS));
}

void MatchCase(const char* pattern, int16_t perCharacter, int16_t keepAccents, char* target) {
    // The pattern may be the target itself: work from a copy of it.
    char patternCopy[KODA_WORD_BUFFER];
    PortStrCopy(patternCopy, KODA_WORD_BUFFER, pattern);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(patternCopy);
    unsigned char* t = reinterpret_cast<unsigned char*>(target);
    bool keep = keepAccents != 0;

    if (perCharacter != 0) {
        MatchPerCharacter(p, keep, t);
    } else {
        MatchWholeWord(p, keep, t);
    }
    if (!keep) UnaccentCapitals(t);
}

int16_t EntityLookup(const char* name) {
    char compared[kEntityNameCompared + 1];
    PortStrNCopy(compared, sizeof compared, name, kEntityNameCompared);
    int row = FindEntity(compared);
    return row < 0 ? static_cast<int16_t>(-1) : static_cast<int16_t>(kEntityNames[row].code);
}

bool IsEntityName(const char* name) {
    return FindEntity(name) >= 0 || PortStrCmp(name, kApostropheReference) == 0;
}
