// Word extraction from running text: where words start and end, and the
// walk from word to word and back.
#include "engine/extract.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/check.h"
#include "engine/koda.h"

namespace {

constexpr uint32_t kHtml = KODA_OPT_HTML;
constexpr uint32_t kDomains = KODA_OPT_IGNORE_DOMAIN_NAMES;

// The text in a heap block of exactly its size, so that the sanitizer
// catches any read past its NUL.
std::unique_ptr<char[]> ExactCopy(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

// Every word of the text, joined by '|'.
std::string Words(const std::string& text, uint32_t options) {
    auto copy = ExactCopy(text);
    std::string words;
    int32_t cursor = 0;
    char word[KODA_WORD_BUFFER];
    while (cursor >= 0) {
        int32_t start = ExtractWord(copy.get(), cursor, options, word, KODA_WORD_BUFFER);
        if (start < 0) break;
        if (!words.empty()) words += '|';
        words += word;
        cursor = NextWord(copy.get(), start, options);
    }
    return words;
}

// The same walk through the forms that take the text's length, over a copy
// without its NUL, so that the sanitizer catches any read past the length.
std::string WordsOfLength(const std::string& text, uint32_t options) {
    auto length = static_cast<int32_t>(text.size());
    std::unique_ptr<char[]> copy(new char[text.size() > 0 ? text.size() : 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    std::string words;
    int32_t cursor = 0;
    char word[KODA_WORD_BUFFER];
    while (cursor >= 0) {
        int32_t start =
            ExtractWordOfLength(copy.get(), length, cursor, options, word, KODA_WORD_BUFFER);
        if (start < 0) break;
        if (!words.empty()) words += '|';
        words += word;
        cursor = NextWordOfLength(copy.get(), length, start, options);
    }
    return words;
}

TEST(ExtractWordOfLength, CutsAsTheNulTerminatedFormsDo) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"e.g. U.S.A. Ph.D. etc. Mr. end.", 0},
        {"well-known -known rock- a--b dogs' it' O'Neil", 0},
        {"mail me@example.com, see http://x.org/a/b_c?d=1.", kDomains},
        {"a <b>word</b> &eacute;cole x&foo;y &amp", kHtml},
        {"end.", 0},
        {"U.S.", 0},
        {"x", 0},
        {"", 0},
        {"  ", 0},
    };
    for (const auto& [text, options] : cases) {
        EXPECT_EQ(WordsOfLength(text, options), Words(text, options)) << text;
    }
}

TEST(ExtractWordOfLength, EndsAtTheLength) {
    const char text[] = "abc def";
    char word[KODA_WORD_BUFFER];
    EXPECT_EQ(ExtractWordOfLength(text, 5, 0, 0, word, KODA_WORD_BUFFER), 0);
    EXPECT_STREQ(word, "abc");
    EXPECT_EQ(NextWordOfLength(text, 5, 0, 0), 4);
    EXPECT_EQ(ExtractWordOfLength(text, 5, 4, 0, word, KODA_WORD_BUFFER), 4);
    EXPECT_STREQ(word, "d");
    EXPECT_EQ(NextWordOfLength(text, 5, 4, 0), KODA_ERR_BAD_ARGUMENT);
    // A cursor past the length, or a negative length, finds nothing.
    EXPECT_EQ(ExtractWordOfLength(text, 5, 9, 0, word, KODA_WORD_BUFFER), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(ExtractWordOfLength(text, -1, 0, 0, word, KODA_WORD_BUFFER), KODA_ERR_BAD_ARGUMENT);
}

TEST(ExtractWord, CutsTextIntoWords) {
    struct Case {
        const char* text;
        uint32_t options;
        const char* words;
    };
    const Case cases[] = {
        // Dots: an abbreviation keeps its final dot, other words lose it.
        {"e.g. U.S.A. Ph.D. etc. Mr. end.", 0, "e.g.|U.S.A.|Ph.D.|etc|Mr|end"},
        {"www.example.com.", 0, "www.example.com"},
        {"3.14 x.y", 0, "3.14|x.y"},
        // Hyphens join only letters and digits.
        {"well-known -known rock- a--b", 0, "well-known|known|rock|a|b"},
        // Apostrophes.
        {"dogs' it' O'Neil rock'n'roll", 0, "dogs'|it|O'Neil|rock'n'roll"},
        {"it\x92 James\x92 l\x92homme", 0, "it|James\x92|l\x92homme"},
        {"a.' b", 0, "a|b"},
        // E-mail addresses, URLs and paths, with and without the option.
        {"john@example.com", 0, "john|example.com"},
        {"john@example.com", kDomains, "john@example.com"},
        {"first_last@example.com", kDomains, "first_last@example.com"},
        {"first_last@example.com", 0, "first|last|example.com"},
        {"a@b and c_d", kDomains, "a|b|and|c|d"},
        {"see http://www.example.com/path/to now", kDomains,
         "see|http://www.example.com/path/to|now"},
        {"see http://www.example.com/path/to now", 0, "see|http|www.example.com|path|to|now"},
        {"example.com/q?a=1&b=2+c%20", kDomains, "example.com/q?a=1&b=2+c%20"},
        {"ab/cd x?y", kDomains, "ab|cd|x|y"},
        {"file:///etc", kDomains, "file:///etc"},
        // HTML: tags are skipped, known references belong to the word.
        {"a <b>word</b>", kHtml, "a|word"},
        {"a <b>word</b>", 0, "a|b|word|b"},
        {"<p class=x>hi</p>", kHtml, "hi"},
        {"&eacute;cole caf&eacute; l&#146;homme", kHtml, "&eacute;cole|caf&eacute;|l&#146;homme"},
        {"x&foo;y", kHtml, "x|y"},
        {"&foo;bar &eacute", kHtml, "bar"},  // an entity left open hides the rest of its line
        {"&amp\nnext", kHtml, "next"},
        {"AT&T", 0, "AT|T"},
        // No word at all.
        {"... -- !!", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Words(c.text, c.options), c.words) << c.text;
    }
}

TEST(ExtractWord, CutsLongWordsAtTheBufferSize) {
    const std::string text = std::string(100, 'a') + " b";
    EXPECT_EQ(Words(text, 0), std::string(80, 'a') + "|" + std::string(20, 'a') + "|b");

    auto copy = ExactCopy("abcdef");
    char small[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(ExtractWord(copy.get(), 0, 0, small, sizeof small), 0);
    EXPECT_STREQ(small, "abc");
    char one[2] = {'#', '#'};
    EXPECT_EQ(ExtractWord(copy.get(), 2, 0, one, 1), 2);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(one[1], '#');
}

TEST(FindWordStart, ScansFromTheCursor) {
    auto text = ExactCopy("  <b>x</b> &eacute; .");
    EXPECT_EQ(FindWordStart(text.get(), -1, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(FindWordStart(text.get(), 0, 0), 3);        // the b of the tag
    EXPECT_EQ(FindWordStart(text.get(), 0, kHtml), 5);    // x
    EXPECT_EQ(FindWordStart(text.get(), 6, kHtml), 11);   // the reference
    EXPECT_EQ(FindWordStart(text.get(), 19, kHtml), 21);  // no word: the NUL
    EXPECT_EQ(FindWordStart(text.get(), 500, 0), 21);     // past the end: the NUL

    char word[KODA_WORD_BUFFER];
    EXPECT_EQ(ExtractWord(text.get(), 19, kHtml, word, sizeof word), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(ExtractWord(text.get(), -5, 0, word, sizeof word), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(NextWord(text.get(), 11, kHtml), KODA_ERR_BAD_ARGUMENT);  // the last word
    EXPECT_EQ(NextWord(text.get(), 5, kHtml), 11);
}

TEST(PreviousWord, FindsTheWordBeforeTheCursor) {
    struct Case {
        const char* text;
        int32_t cursor;
        const char* previous;
    };
    const Case cases[] = {
        {"the the", 4, "the"},
        {"a a", 2, "a"},
        {"the, the", 5, "the"},
        {"U.S.A. x", 7, "U.S.A."},
        {"well-known x", 11, "well-known"},
        {"   x", 3, ""},  // only white space before the cursor
        {"word", 0, ""},
    };
    for (const Case& c : cases) {
        auto text = ExactCopy(c.text);
        char word[KODA_WORD_BUFFER] = "stale";
        PreviousWord(text.get(), c.cursor, 0, word, sizeof word);
        EXPECT_STREQ(word, c.previous) << c.text << " at " << c.cursor;
    }
}

}  // namespace
