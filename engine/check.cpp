// Word checking: decides whether a word is acceptable under the session's
// options, asking the lexicons in list order, and shapes a replacement.
#include "engine/check.h"

#include <string.h>

#include "engine/chartab.h"
#include "engine/koda.h"
#include "engine/normalize.h"
#include "support/port.h"

namespace {

// The accent walk of a word in capitals tries every combination of capital
// variants, which grows with the product of the variants per position, and a
// run-together search may start such a walk for every part it tries. So
// that a long word in capitals cannot keep a check busy for ages, the walks
// of one check try at most this many variants in all (ordinary words need
// far fewer).
constexpr int32_t kVariantBudget = 1024;
// The SS pairs of a word in capitals that may each stand for ß.
constexpr int32_t kMostSharpSPairs = 4;

// A run-together search remembers the right parts that failed, so a word's
// cuts cost at most (80 tails) x (78 cuts) checks of parts. The part split
// at hyphens and apostrophes starts a new search for each rest, and a word
// made of many short parts would then take exponentially many; so the cuts
// and splits of one check are bounded too, above anything a single search
// can need. A check that runs out counts the rest as not acceptable.
constexpr int32_t kPartBudget = 8192;

// The variants that the accent walks of one check may still try, and the
// cuts and splits it may still make.
struct VariantBudget {
    int32_t left = kVariantBudget;
    int32_t partsLeft = kPartBudget;

    bool Spend() {
        if (left <= 0) return false;
        --left;
        return true;
    }
    bool SpendPart() {
        if (partsLeft <= 0) return false;
        --partsLeft;
        return true;
    }
};

bool HasReplacement(const char* replacement, int32_t size) {
    return replacement != nullptr && size >= 1;
}

const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

bool ContainsDigit(const char* word) {
    for (const unsigned char* p = Bytes(word); *p != 0; ++p) {
        if (CharIsDigit(*p)) return true;
    }
    return false;
}

bool ContainsLetter(const char* word) {
    for (const unsigned char* p = Bytes(word); *p != 0; ++p) {
        if (CharIsLetter(*p)) return true;
    }
    return false;
}

// Every character upper case (so a digit, hyphen or apostrophe rules it out);
// a letter without another case (ß) counts as one.
bool AllCharactersUpper(const char* word) {
    const unsigned char* p = Bytes(word);
    if (*p == 0) return false;
    for (; *p != 0; ++p) {
        if (!CharIsUpper(*p) && !CharIsCaselessLetter(*p)) return false;
    }
    return true;
}

// Every letter upper case; characters that are not letters, and letters
// without another case, do not count.
bool AllLettersUpper(const char* word) {
    for (const unsigned char* p = Bytes(word); *p != 0; ++p) {
        if (CharIsLetter(*p) && !CharIsUpper(*p) && !CharIsCaselessLetter(*p)) return false;
    }
    return true;
}

// The characters after the last '.' are 2 to 4 letters or digits: readme.txt.
bool HasShortLastDotPart(const char* word) {
    const char* dot = PortStrRChr(word, '.');
    if (dot == nullptr) return false;
    int32_t count = 0;
    for (const unsigned char* p = Bytes(dot + 1); *p != 0; ++p) {
        if (!CharIsLetterOrDigit(*p)) return false;
        ++count;
    }
    return count >= 2 && count <= 4;
}

// The first ':' is followed by "//": a URL scheme.
bool HasSchemeSeparator(const char* word) {
    const char* colon = PortStrChr(word, ':');
    return colon != nullptr && colon[1] == '/' && colon[2] == '/';
}

// The characters before the first '/', back to the nearest '.' or the start,
// are 2 to 4 letters: abc/def, www.example.com/index.
bool HasShortPartBeforeSlash(const char* word) {
    const char* slash = PortStrChr(word, '/');
    if (slash == nullptr) return false;
    int32_t count = 0;
    for (const char* p = slash; p > word && p[-1] != '.'; --p) {
        if (!CharIsLetter(static_cast<unsigned char>(p[-1]))) return false;
        ++count;
    }
    return count >= 2 && count <= 4;
}

bool LooksLikeDomainName(const char* word) {
    return HasShortLastDotPart(word) || HasSchemeSeparator(word) || HasShortPartBeforeSlash(word);
}

// Put every character of `word` through to-lower into `out`, bounded by size.
void CopyLowered(const char* word, char* out, int32_t size) {
    PortStrCopy(out, size, word);
    for (char* p = out; *p != '\0'; ++p) {
        *p = static_cast<char>(CharToLower(static_cast<unsigned char>(*p)));
    }
}

// The mixed-case replacement: all lower case, with the first character
// raised again when the word starts with a capital (McDonald -> Mcdonald).
void WriteMixedCaseReplacement(const char* word, char* replacement, int32_t size) {
    CopyLowered(word, replacement, size);
    if (CharIsUpper(Bytes(word)[0]) && replacement[0] != '\0') {
        replacement[0] = static_cast<char>(CharToUpper(Bytes(replacement)[0]));
    }
}

// Separates letters from digits with blanks (abc12def -> abc 12 def), as far
// as the buffer has room for the blanks.
void WriteDigitSplitReplacement(const char* word, char* replacement, int32_t size) {
    char copied[KODA_WORD_BUFFER];
    PortStrCopy(copied, size < KODA_WORD_BUFFER ? size : KODA_WORD_BUFFER, word);
    int32_t length = PortStrLen(copied);
    char split[2 * KODA_WORD_BUFFER];
    int32_t out = 0;
    for (int32_t i = 0; copied[i] != '\0'; ++i) {
        unsigned char c = Bytes(copied)[i];
        if (i > 0) {
            unsigned char before = Bytes(copied)[i - 1];
            bool letterAfterOther = CharIsLetter(c) && !CharIsLetter(before);
            bool digitAfterLetter = CharIsDigit(c) && CharIsLetter(before);
            if ((letterAfterOther || digitAfterLetter) && length + 1 < size) {
                split[out++] = ' ';
                ++length;
            }
        }
        split[out++] = static_cast<char>(c);
    }
    split[out] = '\0';
    PortStrCopy(replacement, size, split);
}

// The failed right parts of one run-together search. The check of a part is
// a pure function of its text, and the parts tried are mostly tails of the
// word the search began with, so a failure is remembered by the length of
// that tail: without this, a long word made of short words and a typo would
// take exponentially many checks.
struct RunTogetherMemo {
    const char* word;  // the word the search began with
    int32_t length;
    bool failed[KODA_WORD_BUFFER];  // by tail length

    // The tail length that `part` is of the word, or -1 when it is none.
    int32_t TailLength(const char* part) const {
        int32_t partLength = PortStrLen(part);
        if (partLength > length) return -1;
        return memcmp(word + (length - partLength), part, static_cast<size_t>(partLength)) == 0
                   ? partLength
                   : -1;
    }
    bool KnownToFail(const char* part) const {
        int32_t tail = TailLength(part);
        return tail >= 0 && failed[tail];
    }
    void RecordFailure(const char* part) {
        int32_t tail = TailLength(part);
        if (tail >= 0) failed[tail] = true;
    }
};

int16_t CheckWord(const char* word, LexiconRecord** lexicons, uint32_t options, char* replacement,
                  int32_t replacementSize, int32_t* offset, RunTogetherMemo* memo,
                  VariantBudget* budget);
int16_t LookupWordWithin(const char* word, LexiconRecord** lexicons, uint32_t options,
                         char* replacement, int32_t replacementSize, VariantBudget* budget);

// Whether some cut of `word` (at least two characters on each side) leaves
// an acceptable word on the left and an acceptable word, or run of words,
// on the right.
bool IsRunTogether(const char* word, LexiconRecord** lexicons, uint32_t options,
                   RunTogetherMemo* memo, VariantBudget* budget) {
    int32_t length = PortStrLen(word);
    RunTogetherMemo localMemo;
    if (memo == nullptr) {
        localMemo.word = word;
        localMemo.length = length;
        memset(localMemo.failed, 0, sizeof localMemo.failed);
        memo = &localMemo;
    }
    for (int32_t cut = 2; cut <= length - 2; ++cut) {
        const char* right = word + cut;
        if (memo->KnownToFail(right)) continue;
        if (!budget->SpendPart()) return false;
        char left[KODA_WORD_BUFFER];
        PortStrNCopy(left, KODA_WORD_BUFFER, word, cut);
        if (CheckWord(left, lexicons, options & ~KODA_OPT_RUN_TOGETHER, nullptr, 0, nullptr,
                      nullptr, budget) != 0) {
            continue;
        }
        if (CheckWord(right, lexicons, options, nullptr, 0, nullptr, memo, budget) == 0) {
            return true;
        }
        memo->RecordFailure(right);
    }
    return false;
}

// Checks a misspelled word with a hyphen or apostrophe part by part and
// folds the parts' findings into `result`.
int16_t CheckParts(const char* word, LexiconRecord** lexicons, uint32_t options, int16_t result,
                   char* replacement, int32_t replacementSize, int32_t* offset,
                   VariantBudget* budget) {
    char first[KODA_WORD_BUFFER];
    int32_t restStart = SplitSubWord(word, options, first);
    if (word[restStart] == '\0') return result;  // no separator, or nothing after it
    if (!budget->SpendPart()) return result;

    char partReplacement[KODA_WORD_BUFFER];
    partReplacement[0] = '\0';
    int16_t firstResult = CheckWord(first, lexicons, options, partReplacement, KODA_WORD_BUFFER,
                                    nullptr, nullptr, budget);
    if (firstResult == 0) {
        int32_t restOffset = restStart;
        int16_t restResult = CheckWord(word + restStart, lexicons, options, partReplacement,
                                       KODA_WORD_BUFFER, &restOffset, nullptr, budget);
        if (restResult == 0) return static_cast<int16_t>(result & ~KODA_CHECK_MISSPELLED);
        if (offset != nullptr) *offset += restOffset;
        if (HasReplacement(replacement, replacementSize)) {
            PortStrCopy(replacement, replacementSize, partReplacement);
        }
        return static_cast<int16_t>((result & ~KODA_CHECK_MISSPELLED) | restResult);
    }
    if (firstResult == KODA_CHECK_AUTO_CHANGE || firstResult == KODA_CHECK_CONDITIONAL_CHANGE) {
        if (HasReplacement(replacement, replacementSize)) {
            PortStrCopy(replacement, replacementSize, partReplacement);
        }
        return static_cast<int16_t>((result & ~KODA_CHECK_MISSPELLED) | firstResult);
    }
    return result;
}

// A lower-case word that the lexicons know only Capitalised or in capitals:
// the known form goes into the replacement. True when one was found.
bool FindCapitalisedForm(const char* word, LexiconRecord** lexicons, uint32_t options,
                         char* replacement, int32_t replacementSize) {
    char capitalised[KODA_WORD_BUFFER];
    PortStrCopy(capitalised, KODA_WORD_BUFFER, word);
    capitalised[0] = static_cast<char>(CharToUpper(Bytes(capitalised)[0]));

    char capitals[KODA_WORD_BUFFER];
    PortStrCopy(capitals, KODA_WORD_BUFFER, word);
    for (char* p = capitals; *p != '\0'; ++p) {
        *p = static_cast<char>(CharToUpper(static_cast<unsigned char>(*p)));
    }

    // The lexicons' own replacement texts are of no use here.
    char scratch[KODA_WORD_BUFFER];
    const char* found = nullptr;
    if (LookupLexicons(capitalised, word, lexicons, options, scratch, KODA_WORD_BUFFER) >= 0) {
        found = capitalised;
    } else if (LookupLexicons(capitals, word, lexicons, options, scratch, KODA_WORD_BUFFER) >= 0) {
        found = capitals;
    }
    if (found == nullptr) return false;
    if (HasReplacement(replacement, replacementSize)) {
        PortStrCopy(replacement, replacementSize, found);
    }
    return true;
}

// An upper-case character that is accented, or that has no base letter.
bool HasAccentedCapital(const char* word) {
    for (const unsigned char* p = Bytes(word); *p != 0; ++p) {
        if (CharIsUpper(*p) && CharFoldedBase(*p) != *p) return true;
    }
    return false;
}

int16_t CheckWord(const char* word, LexiconRecord** lexicons, uint32_t options, char* replacement,
                  int32_t replacementSize, int32_t* offset, RunTogetherMemo* memo,
                  VariantBudget* budget) {
    char raw[KODA_WORD_BUFFER];
    PortStrNCopy(raw, KODA_WORD_BUFFER, word, KODA_MAX_WORD);
    bool hasReplacement = HasReplacement(replacement, replacementSize);

    bool mixedCase = HasMixedCase(raw);
    char normalized[KODA_WORD_BUFFER];
    if (NormalizeWord(raw, options, normalized) <= 0) return KODA_CHECK_OK;
    if (hasReplacement) PortStrCopy(replacement, replacementSize, raw);
    if (IgnoreWord(normalized, options)) return KODA_CHECK_OK;

    int16_t result = KODA_CHECK_OK;
    if (options & KODA_OPT_SPELL_CHECK) {
        result =
            LookupWordWithin(normalized, lexicons, options, replacement, replacementSize, budget);
        if ((result & KODA_CHECK_MISSPELLED) && (options & KODA_OPT_RUN_TOGETHER) &&
            IsRunTogether(normalized, lexicons, options, memo, budget)) {
            result = static_cast<int16_t>(result & ~KODA_CHECK_MISSPELLED);
        }
        if ((result & KODA_CHECK_MISSPELLED) &&
            (options & (KODA_OPT_SPLIT_HYPHENATED | KODA_OPT_SPLIT_CONTRACTIONS))) {
            result = CheckParts(normalized, lexicons, options, result, replacement, replacementSize,
                                offset, budget);
        }
    }

    if ((options & KODA_OPT_REPORT_MIXED_CASE) && mixedCase) {
        result |= KODA_CHECK_MIXED_CASE;
        if (hasReplacement) WriteMixedCaseReplacement(normalized, replacement, replacementSize);
    }

    if ((options & KODA_OPT_REPORT_MIXED_DIGITS) && ContainsDigit(normalized)) {
        result |= KODA_CHECK_MIXED_DIGITS;
        if (hasReplacement) WriteDigitSplitReplacement(normalized, replacement, replacementSize);
    }

    constexpr uint32_t kCapitalisationReport =
        KODA_OPT_REPORT_CAPITALIZATION | KODA_OPT_CASE_SENSITIVE;
    if ((options & kCapitalisationReport) == kCapitalisationReport &&
        (result & KODA_CHECK_MISSPELLED) && CharIsLower(Bytes(normalized)[0]) &&
        FindCapitalisedForm(normalized, lexicons, options, replacement, replacementSize)) {
        result |= KODA_CHECK_CAPITALIZATION;
    }

    if (!(options & KODA_OPT_ACCENTED_CAPITALS) && !(result & KODA_CHECK_MISSPELLED) &&
        HasAccentedCapital(normalized)) {
        result |= KODA_CHECK_MISSPELLED;
        if (hasReplacement) MatchCase(replacement, 0, 0, replacement);
    }

    if (hasReplacement) RestorePossessive(raw, options, replacement, replacementSize);
    return result;
}

// The next code above `current` with base letter `base` that is not lower
// case, or 0.
unsigned char NextCapitalVariant(unsigned char base, unsigned char current) {
    unsigned char c = current;
    do {
        c = CharNextSameBase(base, c);
    } while (c != 0 && CharIsLower(c));
    return c;
}

// Tries the accent and case variants of the first character, in ascending
// code order from the word's own character (so Ecole reaches École, but
// Écrit never reaches Ecrit). The word itself has just failed the same
// lookups, so it is not tried again.
int16_t LookupFirstCharacterVariants(const char* word, LexiconRecord** lexicons, uint32_t options,
                                     char* replacement, int32_t replacementSize,
                                     VariantBudget* budget) {
    unsigned char base = CharBaseLetter(Bytes(word)[0]);
    if (base == 0) return KODA_CHECK_MISSPELLED;
    char variant[KODA_WORD_BUFFER];
    PortStrCopy(variant, KODA_WORD_BUFFER, word);
    for (unsigned char c = CharNextSameBase(base, Bytes(word)[0]); c != 0 && budget->Spend();
         c = CharNextSameBase(base, c)) {
        variant[0] = static_cast<char>(c);
        int16_t result = LookupWordWithin(variant, lexicons, options | KODA_OPT_ACCENTED_CAPITALS,
                                          replacement, replacementSize, budget);
        if (!(result & KODA_CHECK_MISSPELLED)) return result;
    }
    return KODA_CHECK_MISSPELLED;
}

// Tries the capital variants of every position of a word in capitals, like
// an odometer with position 0 turning fastest. As above, the word itself is
// not tried again.
int16_t LookupCapitalVariants(const char* word, LexiconRecord** lexicons, uint32_t options,
                              char* replacement, int32_t replacementSize, VariantBudget* budget) {
    char variant[KODA_WORD_BUFFER];
    PortStrCopy(variant, KODA_WORD_BUFFER, word);
    int32_t length = PortStrLen(variant);
    while (budget->Spend()) {
        int32_t position = 0;
        for (; position < length; ++position) {
            unsigned char own = Bytes(word)[position];
            unsigned char base = CharBaseLetter(own);
            unsigned char next = base == 0 ? 0 : NextCapitalVariant(base, Bytes(variant)[position]);
            if (next != 0) {
                variant[position] = static_cast<char>(next);
                break;
            }
            variant[position] = static_cast<char>(own);
        }
        if (position == length) break;  // the carry passed the last position
        int16_t result = LookupWordWithin(variant, lexicons, options | KODA_OPT_ACCENTED_CAPITALS,
                                          replacement, replacementSize, budget);
        if (!(result & KODA_CHECK_MISSPELLED)) return result;
    }
    return KODA_CHECK_MISSPELLED;
}

// A word in capitals may spell ß as SS (STRASSE for Straße): its spellings
// with ß for some of its first SS pairs, looked up without case. Only where
// ß is a letter without a capital in the current set.
int16_t LookupSharpSSpellings(const char* word, LexiconRecord** lexicons, uint32_t options,
                              char* replacement, int32_t replacementSize, VariantBudget* budget) {
    if (!CharIsCaselessLetter(orthchars::kSharpS)) return KODA_CHECK_MISSPELLED;
    int32_t pairs[kMostSharpSPairs];
    int32_t count = 0;
    int32_t length = PortStrLen(word);
    for (int32_t i = 0; i + 1 < length && count < kMostSharpSPairs; ++i) {
        if (word[i] == 'S' && word[i + 1] == 'S') pairs[count++] = i++;
    }
    for (uint32_t chosen = 1; chosen < (1u << count) && budget->Spend(); ++chosen) {
        char spelled[KODA_WORD_BUFFER];
        int32_t n = 0;
        for (int32_t i = 0, pair = 0; i < length; ++i) {
            bool atPair = pair < count && i == pairs[pair];
            if (atPair && (chosen & (1u << pair++)) != 0) {
                spelled[n++] = static_cast<char>(orthchars::kSharpS);
                ++i;  // the second S
            } else {
                spelled[n++] = word[i];
            }
        }
        spelled[n] = '\0';
        int16_t action = LookupLexicons(spelled, word, lexicons, options & ~KODA_OPT_CASE_SENSITIVE,
                                        replacement, replacementSize);
        if (action > 0) return ActionResult(action);
    }
    return KODA_CHECK_MISSPELLED;
}

int16_t LookupWordWithin(const char* word, LexiconRecord** lexicons, uint32_t options,
                         char* replacement, int32_t replacementSize, VariantBudget* budget) {
    int16_t action = LookupLexicons(word, word, lexicons, options, replacement, replacementSize);
    if (action > 0) return ActionResult(action);

    bool caseSensitive = (options & KODA_OPT_CASE_SENSITIVE) != 0;
    if (caseSensitive && CharIsUpper(Bytes(word)[0])) {
        char lowered[KODA_WORD_BUFFER];
        PortStrCopy(lowered, KODA_WORD_BUFFER, word);
        lowered[0] = static_cast<char>(CharToLower(Bytes(lowered)[0]));
        action = LookupLexicons(lowered, word, lexicons, options, replacement, replacementSize);
        if (action > 0) return ActionResult(action);
    }
    if (caseSensitive && AllLettersUpper(word)) {
        action = LookupLexicons(word, word, lexicons, options & ~KODA_OPT_CASE_SENSITIVE,
                                replacement, replacementSize);
        if (action > 0) return ActionResult(action);
    }
    if (AllLettersUpper(word)) {
        int16_t result =
            LookupSharpSSpellings(word, lexicons, options, replacement, replacementSize, budget);
        if (!(result & KODA_CHECK_MISSPELLED)) return result;
    }
    if (options & KODA_OPT_ACCENTED_CAPITALS) return KODA_CHECK_MISSPELLED;

    // Capitals may not carry accents, so the user may have typed E for É:
    // try the accented forms.
    if (AllCharactersUpper(word)) {
        return LookupCapitalVariants(word, lexicons, options, replacement, replacementSize, budget);
    }
    if (CharIsUpper(Bytes(word)[0])) {
        return LookupFirstCharacterVariants(word, lexicons, options, replacement, replacementSize,
                                            budget);
    }
    return KODA_CHECK_MISSPELLED;
}

}  // namespace

int16_t CheckOneWord(const char* word, LexiconRecord** lexicons, uint32_t options,
                     char* replacement, int32_t replacementSize, int32_t* offset) {
    if (word == nullptr) return KODA_CHECK_OK;
    VariantBudget budget;
    return CheckWord(word, lexicons, options, replacement, replacementSize, offset, nullptr,
                     &budget);
}

int16_t LookupWord(const char* word, LexiconRecord** lexicons, uint32_t options, char* replacement,
                   int32_t replacementSize) {
    VariantBudget budget;
    return LookupWordWithin(word, lexicons, options, replacement, replacementSize, &budget);
}

int16_t LookupLexicons(const char* word, const char* casePattern, LexiconRecord** lexicons,
                       uint32_t options, char* replacement, int32_t replacementSize) {
    if (lexicons == nullptr) return LEX_NOT_FOUND;
    if (!HasReplacement(replacement, replacementSize)) {
        replacement = nullptr;
        replacementSize = 0;
    }
    int16_t caseSensitive = (options & KODA_OPT_CASE_SENSITIVE) ? 1 : 0;
    for (LexiconRecord** lex = lexicons; *lex != nullptr; ++lex) {
        int16_t action = LexLookupWord(*lex, word, caseSensitive, replacement, replacementSize);
        if (action < 0) continue;
        if ((action == KODA_ACTION_AUTO_CHANGE_MATCH_CASE ||
             action == KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE) &&
            replacement != nullptr) {
            int16_t keepAccents = (options & KODA_OPT_ACCENTED_CAPITALS) ? 1 : 0;
            MatchCase(casePattern, 1, keepAccents, replacement);
        }
        return action;
    }
    return LEX_NOT_FOUND;
}

int16_t ActionResult(int16_t action) {
    switch (action) {
        case KODA_ACTION_AUTO_CHANGE:
        case KODA_ACTION_AUTO_CHANGE_MATCH_CASE:
            return KODA_CHECK_AUTO_CHANGE;
        case KODA_ACTION_CONDITIONAL_CHANGE:
        case KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE:
            return KODA_CHECK_CONDITIONAL_CHANGE;
        case KODA_ACTION_EXCLUDE:
            return KODA_CHECK_MISSPELLED;
        default:
            return KODA_CHECK_OK;  // 'i', and any unknown action
    }
}

bool IgnoreWord(const char* word, uint32_t options) {
    if ((options & KODA_OPT_IGNORE_CAPPED_WORDS) && CharIsUpper(Bytes(word)[0])) return true;
    if ((options & KODA_OPT_IGNORE_MIXED_CASE) && HasMixedCase(word)) return true;
    if ((options & KODA_OPT_IGNORE_MIXED_DIGITS) && ContainsDigit(word)) return true;
    if ((options & KODA_OPT_IGNORE_ALL_CAPS) && AllCharactersUpper(word)) return true;
    if ((options & KODA_OPT_IGNORE_NON_ALPHA) && !ContainsLetter(word)) return true;
    if ((options & KODA_OPT_IGNORE_DOMAIN_NAMES) && LooksLikeDomainName(word)) return true;
    return false;
}

bool HasMixedCase(const char* word) {
    const unsigned char* p = Bytes(word);
    if (*p == 0) return false;
    ++p;
    while (*p != 0 && !CharIsLetter(*p)) ++p;
    if (*p == 0) return false;
    bool referenceUpper = CharIsUpper(*p);
    for (; *p != 0; ++p) {
        // Most characters are of the reference's case: the rarer tests wait.
        if (!(referenceUpper ? CharIsLower(*p) : CharIsUpper(*p))) continue;
        if (!IsApostrophe(*p) && !CharIsCaselessLetter(*p)) return true;
    }
    return false;
}

int32_t SplitSubWord(const char* word, uint32_t options, char* part) {
    bool hyphens = (options & KODA_OPT_SPLIT_HYPHENATED) != 0;
    bool apostrophes = (options & KODA_OPT_SPLIT_CONTRACTIONS) != 0;
    int32_t length = 0;
    int32_t i = 0;
    for (; word[i] != '\0'; ++i) {
        unsigned char c = Bytes(word)[i];
        if ((hyphens && c == '-') || (apostrophes && IsApostrophe(c))) {
            part[length] = '\0';
            return i + 1;
        }
        if (length < KODA_MAX_WORD) part[length++] = static_cast<char>(c);
    }
    part[length] = '\0';
    return i;
}
