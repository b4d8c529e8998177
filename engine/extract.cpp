// Word extraction from running text, and the text walk that checks a text
// word by word.
#include "engine/extract.h"

#include <string.h>

#include "engine/chartab.h"
#include "engine/check.h"
#include "engine/checkcache.h"
#include "engine/koda.h"
#include "engine/normalize.h"
#include "support/port.h"

namespace {

// What the extraction answers when there is no word.
constexpr int16_t kNotFound = KODA_ERR_BAD_ARGUMENT;

// The character tables are asked with unsigned bytes; a plain char may be signed, and 8-bit
// letters above 0x7F would then come out negative.
const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// A text and its length: every neighbour of a character is read through
// At(), which answers 0 outside the text, so no rule reads before its start
// or past its terminating NUL.
struct Text {
    // Borrowed from the caller, not copied: a Text is valid only as long as the string it was made
    // from. Code that indexes this pointer directly must have checked the range itself, as the
    // loops in FindStart and PreviousAt do.
    const unsigned char* bytes;
    int32_t length;

    unsigned char At(int32_t i) const { return (i >= 0 && i < length) ? bytes[i] : 0; }
};

Text MakeText(const char* text) {
    return Text{Bytes(text), PortStrLen(text)};
}

// A text whose length the caller knows: the first `length` bytes, which hold
// no NUL (a negative length is taken as 0).
Text MakeText(const char* text, int32_t length) {
    // Clamping here means an empty view for a negative length, so At() answers 0 everywhere and
    // the extraction finds no word.
    return Text{Bytes(text), length > 0 ? length : 0};
}

bool IsLetterOrDigitOrApostrophe(unsigned char c) {
    return CharIsLetterOrDigit(c) || IsApostrophe(c);
}

// Takes the bytes in [from, to), without the '&' and the ';'. A longer run is cut at KODA_MAX_WORD
// bytes, so the local buffer keeps room for the NUL.
bool IsEntityNameBetween(const Text& text, int32_t from, int32_t to) {
    char name[KODA_WORD_BUFFER];
    int32_t length = 0;
    for (int32_t i = from; i < to && length < KODA_MAX_WORD; ++i) {
        name[length++] = static_cast<char>(text.At(i));
    }
    name[length] = '\0';
    return IsEntityName(name);
}

// FindStart in HTML text: tags are passed over, and a character reference
// that names a letter starts a word.
int32_t FindStartInHtml(const Text& text, int32_t cursor) {
    bool inTag = false;
    bool inEntity = false;
    int32_t entityStart = 0;
    for (int32_t i = cursor; i < text.length; ++i) {
        unsigned char c = text.bytes[i];
        if (inTag) {
            if (c == '>') inTag = false;
        } else if (c == '<') {
            inTag = true;
        } else if (c == '&') {
            inEntity = true;
            entityStart = i;
        } else if (inEntity) {
            if (c == '\r' || c == '\n') {
                inEntity = false;
            } else if (c == ';') {
                inEntity = false;
                if (IsEntityNameBetween(text, entityStart + 1, i)) return entityStart;
            }
        } else if (CharIsLetterOrDigit(c)) {
            return i;
        }
    }
    return text.length;
}

int32_t FindStart(const Text& text, int32_t cursor, uint32_t options) {
    if (cursor < 0) return kNotFound;
    if (cursor > text.length) cursor = text.length;
    if ((options & KODA_OPT_HTML) != 0) return FindStartInHtml(text, cursor);
    for (int32_t i = cursor; i < text.length; ++i) {
        if (CharIsLetterOrDigit(text.bytes[i])) return i;
    }
    return text.length;
}

// Whether the run of host-name characters (and '@' when `atCounts`) that
// starts at `from` holds a '@' (when it counts) or a '.' with a host-name
// character on each side.
bool RunHasAtOrInnerDot(const Text& text, int32_t from, bool atCounts) {
    // The loop has no bound of its own: it ends at the 0 that At() gives past the end, so 0 must
    // not be classed as a host-name character. A dot without a neighbour on each side does not end
    // the run, it just doesn't count.
    for (int32_t i = from;; ++i) {
        unsigned char c = text.At(i);
        if (atCounts && c == '@') return true;
        if (c == '.') {
            if (CharIsDomainCharacter(text.At(i - 1)) && CharIsDomainCharacter(text.At(i + 1)))
                return true;
        } else if (!CharIsDomainCharacter(c)) {
            return false;
        }
    }
}

// What a group of extraction rules says about one character.
enum class Verdict { kTake, kEnd, kNotConcerned };

// A false condition ends the word; it does not hand the character on to the letter rules as
// kNotConcerned does.
Verdict TakeIf(bool condition) {
    return condition ? Verdict::kTake : Verdict::kEnd;
}

// The characters that join e-mail addresses, URLs and paths into one word;
// `dots` counts the dots the word has taken so far.
Verdict HostNameVerdict(const Text& text, int32_t at, int32_t dots, bool html) {
    unsigned char c = text.At(at);
    unsigned char before = text.At(at - 1);
    unsigned char after = text.At(at + 1);
    switch (c) {
        case '@':
            return TakeIf(CharIsDomainCharacter(before) && CharIsDomainCharacter(after) &&
                          RunHasAtOrInnerDot(text, at + 1, false));
        case ':':
            return TakeIf(CharIsLetterOrDigit(before) && after == '/');
        case '/':
            return TakeIf(dots > 0 || ((before == ':' || before == '/') &&
                                       (CharIsDomainCharacter(after) || after == '/')));
        case '&':  // in HTML text an '&' always starts a reference
            return html ? Verdict::kNotConcerned : TakeIf(dots > 0);
        case '%':
        case '+':
        case '=':
        case '?':
            return TakeIf(dots > 0);
        case '_':
            return TakeIf(RunHasAtOrInnerDot(text, at + 1, true));
        default:
            return Verdict::kNotConcerned;
    }
}

// No run of letters and digits longer than 2: e.g, U.S.A, Ph.D.
bool IsAbbreviationLike(const char* word, int32_t length) {
    int32_t run = 0;
    for (int32_t i = 0; i < length; ++i) {
        run = CharIsLetterOrDigit(Bytes(word)[i]) ? run + 1 : 0;
        if (run > 2) return false;
    }
    return true;
}

// Takes a closing apostrophe (it' but not dogs') and a final dot off the
// word, again and again; only an abbreviation with several dots keeps its
// final dot.
void TrimWordEnd(char* word, int32_t length, bool abbreviation, int32_t dots) {
    // Each removal can expose another character to remove, hence the loop. "dogs''" loses its last
    // apostrophe, since the character before that one is an apostrophe and not an s, and then
    // stops at "dogs'".
    for (;;) {
        unsigned char last = length > 0 ? Bytes(word)[length - 1] : 0;
        bool apostropheGoes =
            length > 1 && IsApostrophe(last) && !IsLetterS(Bytes(word)[length - 2]);
        // The test for a single dot matters when the buffer cuts a word: "a.b" with a size of 3 is
        // stored as "a." with dots 1, and the dot goes, leaving "a".
        bool dotGoes = last == '.' && !(abbreviation && dots != 1);
        if (!apostropheGoes && !dotGoes) break;
        word[--length] = '\0';
    }
}

int32_t ExtractAt(const Text& text, int32_t cursor, uint32_t options, char* word, int32_t size) {
    int32_t start = FindStart(text, cursor, options);
    if (start < 0 || text.At(start) == 0) return kNotFound;
    if (size < 1) return start;
    int32_t limit = size - 1;
    if (limit < 1) {
        word[0] = '\0';
        return start;
    }

    bool html = (options & KODA_OPT_HTML) != 0;
    bool domains = (options & KODA_OPT_IGNORE_DOMAIN_NAMES) != 0;
    int32_t length = 0;
    int32_t dots = 0;
    bool inEntity = false;
    int32_t entityStart = 0;  // position of the '&' within the word

    word[length++] = static_cast<char>(text.At(start));
    if (html && word[0] == '&') inEntity = true;

    // Held apart from `text`: a write to the word could otherwise change them.
    const unsigned char* const bytes = text.bytes;
    const int32_t end = text.length;
    for (int32_t at = start + 1; length < limit; ++at) {
        // Most characters of a word are letters and digits, which no rule
        // below treats otherwise: their run is copied in one tight loop.
        while (at < end && length < limit && CharIsLetterOrDigit(bytes[at])) {
            word[length++] = static_cast<char>(bytes[at++]);
        }
        if (length >= limit) break;
        unsigned char c = text.At(at);
        if (c == 0) break;
        bool take = false;
        if (c == '.') {
            take = CharIsLetterOrDigit(text.At(at - 1)) &&
                   IsLetterOrDigitOrApostrophe(text.At(at + 1));
            if (take) ++dots;
        } else if (c == '-') {
            take = CharIsLetterOrDigit(text.At(at - 1)) && CharIsLetterOrDigit(text.At(at + 1));
        } else if (html && c == '&') {
            take = true;
            inEntity = true;
            entityStart = length;
        } else if (inEntity && c == ';') {
            inEntity = false;
            word[length] = '\0';
            if (!IsEntityName(word + entityStart + 1)) {
                length = entityStart;  // not a reference: the word ends before its '&'
                break;
            }
            take = true;
        } else if (inEntity && c == '#') {
            take = true;
        } else if (Verdict verdict =
                       domains ? HostNameVerdict(text, at, dots, html) : Verdict::kNotConcerned;
                   verdict != Verdict::kNotConcerned) {
            take = verdict == Verdict::kTake;
        } else {
            take = IsLetterOrDigitOrApostrophe(c);
        }
        if (!take) break;
        word[length++] = static_cast<char>(c);
    }

    bool abbreviation = dots > 0 && IsAbbreviationLike(word, length);
    // An abbreviation takes its final dot: e.g. and U.S.A. but not etc.
    if (abbreviation && text.At(start + length) == '.' && length < limit) {
        word[length++] = '.';
        ++dots;
    }

    word[length] = '\0';
    TrimWordEnd(word, length, abbreviation, dots);
    return start;
}

// The start of the word after the one at `start`, whose extraction into a
// buffer of KODA_WORD_BUFFER bytes came out `length` bytes long.
int32_t NextAfter(const Text& text, int32_t start, int32_t length, uint32_t options) {
    // Always move on, even past a word that came out empty.
    int32_t next = FindStart(text, start + (length > 0 ? length : 1), options);
    if (next < 0 || text.At(next) == 0) return kNotFound;
    return next;
}

int32_t NextAt(const Text& text, int32_t cursor, uint32_t options) {
    char scratch[KODA_WORD_BUFFER];
    int32_t start = ExtractAt(text, cursor, options, scratch, KODA_WORD_BUFFER);
    if (start < 0) return kNotFound;
    return NextAfter(text, start, PortStrLen(scratch), options);
}

// Only a rough test for walking backwards; the exact limits of the word are then set by ExtractAt
// going forwards.
bool IsPreviousWordCharacter(unsigned char c) {
    return IsLetterOrDigitOrApostrophe(c) || c == '.' || c == '-';
}

// The offset of the word before the cursor, or -3 (and the empty word) when
// there is none.
int32_t PreviousAt(const Text& text, int32_t cursor, uint32_t options, char* word, int32_t size) {
    if (size < 1) return kNotFound;
    word[0] = '\0';
    int32_t at = (cursor < text.length ? cursor : text.length) - 1;
    while (at >= 0 && CharIsSpace(text.bytes[at])) --at;
    if (at < 0) return kNotFound;
    while (at > 0 && IsPreviousWordCharacter(text.bytes[at - 1])) --at;
    return ExtractAt(text, at, options, word, size);
}

// A run of letters and digits with single apostrophes or hyphens inside it.
int32_t JoinedAt(const Text& text, int32_t cursor, int32_t* wordLength) {
    int32_t start = FindStart(text, cursor, 0);
    if (start < 0 || start >= text.length) return kNotFound;
    int32_t end = start;
    while (end < text.length) {
        unsigned char c = text.bytes[end];
        if (CharIsLetterOrDigit(c)) {
            ++end;
        } else if ((IsApostrophe(c) || c == '-') && CharIsLetterOrDigit(text.At(end + 1))) {
            end += 2;
        } else {
            break;
        }
    }
    *wordLength = end - start;
    return start;
}

// Whether the word at `start` repeats `previous` with only white space
// between them.
bool RepeatsPreviousWord(const Text& text, int32_t start, const char* word, const char* previous,
                         uint32_t options) {
    // An empty previous word must be ruled out before its last byte is read.
    int32_t previousLength = PortStrLen(previous);
    if (previousLength == 0) return false;
    bool same = (options & KODA_OPT_CASE_SENSITIVE) ? PortStrCmp(word, previous) == 0
                                                    : PortStrICmp(word, previous) == 0;
    if (!same) return false;
    unsigned char last = Bytes(previous)[previousLength - 1];
    // Equal words are not enough: the gap is walked backwards to the previous word's last byte.
    // "the the" meets a space and then 'e', so it is a repeat; "the, the" meets the comma first
    // and is not.
    for (int32_t at = start - 1; at >= 0; --at) {
        unsigned char c = text.bytes[at];
        if (c == last) return true;
        if (!CharIsSpace(c)) return false;
    }
    return true;
}

// After a finding in a word checked part by part: moves the cursor to the
// part the finding speaks of and leaves only that part in the word buffer.
void NarrowToPart(char* wordBuffer, int32_t wordBufferSize, uint32_t options, int32_t offset,
                  int32_t* cursor) {
    int32_t length = PortStrLen(wordBuffer);
    // The offset counts bytes from the start of the whole word, and the cursor moves by the same
    // amount: with the cursor at 10 and an offset of 5 it becomes 15. Clamping keeps the read
    // below within the string.
    if (offset > length) offset = length;
    if (offset > 0) *cursor += offset;
    // The part is built in a buffer of its own because it is read out of wordBuffer, which is then
    // overwritten.
    char part[KODA_WORD_BUFFER];
    SplitSubWord(wordBuffer + (offset > 0 ? offset : 0), options, part);
    PortStrCopy(wordBuffer, wordBufferSize, part);
}

int16_t WalkText(const Text& view, CheckCache* cache, LexiconRecord** lexicons, uint32_t options,
                 int32_t* cursor, char* wordBuffer, int32_t wordBufferSize, char* replacement,
                 int32_t replacementSize) {
    int32_t wordSize = wordBufferSize < KODA_WORD_BUFFER ? wordBufferSize : KODA_WORD_BUFFER;
    bool reportDoubled = (options & KODA_OPT_REPORT_DOUBLED_WORD) != 0;
    bool splitParts = (options & (KODA_OPT_SPLIT_HYPHENATED | KODA_OPT_SPLIT_CONTRACTIONS)) != 0;
    constexpr int16_t kPartFindings =
        KODA_CHECK_MISSPELLED | KODA_CHECK_AUTO_CHANGE | KODA_CHECK_CONDITIONAL_CHANGE;

    char previous[KODA_WORD_BUFFER];
    previous[0] = '\0';
    if (reportDoubled) PreviousAt(view, *cursor, options, previous, KODA_WORD_BUFFER);

    int32_t position = *cursor;
    for (;;) {
        int32_t start = ExtractAt(view, position, options, wordBuffer, wordSize);
        if (start < 0) return KODA_CHECK_NO_ERROR;
        *cursor = start;
        // A buffer of the full size holds the word as NextAt would extract
        // it again, so its length tells where the next word is looked for.
        int32_t length = wordSize == KODA_WORD_BUFFER ? PortStrLen(wordBuffer) : -1;

        int32_t offset = 0;
        int16_t result = CheckCacheCheckWord(cache, wordBuffer, lexicons, options, replacement,
                                             replacementSize, &offset);
        if (reportDoubled && !IgnoreWord(wordBuffer, options) &&
            RepeatsPreviousWord(view, start, wordBuffer, previous, options)) {
            result |= KODA_CHECK_DOUBLED_WORD;
        }
        if ((result & kPartFindings) && splitParts) {
            NarrowToPart(wordBuffer, wordBufferSize, options, offset, cursor);
        }
        if (result != 0) return result;

        if (reportDoubled) PortStrCopy(previous, KODA_WORD_BUFFER, wordBuffer);
        position =
            length >= 0 ? NextAfter(view, start, length, options) : NextAt(view, start, options);
        if (position < 0) return KODA_CHECK_NO_ERROR;
    }
}

// CheckText over a text of known length, or (length below 0) of the length
// its NUL gives.
int16_t CheckTextOf(const char* text, int32_t length, CheckCache* cache, LexiconRecord** lexicons,
                    uint32_t options, int32_t* cursor, char* wordBuffer, int32_t wordBufferSize,
                    char* replacement, int32_t replacementSize) {
    char localWord[KODA_WORD_BUFFER];
    if (wordBuffer == nullptr || wordBufferSize < 1) {
        wordBuffer = localWord;
        wordBufferSize = KODA_WORD_BUFFER;
    }
    int32_t localCursor = 0;
    if (cursor == nullptr) cursor = &localCursor;
    if (text == nullptr) return KODA_CHECK_NO_ERROR;
    if (!(options & KODA_OPT_SINGLE_WORD)) {
        Text view = length < 0 ? MakeText(text) : MakeText(text, length);
        return WalkText(view, cache, lexicons, options, cursor, wordBuffer, wordBufferSize,
                        replacement, replacementSize);
    }

    int32_t start = *cursor;
    if (start < 0) return KODA_CHECK_NO_ERROR;
    // A text of unknown length is measured only as far as the word can
    // reach: its first 80 characters from the cursor.
    int32_t reach = start <= INT32_MAX - KODA_MAX_WORD ? start + KODA_MAX_WORD : INT32_MAX;
    int32_t textLength = length < 0 ? PortStrNLen(text, reach) : length;
    const char* from = text + (start < textLength ? start : textLength);
    if (length < 0) {
        // The text ends textLength bytes in, or the word is cut there: it
        // is copied whole, with no second look for its end.
        int32_t count = textLength - static_cast<int32_t>(from - text);
        if (count > KODA_MAX_WORD) count = KODA_MAX_WORD;
        if (count > wordBufferSize - 1) count = wordBufferSize - 1;
        memcpy(wordBuffer, from, static_cast<size_t>(count));
        wordBuffer[count] = '\0';
    } else {
        PortStrNCopy(wordBuffer, wordBufferSize, from, KODA_MAX_WORD);
    }
    int32_t offset = 0;
    int16_t result = CheckCacheCheckWord(cache, wordBuffer, lexicons, options, replacement,
                                         replacementSize, &offset);
    if ((result & KODA_CHECK_MISSPELLED) &&
        (options & (KODA_OPT_SPLIT_HYPHENATED | KODA_OPT_SPLIT_CONTRACTIONS))) {
        NarrowToPart(wordBuffer, wordBufferSize, options, offset, cursor);
    }
    return result == 0 ? static_cast<int16_t>(KODA_CHECK_NO_ERROR) : result;
}

}  // namespace

int16_t CheckText(const char* text, LexiconRecord** lexicons, uint32_t options, int32_t* cursor,
                  char* wordBuffer, int32_t wordBufferSize, char* replacement,
                  int32_t replacementSize) {
    return CheckTextOf(text, -1, nullptr, lexicons, options, cursor, wordBuffer, wordBufferSize,
                       replacement, replacementSize);
}

int16_t CheckTextWithCache(const char* text, int32_t length, CheckCache* cache,
                           LexiconRecord** lexicons, uint32_t options, int32_t* cursor,
                           char* wordBuffer, int32_t wordBufferSize, char* replacement,
                           int32_t replacementSize) {
    return CheckTextOf(text, length < 0 ? -1 : length, cache, lexicons, options, cursor, wordBuffer,
                       wordBufferSize, replacement, replacementSize);
}

int16_t CheckTextOfLength(const char* text, int32_t length, LexiconRecord** lexicons,
                          uint32_t options, int32_t* cursor, char* wordBuffer,
                          int32_t wordBufferSize, char* replacement, int32_t replacementSize) {
    return CheckTextOf(text, length > 0 ? length : 0, nullptr, lexicons, options, cursor,
                       wordBuffer, wordBufferSize, replacement, replacementSize);
}

int32_t ExtractWordOfLength(const char* text, int32_t length, int32_t cursor, uint32_t options,
                            char* word, int32_t size) {
    if (text == nullptr || word == nullptr) return kNotFound;
    return ExtractAt(MakeText(text, length), cursor, options, word, size);
}

int32_t NextWordOfLength(const char* text, int32_t length, int32_t cursor, uint32_t options) {
    if (text == nullptr) return kNotFound;
    return NextAt(MakeText(text, length), cursor, options);
}

int32_t FindWordStart(const char* text, int32_t cursor, uint32_t options) {
    if (text == nullptr || cursor < 0) return kNotFound;
    return FindStart(MakeText(text), cursor, options);
}

int32_t ExtractWord(const char* text, int32_t cursor, uint32_t options, char* word, int32_t size) {
    if (text == nullptr || word == nullptr) return kNotFound;
    return ExtractAt(MakeText(text), cursor, options, word, size);
}

int32_t NextWord(const char* text, int32_t cursor, uint32_t options) {
    if (text == nullptr) return kNotFound;
    return NextAt(MakeText(text), cursor, options);
}

void PreviousWord(const char* text, int32_t cursor, uint32_t options, char* word, int32_t size) {
    if (word == nullptr || size < 1) return;
    word[0] = '\0';
    if (text == nullptr) return;
    PreviousAt(MakeText(text), cursor, options, word, size);
}

int32_t PreviousWordOfLength(const char* text, int32_t length, int32_t cursor, uint32_t options,
                             char* word, int32_t size) {
    if (word == nullptr || size < 1) return kNotFound;
    word[0] = '\0';
    if (text == nullptr) return kNotFound;
    return PreviousAt(MakeText(text, length), cursor, options, word, size);
}

int32_t JoinedWordOfLength(const char* text, int32_t length, int32_t cursor, int32_t* wordLength) {
    if (wordLength != nullptr) *wordLength = 0;
    if (text == nullptr || wordLength == nullptr) return kNotFound;
    return JoinedAt(MakeText(text, length), cursor, wordLength);
}
