// The text library's surface (include/orth_text.h): the words of a text as
// the engine's walk takes them, the stricter rule for text read from print,
// and the suggestion score.
#include "orth_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orth.h"

namespace {

constexpr uint32_t kHtml = KODA_OPT_HTML;
constexpr uint32_t kDomains = KODA_OPT_IGNORE_DOMAIN_NAMES;

// The text in a heap block of exactly its length, without a NUL, so that the
// sanitizer catches any read past the length.
std::unique_ptr<char[]> ExactCopy(const std::string& text) {
    // An empty text gets a block of one byte that memcpy leaves untouched, so the library is
    // handed a non-null pointer with length 0, not the null that it refuses.
    std::unique_ptr<char[]> copy(new char[text.size() > 0 ? text.size() : 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

// Every word of the text by OrthTextWord and OrthTextNextWord, as
// "offset:word" joined by '|'.
std::string Words(const std::string& text, uint32_t options) {
    // The copy has to outlive the loop, as each call reads the text again through its pointer.
    auto copy = ExactCopy(text);
    auto length = static_cast<int32_t>(text.size());
    std::string words;
    // The walk ends in one of two ways: OrthTextWord finds no word from the cursor on, or
    // OrthTextNextWord has no later word and returns a negative cursor.
    for (int32_t cursor = 0; cursor >= 0;) {
        // If the call left -1 here, substr would take it as a huge count and return the whole rest
        // of the text, which spoils the comparison for a word that is not the last.
        int32_t wordLength = -1;
        int32_t offset = OrthTextWord(copy.get(), length, cursor, options, &wordLength);
        if (offset < 0) break;
        if (!words.empty()) words += '|';
        words += std::to_string(offset) + ":" + text.substr(offset, wordLength);
        // This is given the start of the word, not its end, and finds the end itself under the
        // same options. In "e.g. U.S.A." it goes from 0 to 5; in a run of 85 letters it goes from
        // 0 to 80, where the cut-off rest begins.
        cursor = OrthTextNextWord(copy.get(), length, offset, options);
    }
    return words;
}

// Every word of the text by OrthTextJoinedWord, each looked for just after
// the one before, joined by '|'.
std::string JoinedWords(const std::string& text) {
    auto copy = ExactCopy(text);
    std::string words;
    int32_t wordLength = 0;
    // Each search starts at offset + wordLength, the first character after the last word. That sum
    // is worked out before the call overwrites wordLength. There is no separate step to the next
    // word, as in Words, because this rule has no options and no length limit.
    for (int32_t offset =
             OrthTextJoinedWord(copy.get(), static_cast<int32_t>(text.size()), 0, &wordLength);
         offset >= 0; offset = OrthTextJoinedWord(copy.get(), static_cast<int32_t>(text.size()),
                                                  offset + wordLength, &wordLength)) {
        if (!words.empty()) words += '|';
        words += text.substr(offset, wordLength);
    }
    return words;
}

// The rows come in contrasting pairs. U.S.A. keeps its last period but Mr loses it; dogs' keeps
// its apostrophe but it' loses it; a hyphen counts only inside a word. With kHtml the tags are
// skipped and &eacute; stays part of its word, while &foo; separates x at 26 from y at 32 and is
// no word itself.
TEST(OrthTextWord, CutsTextAsTheEngineWalks) {
    struct Case {
        // A std::string built with an explicit length can hold a NUL inside the text; a plain C
        // string would end there and lose "cd".
        std::string text;
        uint32_t options;
        std::string words;
    };
    const Case cases[] = {
        {"e.g. U.S.A. Mr. end.", 0, "0:e.g.|5:U.S.A.|12:Mr|16:end"},
        {"well-known -known rock-", 0, "0:well-known|12:known|18:rock"},
        {"dogs' it' l\x92homme", 0, "0:dogs'|6:it|10:l\x92homme"},
        {"mail me@example.com now", 0, "0:mail|5:me|8:example.com|20:now"},
        {"mail me@example.com now", kDomains, "0:mail|5:me@example.com|20:now"},
        {"a <b>wrod</b> caf&eacute; x&foo;y", kHtml, "0:a|5:wrod|14:caf&eacute;|26:x|32:y"},
        {"a <b>wrod</b>", 0, "0:a|3:b|5:wrod|11:b"},
        // A word stops at the 80th character; the rest is the next word.
        {std::string(85, 'a') + " b", 0,
         "0:" + std::string(80, 'a') + "|80:" + std::string(5, 'a') + "|86:b"},
        // A NUL within the length belongs to no word.
        {std::string("ab\0cd", 5), 0, "0:ab|3:cd"},
        {"... -- !!", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Words(c.text, c.options), c.words) << c.text;
    }
}

// The search runs backwards from the cursor and passes over spaces and punctuation: in "x the,
// the" the cursor 7 is the second "the", and the word found is the one at 2, without its comma.
// With no word before the cursor the result is the error and the length is 0.
TEST(OrthTextPreviousWord, FindsTheWordADoubledWordIsComparedWith) {
    struct Case {
        const char* text;
        int32_t cursor;
        int32_t offset;
        int32_t length;
    };
    const Case cases[] = {
        {"the the", 4, 0, 3},
        {"x the, the", 7, 2, 3},
        {"U.S.A. x", 7, 0, 6},
        {"a well-known x", 13, 2, 10},
        {"ab cd", 99, 3, 2},  // a cursor past the length is at its end
        {"   x", 3, KODA_ERR_BAD_ARGUMENT, 0},
        {"word", 0, KODA_ERR_BAD_ARGUMENT, 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        auto copy = ExactCopy(text);
        // Starting from -1 shows that the function itself writes the 0 expected in the rows
        // without a word.
        int32_t length = -1;
        EXPECT_EQ(OrthTextPreviousWord(copy.get(), static_cast<int32_t>(text.size()), c.cursor, 0,
                                       &length),
                  c.offset)
            << c.text << " at " << c.cursor;
        EXPECT_EQ(length, c.length) << c.text << " at " << c.cursor;
    }
}

// A joiner counts only when it is single and has a letter or digit on both sides, so "a--b" gives
// two words and "dogs'" loses its apostrophe. Periods never join here, unlike in OrthTextWord:
// 3.14 becomes 3 and 14. The byte \x92 joins as an apostrophe does, but \x91 separates.
TEST(OrthTextJoinedWord, TakesLettersAndDigitsWithSingleJoinersBetween) {
    struct Case {
        std::string text;
        std::string words;
    };
    // One literal below is split after \x91 because a hex escape takes in every hex digit that
    // follows, and the letter b is one.
    const Case cases[] = {
        {"it's O'Neil l\x92homme well-known", "it's|O'Neil|l\x92homme|well-known"},
        {"dogs' rock- -known a--b a''b", "dogs|rock|known|a|b|a|b"},
        {"e.g. U.S.A. 3.14", "e|g|U|S|A|3|14"},
        {"me@example.com <b>x</b> &eacute;", "me|example|com|b|x|b|eacute"},
        {"na\xEFve \xC6on \x8Auma", "na\xEFve|\xC6on|\x8Auma"},
        {"a\x91"
         "b \xD7x\xF7y",
         "a|b|x|y"},                                                 // not letters in Windows-1252
        {std::string(90, 'a') + " b", std::string(90, 'a') + "|b"},  // no length limit
        {std::string("ab\0cd", 5), "ab|cd"},
        {" -'.", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinedWords(c.text), c.words) << c.text;
    }
}

// Most options have a word that they ignore beside a near miss that they keep: Donald has only its
// first letter capital, so it is not mixed case, and 4x has a letter, so it is not without
// letters. Paris with no options shows that nothing is ignored unless an option asks for it.
TEST(OrthTextIgnoresWord, FollowsTheIgnoreRulesOfTheOptions) {
    struct Case {
        const char* word;
        uint32_t options;
        int32_t ignored;
    };
    const Case cases[] = {
        {"Paris", KODA_OPT_IGNORE_CAPPED_WORDS, 1},
        {"paris", KODA_OPT_IGNORE_CAPPED_WORDS, 0},
        {"McDonald", KODA_OPT_IGNORE_MIXED_CASE, 1},
        {"Donald", KODA_OPT_IGNORE_MIXED_CASE, 0},
        {"abc12", KODA_OPT_IGNORE_MIXED_DIGITS, 1},
        {"abc", KODA_OPT_IGNORE_MIXED_DIGITS, 0},
        {"NASA", KODA_OPT_IGNORE_ALL_CAPS, 1},
        {"NaSA", KODA_OPT_IGNORE_ALL_CAPS, 0},
        {"42", KODA_OPT_IGNORE_NON_ALPHA, 1},
        {"4x", KODA_OPT_IGNORE_NON_ALPHA, 0},
        {"example.com", kDomains, 1},
        {"x.y", kDomains, 0},
        {"Paris", 0, 0},
        {"", KODA_DEFAULT_OPTIONS, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrthTextIgnoresWord(c.word, c.options), c.ignored) << c.word;
    }
    // A null word counts as not ignored and gives no error code, while the empty word in the table
    // is ignored.
    EXPECT_EQ(OrthTextIgnoresWord(nullptr, KODA_DEFAULT_OPTIONS), 0);
}

// The return value is where the next part starts, past the separator: "well-known" gives length 4
// and next 5. Without a separator both are the word's length, so the caller has reached the end. A
// leading separator gives an empty part, as "-x" does with 0 and 1, and callers must expect that.
TEST(OrthTextWordPart, CutsAtTheSeparatorsTheOptionsName) {
    constexpr uint32_t kHyphens = KODA_OPT_SPLIT_HYPHENATED;
    constexpr uint32_t kApostrophes = KODA_OPT_SPLIT_CONTRACTIONS;
    struct Case {
        std::string word;
        uint32_t options;
        int32_t partLength;
        int32_t next;
    };
    // In the last row the length is given as KODA_MAX_WORD, yet next is 91, past all 90 letters
    // and the hyphen. So next has to be taken from the return value, not worked out from the
    // length.
    const Case cases[] = {
        {"well-known", kHyphens, 4, 5},
        {"well-known", kApostrophes, 10, 10},
        {"don't-care", kApostrophes, 3, 4},
        {"l\x92homme", kApostrophes | kHyphens, 1, 2},
        {"-x", kHyphens, 0, 1},
        {"word", kHyphens | kApostrophes, 4, 4},
        {std::string(90, 'a') + "-b", kHyphens, KODA_MAX_WORD, 91},
    };
    for (const Case& c : cases) {
        int32_t partLength = -1;
        EXPECT_EQ(OrthTextWordPart(c.word.c_str(), c.options, &partLength), c.next) << c.word;
        EXPECT_EQ(partLength, c.partLength) << c.word;
    }
    int32_t partLength = -1;
    EXPECT_EQ(OrthTextWordPart(nullptr, kHyphens, &partLength), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(partLength, 0);
}

TEST(OrthText, RefusesWhatIsNoText) {
    const char text[] = "word";
    // Any value but 0 would do: it lets the check below see that a refused call clears the length.
    int32_t length = 7;
    EXPECT_EQ(OrthTextWord(nullptr, 4, 0, 0, &length), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(OrthTextWord(text, 4, -1, 0, nullptr), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthTextWord(text, -4, 0, 0, nullptr), KODA_ERR_BAD_ARGUMENT);
    // The length pointer is optional here, and the 0 is the offset of the word found, not a
    // status.
    EXPECT_EQ(OrthTextWord(text, 4, 0, 0, nullptr), 0);
    EXPECT_EQ(OrthTextNextWord(nullptr, 4, 0, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthTextNextWord(text, 4, -1, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthTextPreviousWord(nullptr, 4, 4, 0, nullptr), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthTextPreviousWord(text, 4, -1, 0, nullptr), KODA_ERR_BAD_ARGUMENT);
    // The first refused call set this to 0, so it is set again before the same check on
    // OrthTextJoinedWord.
    length = 7;
    EXPECT_EQ(OrthTextJoinedWord(nullptr, 4, 0, &length), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(length, 0);
    // Unlike OrthTextWord, this function requires the length pointer and refuses a null one even
    // for a good text.
    EXPECT_EQ(OrthTextJoinedWord(text, 4, 0, nullptr), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthTextJoinedWord(text, 4, -1, &length), KODA_ERR_BAD_ARGUMENT);
}

TEST(OrthTextSuggestScore, ScoresAsTheExportedSuggestDoes) {
    struct Case {
        const char* word;
        const char* suggestion;
        uint16_t score;
    };
    // The last three rows fix the zero cases: an empty word, two words with no letter in common,
    // and a null word, which scores 0 and gives no error.
    const Case cases[] = {
        {"teh", "the", 66}, {"speling", "spelling", 86}, {"word", "word", 100},
        {"", "the", 0},     {"abc", "xyz", 0},           {nullptr, "word", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrthTextSuggestScore(c.word, c.suggestion), c.score)
            << (c.word ? c.word : "null") << " / " << c.suggestion;
    }

    // The scores ORTH_Suggest writes are this score of each suggestion.
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    int16_t lex = ORTH_CreateLex(session, nullptr, 24941);
    ASSERT_GE(lex, 0);
    // The suggestions can come only from a lexicon that the session holds, so the words are added
    // before the first ORTH_Suggest.
    for (const char* w : {"the", "then", "spelling", "spieling"}) {
        ASSERT_EQ(ORTH_AddToLex(session, lex, w, KODA_ACTION_IGNORE, nullptr), KODA_OK);
    }
    for (const char* word : {"teh", "speling", "thn"}) {
        char list[KODA_SUGGESTION_BUFFER] = "";
        int16_t count = 0;
        uint16_t scores[KODA_MAX_SUGGESTIONS] = {};
        ASSERT_EQ(ORTH_Suggest(session, word, list, sizeof list, 30, &count, scores), KODA_OK);
        // With a count of 0 the loop below would compare nothing and the test would pass without
        // checking a score.
        EXPECT_GE(count, 1) << word;
        const char* entry = list;
        for (int16_t i = 0; i < count; ++i) {
            EXPECT_EQ(scores[i], OrthTextSuggestScore(word, entry)) << word << " / " << entry;
            // The list holds its suggestions one after another, each ended by a NUL, in the order
            // of the scores. After "the" the step is 3 + 1, to the first letter of the next entry.
            entry += std::strlen(entry) + 1;
        }
    }
    ORTH_CloseSession(session);
}

}  // namespace
