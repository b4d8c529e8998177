// The suggestion engine. Candidates come from two sources: edits of the word
// (transpositions, deletions, an apostrophe, one unknown character replaced
// or inserted, splits into two words) tested with the word checker, and the
// near words that each lexicon offers through a comparator. All of them meet
// in one bounded SuggestionSet; at the end every survivor takes the case of
// the user's word and its possessive ending, and duplicates are dropped.
#include "engine/suggest.h"

#include <string.h>

#include <utility>

#include "engine/chartab.h"
#include "engine/check.h"
#include "engine/compare.h"
#include "engine/extract.h"
#include "engine/koda.h"
#include "engine/normalize.h"
#include "support/port.h"

namespace {

// The edit stages run from depth 10 on, the wildcard stages from 30 on, and
// above 30 every lexicon is asked even when something was found.
constexpr int16_t kEditDepth = 10;
constexpr int16_t kWildcardDepth = 30;

// An edit that the checker accepts scores 100 until it is rescored.
constexpr int16_t kEditScore = 100;

// Work buffers hold a word of 80 characters plus one inserted character and
// the NUL. A candidate longer than a word is never offered.
constexpr int32_t kWorkBuffer = KODA_WORD_BUFFER + 1;

constexpr char kWildcard = '?';
constexpr char kBlank = ' ';
constexpr char kApostrophe = '\'';

struct Search {
    char given[KODA_WORD_BUFFER];  // the word as given, cut to 80 characters
    char word[KODA_WORD_BUFFER];   // the normalised word
    int32_t length;                // of the normalised word
    int16_t depth;
    LexiconRecord** lexicons;
    int32_t lexiconCount;
    uint32_t options;
    SuggestionSet* set;
    int32_t initialCount;

    bool Has(uint32_t option) const { return (options & option) != 0; }
    bool SetFull() const { return set->count >= set->capacity; }
    bool Found() const { return set->count != initialCount; }
};

// A text of several words is good when the checker walks it to its end
// without a finding.
bool AcceptableAsText(const Search& search, const char* text) {
    int32_t cursor = 0;
    char wordBuffer[KODA_WORD_BUFFER];
    return CheckText(text, search.lexicons, search.options & ~KODA_OPT_SINGLE_WORD, &cursor,
                     wordBuffer, KODA_WORD_BUFFER, nullptr, 0) == KODA_CHECK_NO_ERROR;
}

bool AcceptableCandidate(const Search& search, const char* candidate) {
    if (strchr(candidate, kBlank) != nullptr) return AcceptableAsText(search, candidate);
    int32_t cursor = 0;
    char wordBuffer[KODA_WORD_BUFFER];
    return CheckText(candidate, search.lexicons, search.options | KODA_OPT_SINGLE_WORD, &cursor,
                     wordBuffer, KODA_WORD_BUFFER, nullptr, 0) == KODA_CHECK_NO_ERROR;
}

// An empty candidate would read as the end of the caller's list, and one
// longer than a word could be neither checked nor kept whole.
bool Offerable(const char* candidate) {
    int32_t length = PortStrNLen(candidate, KODA_WORD_BUFFER);
    return length > 0 && length <= KODA_MAX_WORD;
}

void OfferEdit(Search& search, const char* candidate) {
    if (Offerable(candidate) && AcceptableCandidate(search, candidate)) {
        SuggestionSetAdd(search.set, candidate, kEditScore);
    }
}

// The case stays with the position: swapping the first two of "Teh" gives
// "Eth", not "eTh".
void Transpositions(Search& search) {
    char t[kWorkBuffer];
    for (int32_t k = 1; k < search.length; ++k) {
        memcpy(t, search.word, static_cast<size_t>(search.length) + 1);
        std::swap(t[k - 1], t[k]);
        auto left = static_cast<unsigned char>(t[k - 1]);
        auto right = static_cast<unsigned char>(t[k]);
        if (CharIsLower(left) && CharIsUpper(right)) {
            t[k - 1] = static_cast<char>(CharToUpper(left));
            t[k] = static_cast<char>(CharToLower(right));
        }
        OfferEdit(search, t);
    }
}

void Deletions(Search& search) {
    char t[kWorkBuffer];
    for (int32_t k = 0; k < search.length; ++k) {
        memcpy(t, search.word, static_cast<size_t>(k));
        memcpy(t + k, search.word + k + 1, static_cast<size_t>(search.length - k));
        OfferEdit(search, t);
    }
}

// "dogs" may be the possessive "dog's" whose apostrophe was lost.
void Possessive(Search& search) {
    int32_t n = search.length;
    if (n < 2) return;
    auto last = static_cast<unsigned char>(search.word[n - 1]);
    auto beforeLast = static_cast<unsigned char>(search.word[n - 2]);
    if (!IsLetterS(last) || IsApostrophe(beforeLast)) return;
    char t[kWorkBuffer];
    memcpy(t, search.word, static_cast<size_t>(n - 1));
    t[n - 1] = kApostrophe;
    t[n] = static_cast<char>(last);
    t[n + 1] = '\0';
    OfferEdit(search, t);
}

void MatchPattern(Search& search, const char* pattern) {
    auto caseSensitive = static_cast<int16_t>(search.Has(KODA_OPT_CASE_SENSITIVE) ? 1 : 0);
    for (int32_t i = search.lexiconCount - 1; i >= 0; --i) {
        LexFindMatches(search.lexicons[i], pattern, caseSensitive, search.set);
    }
}

void WildcardReplacements(Search& search) {
    char t[kWorkBuffer];
    for (int32_t k = 0; k < search.length; ++k) {
        memcpy(t, search.word, static_cast<size_t>(search.length) + 1);
        t[k] = kWildcard;
        MatchPattern(search, t);
    }
}

// The unknown character goes before each character in turn, then at the end.
// A word of 80 characters has no room for one more.
void WildcardInsertions(Search& search) {
    if (search.length >= KODA_MAX_WORD) return;
    char t[kWorkBuffer];
    for (int32_t k = 0; k <= search.length; ++k) {
        memcpy(t, search.word, static_cast<size_t>(k));
        t[k] = kWildcard;
        memcpy(t + k + 1, search.word + k, static_cast<size_t>(search.length - k) + 1);
        MatchPattern(search, t);
    }
}

// Descending by score; among equal scores the earlier find stays ahead. An
// insertion sort in place: the set holds a handful of entries, and the
// engine takes no memory beyond the set's storage and the lexicon list.
void SortByScore(SuggestionSet* set) {
    for (int32_t i = 1; i < set->count; ++i) {
        SuggestionEntry moving = set->entries[i];
        int32_t j = i;
        while (j > 0 && SuggestionEntryScoreGreater(moving, set->entries[j - 1])) {
            set->entries[j] = set->entries[j - 1];
            --j;
        }
        set->entries[j] = moving;
    }
}

// Edits entered at 100 get their real distance from the word.
void Rescore(Search& search) {
    SuggestionSet* set = search.set;
    if (set->count <= search.initialCount) return;
    for (int32_t i = 0; i < set->count; ++i) {
        SuggestionEntry& entry = set->entries[i];
        if (entry.score == kEditScore) entry.score = TypographicComparator(search.word, entry.word);
    }
    SortByScore(set);
}

void TypographicalStages(Search& search) {
    bool edits = search.depth >= kEditDepth;
    bool wildcards = search.depth >= kWildcardDepth;
    if (edits && !search.SetFull()) Transpositions(search);
    if (edits && !search.SetFull()) Deletions(search);
    if (edits && search.Has(KODA_OPT_STRIP_POSSESSIVES) && !search.SetFull()) Possessive(search);
    if (wildcards && !search.SetFull()) WildcardReplacements(search);
    if (wildcards && !search.SetFull()) WildcardInsertions(search);
    Rescore(search);
}

bool IsCompressedFileKind(const LexiconRecord* lex) {
    return lex->kind == LEX_KIND_MFCLEX || lex->kind == LEX_KIND_FCLEX;
}

void AskLexicons(Search& search, bool skipCompressedFiles) {
    for (int32_t i = search.lexiconCount - 1; i >= 0; --i) {
        LexiconRecord* lex = search.lexicons[i];
        if (skipCompressedFiles && IsCompressedFileKind(lex)) continue;
        if (search.Has(KODA_OPT_SUGGEST_TYPOGRAPHICAL)) {
            LexSuggest(lex, search.word, search.depth, TypographicComparator, search.set);
        }
        if (search.Has(KODA_OPT_SUGGEST_PHONETIC)) {
            LexSuggest(lex, search.word, search.depth, PhoneticComparator, search.set);
        }
    }
}

// The lexicons on disk are costly to search: up to depth 30 they are asked
// only when the others found nothing, or for phonetic suggestions.
void LexiconStages(Search& search) {
    if (search.depth <= kWildcardDepth && !search.Found()) AskLexicons(search, true);
    if (search.depth > kWildcardDepth || !search.Found() || search.Has(KODA_OPT_SUGGEST_PHONETIC)) {
        AskLexicons(search, false);
    }
}

bool RefusedCut(const Search& search, unsigned char leftEnd, unsigned char rightStart) {
    if (search.Has(KODA_OPT_SPLIT_HYPHENATED) && (leftEnd == '-' || rightStart == '-')) return true;
    return search.Has(KODA_OPT_SPLIT_CONTRACTIONS) &&
           (IsApostrophe(leftEnd) || IsApostrophe(rightStart));
}

void AddScoredText(Search& search, const char* text) {
    SuggestionSetAdd(search.set, text, TypographicComparator(search.given, text));
}

// Both parts have at least 2 characters: "sunflower" is tried as "su nflower",
// "sun flower", ... but never as "s unflower".
void SplitWords(Search& search) {
    int32_t n = search.length;
    // The two parts and the blank between them must fit a word.
    if (n + 1 > KODA_MAX_WORD) return;
    char left[KODA_WORD_BUFFER];
    char text[kWorkBuffer];
    for (int32_t cut = 2; cut <= n - 2; ++cut) {
        const char* right = search.word + cut;
        auto leftEnd = static_cast<unsigned char>(search.word[cut - 1]);
        if (RefusedCut(search, leftEnd, static_cast<unsigned char>(right[0]))) continue;
        memcpy(left, search.word, static_cast<size_t>(cut));
        left[cut] = '\0';
        if (!AcceptableAsText(search, left) || !AcceptableAsText(search, right)) continue;
        memcpy(text, left, static_cast<size_t>(cut));
        text[cut] = kBlank;
        memcpy(text + cut + 1, right, static_cast<size_t>(n - cut) + 1);
        AddScoredText(search, text);
    }
}

// "end.The" becomes "end. The".
void PunctuationSplit(Search& search) {
    int32_t n = PortStrNLen(search.given, KODA_MAX_WORD);
    if (n >= KODA_MAX_WORD) return;
    int32_t position = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (!CharIsPunct(static_cast<unsigned char>(search.given[i]))) continue;
        if (position >= 0) return;  // more than one
        position = i;
    }
    if (position < 0) return;
    char text[kWorkBuffer];
    memcpy(text, search.given, static_cast<size_t>(position) + 1);
    text[position + 1] = kBlank;
    memcpy(text + position + 2, search.given + position + 1, static_cast<size_t>(n - position));
    if (AcceptableAsText(search, text)) AddScoredText(search, text);
}

// Letters and digits apart, as the checker's digit report proposes: a blank
// before a letter that follows a non-letter and before a digit that follows
// a letter, while the text stays below 80 characters.
void DigitSplit(Search& search) {
    char text[KODA_WORD_BUFFER];
    PortStrCopy(text, KODA_WORD_BUFFER, search.given);
    int32_t length = static_cast<int32_t>(strlen(text));
    bool hasDigit = false;
    for (int32_t i = 0; i < length; ++i)
        hasDigit |= CharIsDigit(static_cast<unsigned char>(text[i]));
    if (!hasDigit) return;

    for (int32_t i = 1; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        auto before = static_cast<unsigned char>(text[i - 1]);
        bool separate =
            (CharIsLetter(c) && !CharIsLetter(before)) || (CharIsDigit(c) && CharIsLetter(before));
        if (!separate || length + 1 >= KODA_MAX_WORD) continue;
        memmove(text + i + 1, text + i, static_cast<size_t>(length - i) + 1);
        text[i] = kBlank;
        ++length;
        ++i;  // past the blank, onto c
    }
    if (AcceptableAsText(search, text)) AddScoredText(search, text);
}

void MatchCaseAndPossessive(Search& search) {
    auto keepAccents = static_cast<int16_t>(search.Has(KODA_OPT_ACCENTED_CAPITALS) ? 1 : 0);
    for (int32_t i = 0; i < search.set->count; ++i) {
        char* word = search.set->entries[i].word;
        MatchCase(search.given, 0, keepAccents, word);
        RestorePossessive(search.given, search.options, word, KODA_WORD_BUFFER);
    }
}

void RemoveDuplicates(Search& search) {
    SuggestionSet* set = search.set;
    bool caseSensitive = search.Has(KODA_OPT_CASE_SENSITIVE);
    for (int32_t i = 0; i < set->count; ++i) {
        const char* word = set->entries[i].word;
        for (int32_t j = i + 1; j < set->count;) {
            const char* other = set->entries[j].word;
            bool same = (caseSensitive ? PortStrCmp(word, other) : PortStrICmp(word, other)) == 0;
            if (!same) {
                ++j;
                continue;
            }
            // The entry that moves into j's place is examined next.
            memmove(&set->entries[j], &set->entries[j + 1],
                    sizeof(SuggestionEntry) * static_cast<size_t>(set->count - j - 1));
            --set->count;
        }
    }
}

int32_t CountLexicons(LexiconRecord** lexicons) {
    int32_t count = 0;
    if (lexicons != nullptr) {
        while (lexicons[count] != nullptr) ++count;
    }
    return count;
}

}  // namespace

void SuggestEngine(const char* word, int16_t depth, LexiconRecord** lexicons, uint32_t options,
                   SuggestionSet* set) {
    if (word == nullptr || set == nullptr || set->capacity <= 0) return;

    Search search{};
    PortStrCopy(search.given, KODA_WORD_BUFFER, word);
    NormalizeWord(word, options, search.word);
    search.length = static_cast<int32_t>(strlen(search.word));
    if (search.length == 0) return;
    search.depth = depth;
    search.lexicons = lexicons;
    search.lexiconCount = CountLexicons(lexicons);
    search.options = options;
    search.set = set;
    search.initialCount = set->count;

    if (search.Has(KODA_OPT_SUGGEST_TYPOGRAPHICAL)) TypographicalStages(search);
    LexiconStages(search);
    if (search.Has(KODA_OPT_SUGGEST_SPLIT_WORDS)) SplitWords(search);
    PunctuationSplit(search);
    DigitSplit(search);
    MatchCaseAndPossessive(search);
    RemoveDuplicates(search);
}
