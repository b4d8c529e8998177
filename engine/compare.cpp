// Word comparators and the phonetic code. Every comparator looks at no more
// than the first 80 characters of each word, allocates nothing and keeps no
// state.
#include "engine/compare.h"

#include <stddef.h>

#include "engine/chartab.h"
#include "engine/koda.h"

namespace {

// Similarity of two different plain letters: row = the word's letter,
// column = the candidate's. Not quite symmetric (C->T 0 but T->C 20); the
// diagonal is never consulted.
// clang-format off
constexpr int16_t kSimilarity[26][26] = {
    //       A    B    C    D    E    F    G    H    I    J    K    L    M    N    O    P    Q    R    S    T    U    V    W    X    Y    Z
    /* A */ {100,   0,   5,  15,  40,   0,   0,   0,  20,   0,   0,   0,   0,   0,  40,   0,  40,   0,  20,   0,  20,   0,  20,   0,   0,   0},
    /* B */ {  0, 100,   0,  15,   0,   5,  10,  15,   0,   0,   0,   5,   0,  20,  10,  20,   5,   0,   0,  10,   0,  20,   0,   0,   0,   0},
    /* C */ {  5,   0, 100,  20,  20,  10,   0,   0,   0,   0,  20,   0,   0,   0,  10,   0,  20,   0,  10,   0,   0,  20,   0,  20,   0,  20},
    /* D */ { 15,  15,  20, 100,  10,  20,   0,   0,   0,   0,   0,   5,   0,   0,   5,   5,   5,   5,  20,  20,   0,   0,   5,  10,   0,   0},
    /* E */ { 40,   0,  20,  10, 100,   0,   0,   0,  20,   0,   0,   0,   0,   0,  40,   0,   0,  20,  10,   5,  20,   0,  20,   0,   5,   0},
    /* F */ {  0,   5,  10,  20,   0, 100,  20,   0,   5,   0,   0,   0,   0,   0,   0,   5,   0,  10,  10,  10,   0,  30,   0,   0,   0,   0},
    /* G */ {  0,  10,   0,   0,   0,  20, 100,  20,   0,  20,   0,   0,   0,   0,   0,   0,   5,   5,   0,  10,   0,  10,   0,   0,   5,   0},
    /* H */ {  0,  15,   0,   0,   0,   0,  20, 100,   0,  20,  20,  10,   0,  10,   0,   0,   0,   0,   0,   0,   5,   0,   0,   0,  10,   0},
    /* I */ { 20,   0,   0,   0,  20,   5,   0,   0, 100,  25,  10,  25,   0,   0,  40,   0,   0,   0,   0,   5,  40,   0,   0,   0,   0,   0},
    /* J */ {  0,   0,   0,   0,   0,   0,  20,  20,  25, 100,  20,   0,  10,  10,   0,   0,   0,   0,   0,   0,  10,   0,   0,   0,   0,   0},
    /* K */ {  0,   0,  20,   0,   0,   0,   0,  20,  10,  20, 100,  30,  10,   0,   5,   0,  20,   0,   0,   0,   0,   0,   0,   0,   0,   0},
    /* L */ {  0,   5,   0,   5,   0,   0,   0,  10,  25,   0,  30, 100,   0,   0,   5,   0,   0,   5,   0,  20,   0,   0,   0,   0,   0,   0},
    /* M */ {  0,   0,   0,   0,   0,   0,   0,   0,   0,  10,  10,   0, 100,  60,   0,   0,   0,   0,   0,   0,   0,   0,  10,   0,   0,   0},
    /* N */ {  0,  20,   0,   0,   0,   0,   0,  10,   0,  10,   0,   0,  60, 100,   0,   0,   0,   0,   0,   0,  20,   0,   0,   0,   0,   0},
    /* O */ { 40,  10,  10,   5,  40,   0,   0,   0,  40,   0,   5,   0,   0,   0, 100,  30,  20,   0,   0,   0,  20,   0,  10,   0,   0,   0},
    /* P */ {  0,  20,   0,   5,   0,   5,   0,   0,   0,   0,   0,   0,   0,   0,  30, 100,  20,   0,   0,  20,   0,   0,   0,   0,   0,   0},
    /* Q */ { 40,   5,  20,   5,   0,   0,   5,   0,   0,   0,  20,   0,   0,   0,  20,  20, 100,   0,   0,   0,   0,   0,  20,   0,   0,   0},
    /* R */ {  0,   0,   0,   5,  20,  10,   5,   0,   0,   0,   0,   5,   0,   0,   0,   0,   0, 100,   0,  20,   0,   0,   0,   0,   0,   0},
    /* S */ { 20,   0,  10,  20,  10,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 100,   0,   0,   0,  10,  20,   0,  25},
    /* T */ {  0,  10,  20,   5,  10,  10,   0,   0,   5,   0,   0,  20,   0,   0,   0,  20,   0,  20,   0, 100,   0,   0,   0,   0,  20,   0},
    /* U */ { 20,   0,   0,   0,  20,   0,   0,   5,  40,  10,   0,   0,   0,  20,  20,   0,   0,   0,   0,   0, 100,  20,  10,   0,  20,   0},
    /* V */ {  0,  20,  20,   0,   0,  30,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  20, 100,  20,   0,  10,   0},
    /* W */ { 20,   0,   0,   5,  20,   0,   0,   0,   0,   0,   0,   0,  10,   0,  10,   0,  20,   0,  10,   0,  10,  20, 100,   0,   0,   0},
    /* X */ {  0,   0,  20,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  20,   0,   0,   0,   0, 100,   0,  20},
    /* Y */ {  0,   0,   0,   0,   5,   0,   5,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  20,  20,  10,   0,   0, 100,   0},
    /* Z */ {  0,   0,  20,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  25,   0,   0,   0,   0,  20,   0, 100},
};
// clang-format on

// The length of a word as the comparators see it: at most 80 characters.
int32_t WordLength(const char* word) {
    int32_t n = 0;
    while (n < KODA_MAX_WORD && word[n] != '\0') ++n;
    return n;
}

// A word cut to 80 characters, read by position; past its end it reads 0.
struct WordView {
    const unsigned char* text;
    int32_t length;

    explicit WordView(const char* word)
        : text(reinterpret_cast<const unsigned char*>(word)), length(WordLength(word)) {}
    unsigned char At(int32_t i) const { return i >= 0 && i < length ? text[i] : 0; }
    unsigned char BaseAt(int32_t i) const { return CharBaseLetter(At(i)); }
};

int16_t Similarity(unsigned char bx, unsigned char by) {
    if (bx < 'A' || bx > 'Z' || by < 'A' || by > 'Z') return 0;
    return kSimilarity[bx - 'A'][by - 'A'];
}

// Same base letter, different bytes: a case difference costs 5, so does an
// accent difference.
int32_t SameBaseScore(unsigned char x, unsigned char y) {
    int32_t score = CharIsLower(x) != CharIsLower(y) ? 95 : 100;
    if (CharToLower(x) != CharToLower(y)) score -= 5;
    return score;
}

int32_t TranspositionScore(unsigned char bx, unsigned char by) {
    bool vowelX = CharIsVowel(bx);
    bool vowelY = CharIsVowel(by);
    if (vowelX && vowelY) return 160;
    if (!vowelX && !vowelY) return 150;
    return 120;
}

// True when the character at `at` in `self` repeats the one before it, and
// the other word has that character just before its own position: a doubled
// letter that the other word has single.
bool IsDoubledInOneOnly(const TypographicWord& self, int32_t at, const TypographicWord& other,
                        int32_t otherAt) {
    if (at < 1 || otherAt < 1) return false;
    unsigned char x = self.text[at];
    return x == self.text[at - 1] && x == other.text[otherAt - 1];
}

int16_t Average(int32_t score, int32_t count) {
    if (score < 1 || count < 1) return 0;
    return static_cast<int16_t>(score / count);
}

// ---------------------------------------------------------------------------
// Phonetic code

class PhoneticCoder {
  public:
    PhoneticCoder(const char* word, char* code) : word_(word), code_(code) {}

    void Run() {
        CodeStart();
        while (pos_ < word_.length) CodeStep();
        code_[out_] = '\0';
    }

  private:
    unsigned char At(int32_t i) const { return word_.At(i); }
    bool Is(int32_t i, char c) const { return At(i) == static_cast<unsigned char>(c); }
    bool IsVowelAt(int32_t i) const { return At(i) != 0 && CharIsVowel(At(i)); }
    bool IsOneOf(int32_t i, const char* letters) const {
        for (const char* p = letters; *p != '\0'; ++p) {
            if (Is(i, *p)) return true;
        }
        return false;
    }

    // Emits `text` and moves `consumed` characters on, never past the end.
    void Emit(const char* text, int32_t consumed) {
        for (const char* p = text; *p != '\0'; ++p) code_[out_++] = *p;
        pos_ += consumed;
        if (pos_ > word_.length) pos_ = word_.length;
    }

    void CodeStart() {
        if (Is(0, 'a') && Is(1, 'e')) return Emit("E", 2);
        if (Is(0, 'a')) return Emit("A", 1);
        if (Is(0, 'e')) return Emit("E", 1);
        if (Is(0, 'i')) return Emit("I", 1);
        if (Is(0, 'o')) return Emit("O", 1);
        if (Is(0, 'u')) return Emit("U", 1);
        if (IsOneOf(0, "gkp") && Is(1, 'n')) return Emit("N", 2);
        if (Is(0, 'w') && Is(1, 'r')) {
            Emit("R", 2);
            if (Is(pos_ + 1, 'h')) Emit("H", 2);
            return;
        }
        if (Is(0, 'w') && Is(1, 'h')) return Emit("H", 2);
        if (Is(0, 'x')) return Emit("S", 1);
    }

    void CodeStep() {
        if (At(pos_) == At(pos_ + 1)) {
            if (Is(pos_, 'c')) {
                Emit("KK", 2);
            } else if (Is(pos_, 'g')) {
                Emit("K", 2);
            } else {
                Emit("", 1);
            }
            if (pos_ >= word_.length) return;
        }
        CodeCharacter();
    }

    void CodeCharacter() {
        const int32_t p = pos_;
        switch (At(p)) {
            case 'b':
                return Emit("B", 1);
            case 'c':
                if (Is(p + 1, 'i') && Is(p + 2, 'a')) return Emit("X", 3);
                if (IsOneOf(p + 1, "iey")) return Emit("S", 2);
                if (Is(p + 1, 'k')) return Emit("K", 2);
                return Emit("K", 1);
            case 'd':
                if (Is(p + 1, 'g') && IsOneOf(p + 2, "eyi")) return Emit("J", 3);
                return Emit("T", 1);
            case 'f':
                return Emit("F", 1);
            case 'g':
                if (Is(p + 1, 'h') && (p + 2 >= word_.length || IsVowelAt(p + 2))) {
                    return Emit("K", 2);
                }
                if (Is(p + 1, 'n')) return Emit("N", 2);
                if (Is(p + 1, 'g')) return Emit("K", 2);
                if (IsOneOf(p + 1, "iey")) return Emit("J", 2);
                return Emit("K", 1);
            case 'h':
                // A silent h: after a vowel and not before one.
                if (p > 0 && IsVowelAt(p - 1) && !IsVowelAt(p + 1)) return Emit("", 1);
                return Emit("H", 1);
            case 'j':
                return Emit("J", 1);
            case 'k':
                return Emit("K", 1);
            case 'l':
                return Emit("L", 1);
            case 'm':
                if (Is(p + 1, 'b') && p + 2 >= word_.length) return Emit("M", 2);
                return Emit("M", 1);
            case 'n':
                return Emit("N", 1);
            case 'p':
                if (Is(p + 1, 'h')) return Emit("F", 2);
                return Emit("P", 1);
            case 'q':
                return Emit("K", 1);
            case 'r':
                return Emit("R", 1);
            case 's':
                if (Is(p + 1, 'h')) return Emit("X", 2);
                if (Is(p + 1, 'i') && IsOneOf(p + 2, "oa")) return Emit("X", 3);
                if (Is(p + 1, 'c') && Is(p + 2, 'h')) return Emit("SK", 3);
                return Emit("S", 1);
            case 't':
                if (Is(p + 1, 'h')) return Emit("0", 2);
                if (Is(p + 1, 'i') && IsOneOf(p + 2, "oa")) return Emit("X", 3);
                if (Is(p + 1, 'c') && Is(p + 2, 'h')) return Emit("X", 3);
                return Emit("T", 1);
            case 'v':
                return Emit("F", 1);
            case 'w':
                return Emit(IsVowelAt(p + 1) ? "W" : "", 1);
            case 'x':
                return Emit("KS", 1);
            case 'y':
                return Emit(IsVowelAt(p + 1) ? "Y" : "", 1);
            case 'z':
                return Emit("S", 1);
            default:
                return Emit("", 1);  // vowels, accented letters, digits, punctuation
        }
    }

    WordView word_;
    char* code_;
    int32_t pos_ = 0;
    int32_t out_ = 0;
};

// Lower-cases the first 80 characters of `word` into an 81-byte buffer.
void LowerCopy(const char* word, char* lower) {
    WordView view(word);
    for (int32_t i = 0; i < view.length; ++i) {
        lower[i] = static_cast<char>(CharToLower(view.text[i]));
    }
    lower[view.length] = '\0';
}

// True when one code equals the other or is a prefix of it.
bool CodesAgree(const char* a, const char* b) {
    for (size_t i = 0; a[i] != '\0' && b[i] != '\0'; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

int16_t WildcardMatch(const char* pattern, const char* candidate, bool ignoreCase) {
    if (pattern == nullptr || candidate == nullptr) return 0;
    WordView p(pattern);
    WordView c(candidate);
    if (p.length != c.length) return 0;
    for (int32_t i = 0; i < p.length; ++i) {
        unsigned char x = p.text[i];
        unsigned char y = c.text[i];
        if (x == '?') continue;
        if (ignoreCase ? CharToLower(x) != CharToLower(y) : x != y) return 0;
    }
    return 100;
}

}  // namespace

void TypographicPrepare(const char* word, TypographicWord* prepared) {
    int32_t n = word == nullptr ? 0 : WordLength(word);
    prepared->length = n;
    for (int32_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(word[i]);
        prepared->text[i] = c;
        prepared->base[i] = CharBaseLetter(c);
    }
    // Past its end a word reads NUL.
    prepared->text[n] = 0;
    prepared->base[n] = CharBaseLetter(0);
    prepared->base[n + 1] = CharBaseLetter(0);
}

namespace {

// One step of the walk over both words (the word w, the candidate c).
void Step(const TypographicWord& w, const TypographicWord& c, TypographicWalkState* s) {
    int32_t i = s->i;
    int32_t j = s->j;
    unsigned char x = w.text[i];
    unsigned char y = c.text[j];
    unsigned char bx = w.base[i];
    unsigned char by = c.base[j];
    unsigned char nx = w.base[i + 1];
    unsigned char ny = c.base[j + 1];
    if (x == y) {
        s->score += 100;
        ++s->i, ++s->j, ++s->count;
    } else if (bx == by) {
        s->score += SameBaseScore(x, y);
        ++s->i, ++s->j, ++s->count;
    } else if (nx != 0 && ny != 0 && by == nx && ny == bx) {
        s->score += TranspositionScore(bx, by);
        s->i += 2, s->j += 2, s->count += 2;
    } else if (nx != 0 && by == nx) {
        // The word has an extra character.
        if (IsDoubledInOneOnly(w, i, c, j)) {
            s->score += CharIsVowel(x) ? 75 : 80;
        } else {
            s->score += 50;
        }
        ++s->i, ++s->count;
    } else if (ny != 0 && bx == ny) {
        // The candidate has an extra character.
        if (IsDoubledInOneOnly(c, j, w, i)) {
            s->score += CharIsVowel(by) ? 75 : 80;
        } else {
            s->score += 50;
        }
        ++s->j, ++s->count;
    } else {
        if (CharIsLetter(x) && CharIsLetter(y) && bx != 0 && by != 0) {
            s->score += Similarity(bx, by);
        }
        ++s->i, ++s->j, ++s->count;
    }
}

bool Walking(const TypographicWord& w, const TypographicWord& c, const TypographicWalkState& s) {
    return s.i < w.length && s.j < c.length;
}

// Once one word has ended, every character left in either counts 50.
int16_t Finish(const TypographicWord& w, const TypographicWord& c, TypographicWalkState s) {
    if (s.score < 1) return 0;
    int32_t left = (w.length - s.i) + (c.length - s.j);
    s.score += 50 * left;
    s.count += left;
    return Average(s.score, s.count);
}

}  // namespace

int16_t TypographicCompare(const TypographicWord& w, const char* candidate) {
    if (candidate == nullptr) return 0;
    TypographicWord c;
    TypographicPrepare(candidate, &c);
    TypographicWalkState s = {0, 0, 0, 0};
    while (Walking(w, c, s)) Step(w, c, &s);
    return Finish(w, c, s);
}

void TypographicRunStart(TypographicRun* run, const TypographicWord* word) {
    run->word = word;
    TypographicPrepare("", &run->candidate);
    run->steps = 0;
    run->states[0] = {0, 0, 0, 0};
}

namespace {

// Whether the walk from `s` may still end above `floor`. Of the counts
// left, one where both words move on adds at most 100, and one where only
// one of them does (an extra character, or one left over at the end) at
// most 80; with i' and j' characters left, the best ending takes
// min(i', j') of the first kind and the difference of the second, or, past
// that, pairs of the second kind in place of one of the first, which head
// toward 60. True whenever a word was walked past its end.
bool MayEndAbove(const TypographicWord& w, const TypographicWord& c, const TypographicWalkState& s,
                 int32_t floor) {
    int32_t leftW = w.length - s.i;
    int32_t leftC = c.length - s.j;
    if (leftW < 0 || leftC < 0) return true;
    int64_t most = leftW > leftC ? leftW : leftC;
    int64_t least = leftW > leftC ? leftC : leftW;
    int64_t score = s.score + 80 * most + 20 * least;
    int64_t count = s.count + most;
    int64_t above = static_cast<int64_t>(floor) + 1;
    if (score >= above * count) return true;
    return score + 60 * least >= above * (count + least);
}

// TypographicRunCompare, giving up with 0 once the score cannot come out
// above `floor` (when `bounded`).
int16_t RunCompare(TypographicRun* run, const char* candidate, bool bounded, int16_t floor) {
    if (candidate == nullptr) return 0;
    const TypographicWord& w = *run->word;
    TypographicWord& c = run->candidate;
    // The characters this candidate shares with the last one stay prepared.
    const auto* text = reinterpret_cast<const unsigned char*>(candidate);
    int32_t shared = 0;
    while (shared < c.length && text[shared] != 0 && text[shared] == c.text[shared]) ++shared;
    int32_t n = shared;
    for (; n < KODA_MAX_WORD && text[n] != 0; ++n) {
        c.text[n] = text[n];
        c.base[n] = CharBaseLetter(text[n]);
    }
    c.length = n;
    c.text[n] = 0;
    c.base[n] = CharBaseLetter(0);
    c.base[n + 1] = CharBaseLetter(0);
    // A step reads the candidate up to the character after its position:
    // the steps that stayed within the shared characters are taken again
    // as they were.
    int32_t step = 0;
    while (step < run->steps && run->states[step].j + 1 < shared) ++step;
    run->steps = step;
    TypographicWalkState s = run->states[step];
    while (Walking(w, c, s)) {
        if (bounded && !MayEndAbove(w, c, s, floor)) return 0;
        Step(w, c, &s);
        run->states[++run->steps] = s;
    }
    return Finish(w, c, s);
}

}  // namespace

int16_t TypographicRunCompare(TypographicRun* run, const char* candidate) {
    return RunCompare(run, candidate, false, 0);
}

int16_t TypographicRunCompareAbove(TypographicRun* run, const char* candidate, int16_t floor) {
    return RunCompare(run, candidate, true, floor);
}

int16_t TypographicComparator(const char* word, const char* candidate) {
    if (word == nullptr || candidate == nullptr) return 0;
    TypographicWord w;
    TypographicPrepare(word, &w);
    return TypographicCompare(w, candidate);
}

void PhoneticPrepare(const char* word, PhoneticWord* prepared) {
    TypographicPrepare(word, &prepared->typographic);
    char lowerWord[KODA_WORD_BUFFER];
    LowerCopy(word == nullptr ? "" : word, lowerWord);
    PhoneticCode(lowerWord, prepared->code);
}

int16_t PhoneticCompare(const PhoneticWord& word, const char* candidate) {
    if (candidate == nullptr) return 0;
    char lowerCandidate[KODA_WORD_BUFFER];
    char candidateCode[2 * KODA_WORD_BUFFER];
    LowerCopy(candidate, lowerCandidate);
    PhoneticCode(lowerCandidate, candidateCode);
    if (!CodesAgree(word.code, candidateCode)) return 0;
    return TypographicCompare(word.typographic, candidate);
}

int16_t PhoneticComparator(const char* word, const char* candidate) {
    if (word == nullptr || candidate == nullptr) return 0;
    PhoneticWord w;
    PhoneticPrepare(word, &w);
    return PhoneticCompare(w, candidate);
}

int16_t WildcardComparator(const char* pattern, const char* candidate) {
    return WildcardMatch(pattern, candidate, false);
}

int16_t WildcardComparatorNoCase(const char* pattern, const char* candidate) {
    return WildcardMatch(pattern, candidate, true);
}

void PhoneticCode(const char* word, char* code) {
    if (code == nullptr) return;
    if (word == nullptr) {
        code[0] = '\0';
        return;
    }
    PhoneticCoder(word, code).Run();
}
