#include "engine/suggest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/lexsq.h"
#include "support/alloc.h"
#include "testutil.h"

// The replaced global operators below pair malloc with free on purpose; g++
// cannot see that through inlining and warns at the call sites.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Counts the global heap allocations made while counting is on: the engine
// takes its memory from KodaMalloc only, so none may be seen during a call.
namespace heapcount {
bool counting = false;
long allocations = 0;
}  // namespace heapcount

void* operator new(std::size_t size) {
    if (heapcount::counting) ++heapcount::allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (heapcount::counting) ++heapcount::allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace {

struct Suggestion {
    std::string word;
    int score;
    bool operator==(const Suggestion& other) const {
        return word == other.word && score == other.score;
    }
};

void PrintTo(const Suggestion& s, std::ostream* out) {
    *out << s.word << " " << s.score;
}

using List = std::vector<Suggestion>;

bool Lists(const List& list, const std::string& word) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Suggestion& s) { return s.word == word; });
}

// A session with one temporary lexicon, asked through KODA_Suggest.
class SuggestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session_ = KODA_OpenSession();
        ASSERT_GE(session_, 0);
        lex_ = KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE);
        ASSERT_GE(lex_, 0);
    }
    void TearDown() override { KODA_CloseSession(session_); }

    void Add(std::initializer_list<const char*> words) {
        for (const char* w : words)
            ASSERT_EQ(KODA_AddToLex(session_, lex_, w, 'i', nullptr), 0) << w;
    }

    void Option(uint32_t mask, bool on) { KODA_SetOption(session_, mask, on ? 1 : 0); }

    // Only typographical (or only phonetic) suggestions from the lexicons.
    void Comparators(bool typographical, bool phonetic) {
        Option(KODA_OPT_SUGGEST_TYPOGRAPHICAL, typographical);
        Option(KODA_OPT_SUGGEST_PHONETIC, phonetic);
    }

    // A compressed lexicon file holding `list` (CR LF lines), opened as the
    // session's next lexicon.
    void OpenCompressed(const std::string& list) {
        std::string suffixes = dir_.File("suffixes.txt");
        std::string words = dir_.File("words.txt");
        std::string lexicon = dir_.File("compressed.clx");
        orthtest::WriteFile(suffixes, "");
        orthtest::WriteFile(words, list);
        int32_t errLine = 0;
        ASSERT_EQ(KODA_CompressLexInit(session_, lexicon.c_str(), suffixes.c_str(),
                                       KODA_DEFAULT_LANGUAGE, &errLine),
                  KODA_OK);
        ASSERT_EQ(KODA_CompressLexFile(session_, words.c_str(), &errLine), KODA_OK);
        ASSERT_EQ(KODA_CompressLexEnd(session_), KODA_OK);
        ASSERT_GE(KODA_OpenLex(session_, lexicon.c_str(), 0), 0);
    }

    List Suggest(const char* word, int16_t depth, int16_t most = 5) {
        char buffer[1024];
        std::vector<uint16_t> scores(static_cast<size_t>(std::max<int16_t>(most, 1)), 0xBEEF);
        result_ = KODA_Suggest(session_, word, depth, buffer, sizeof buffer, scores.data(), most);
        List list;
        for (const char* p = buffer; result_ == KODA_OK && *p != '\0'; p += strlen(p) + 1) {
            list.push_back({p, scores.at(list.size())});
        }
        return list;
    }

    orthtest::TempDir dir_;
    int16_t session_ = -1;
    int16_t lex_ = -1;
    int16_t result_ = 1;
};

TEST_F(SuggestTest, NothingToSuggestForAnEmptyWordOrWhenNothingIsWanted) {
    Add({"the", "s"});
    EXPECT_EQ(Suggest("", 30), List{});
    EXPECT_EQ(result_, KODA_OK);
    // Normalisation takes the whole word away.
    EXPECT_EQ(Suggest("'s", 30), List{});
    EXPECT_EQ(result_, KODA_OK);

    char buffer[16] = "untouched";
    uint16_t score = 0xBEEF;
    EXPECT_EQ(KODA_Suggest(session_, "teh", 30, buffer, sizeof buffer, &score, 0), KODA_OK);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(score, 0xBEEF);
}

TEST_F(SuggestTest, EditStagesRunFromDepthTenAndSpareTheLexicons) {
    struct Case {
        const char* word;
        int16_t depth;
        bool phonetic;
        List expected;
    };
    const Case cases[] = {
        // No edit stage: the lexicons offer their near words.
        {"teh", 0, false, {{"the", 73}, {"tea", 66}}},
        // The transposition finds "the"; the lexicons are not asked.
        {"teh", 10, false, {{"the", 73}}},
        // Phonetic suggestions ask them all the same; "the" (0) and "teh"
        // (T) differ in their phonetic codes, "tea" (T) does not.
        {"teh", 10, true, {{"the", 73}, {"tea", 66}}},
        // A deletion, rescored: the doubled h that "the" has single.
        {"thhe", 10, false, {{"the", 95}}},
    };
    Add({"the", "tea"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + std::string(" at ") + std::to_string(c.depth));
        Comparators(true, c.phonetic);
        EXPECT_EQ(Suggest(c.word, c.depth), c.expected);
        EXPECT_EQ(result_, KODA_OK);
    }

    // The case stays with the position ("Eth", not "eTh", is checked), and
    // the list takes the case of the word: "The".
    Comparators(true, false);
    EXPECT_EQ(Suggest("Teh", 10), (List{{"The", 73}}));
    Add({"eth"});
    EXPECT_EQ(Suggest("Teh", 10), (List{{"Eth", 73}, {"The", 73}}));
}

TEST_F(SuggestTest, PossessivesAreInsertedAndRestored) {
    Add({"dog", "John"});
    // "dog's" checks as "dog"; the deletion "dog" scores lower.
    EXPECT_EQ(Suggest("dogs", 10), (List{{"dog's", 90}, {"dog", 87}}));
    // The word's own ending goes back on: "Jhon's" is "Jhon" to the search.
    EXPECT_EQ(Suggest("Jhon's", 10), (List{{"John's", 80}}));

    Option(KODA_OPT_STRIP_POSSESSIVES, false);
    EXPECT_FALSE(Lists(Suggest("dogs", 10), "dog's"));
}

TEST_F(SuggestTest, WildcardStagesReplaceAndInsertOneCharacterFromDepthThirty) {
    Add({"cat", "cast", "dog"});
    // "c?t" finds cat, "c?st" finds cast; found, so the lexicons are not
    // asked, and the rescoring sorts the later find first.
    EXPECT_EQ(Suggest("cst", 30), (List{{"cast", 87}, {"cat", 73}}));
    EXPECT_EQ(Suggest("cst", 10), (List{{"cast", 87}, {"cat", 73}, {"dog", 6}}));
    // Above 30 every lexicon is asked as well.
    EXPECT_EQ(Suggest("cst", 31), (List{{"cast", 87}, {"cat", 73}, {"dog", 6}}));
}

TEST_F(SuggestTest, CompressedFileLexiconsAreAskedOnlyWhenTheOthersFindNothing) {
    // At depth 0 the compressed lexicon reads only segments whose key scores
    // 100 against the word's head: "teh" for "teh".
    OpenCompressed("tehran\r\n");
    struct Case {
        const char* memoryWord;  // or null
        int16_t depth;
        bool phonetic;
        List expected;
    };
    const Case cases[] = {
        {nullptr, 0, false, {{"tehran", 75}}},
        {"tea", 0, false, {{"tea", 66}}},
        {"tea", 0, true, {{"tehran", 75}, {"tea", 66}}},
        {"tea", 31, false, {{"tehran", 75}, {"tea", 66}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.memoryWord ? c.memoryWord : "-") << " at " << c.depth);
        ASSERT_EQ(KODA_CloseLex(session_, lex_), KODA_OK);
        ASSERT_EQ(KODA_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE), lex_);
        if (c.memoryWord != nullptr) Add({c.memoryWord});
        Comparators(true, c.phonetic);
        EXPECT_EQ(Suggest("teh", c.depth), c.expected);
    }
}

TEST_F(SuggestTest, LexiconsOfferWordsByEachComparator) {
    Add({"phone", "bone"});
    struct Case {
        bool typographical;
        bool phonetic;
        List expected;
    };
    const Case cases[] = {
        {true, false, {{"bone", 76}, {"phone", 71}}},
        // The phonetic codes of bone (BN) and fone (FN) differ.
        {false, true, {{"phone", 71}}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typographical << c.phonetic);
        Comparators(c.typographical, c.phonetic);
        EXPECT_EQ(Suggest("fone", 0), c.expected);
    }
}

TEST_F(SuggestTest, SplitsIntoTwoWordsOfAtLeastTwoCharacters) {
    Add({"sun", "flower", "s", "unflower", "sunflowe", "r"});
    EXPECT_FALSE(Lists(Suggest("sunflower", 10, 10), "sun flower"));

    Option(KODA_OPT_SUGGEST_SPLIT_WORDS, true);
    List list = Suggest("sunflower", 10, 10);
    EXPECT_TRUE(std::find(list.begin(), list.end(), Suggestion{"sun flower", 95}) != list.end());
    EXPECT_FALSE(Lists(list, "s unflower"));
    EXPECT_FALSE(Lists(list, "sunflowe r"));
}

TEST_F(SuggestTest, HyphenatedCutsAreRefusedWhileHyphensSplitTheCheck) {
    Add({"ab", "cd"});
    Option(KODA_OPT_SUGGEST_SPLIT_WORDS, true);
    struct Case {
        bool splitHyphenated;
        bool blankBeforeHyphen;  // "ab -cd", from the split stage only
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.splitHyphenated);
        Option(KODA_OPT_SPLIT_HYPHENATED, c.splitHyphenated);
        List list = Suggest("ab-cd", 0, 10);
        EXPECT_EQ(Lists(list, "ab -cd"), c.blankBeforeHyphen);
        // The punctuation split offers "ab- cd" either way.
        EXPECT_TRUE(Lists(list, "ab- cd"));
    }
}

TEST_F(SuggestTest, PunctuationAndDigitSplits) {
    Add({"end", "the", "abc", "def"});
    Comparators(false, false);
    EXPECT_EQ(Suggest("end.The", 10), (List{{"end. The", 93}}));
    // "12" needs no lexicon: words without letters are accepted.
    EXPECT_EQ(Suggest("abc12def", 10),
              (List{{"abc 12 def", TypographicComparator("abc12def", "abc 12 def")}}));
    // Two punctuation characters: no split.
    EXPECT_EQ(Suggest("end.The.", 10), List{});
}

// Blanks go in only while the text stays below 80 characters: a word of 78
// letters and a digit stays whole, and whole it is no acceptable text.
TEST_F(SuggestTest, DigitSplitStaysBelowEightyCharacters) {
    struct Case {
        size_t letters;
        bool split;
    };
    const Case cases[] = {{77, true}, {78, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        std::string letters(c.letters, 'a');
        Add({letters.c_str()});
        std::string word = letters + "1";
        EXPECT_EQ(Lists(Suggest(word.c_str(), 0), letters + " 1"), c.split);
    }
}

TEST_F(SuggestTest, DuplicatesThatDifferInCase) {
    Add({"Paris", "paris"});
    struct Case {
        const char* word;
        bool caseSensitive;
        List expected;
    };
    const Case cases[] = {
        {"pariz", true, {{"paris", 85}, {"Paris", 84}}},
        {"pariz", false, {{"paris", 85}}},
        {"Pariz", true, {{"Paris", 85}}},
        {"Pariz", false, {{"Paris", 85}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " " << c.caseSensitive);
        Option(KODA_OPT_CASE_SENSITIVE, c.caseSensitive);
        EXPECT_EQ(Suggest(c.word, 0), c.expected);
    }
}

TEST_F(SuggestTest, LongWordsStayWithinTheirBuffers) {
    const std::string full(80, 'a');
    std::string near = full;
    near[40] = 'b';
    std::string shorter(79, 'a');
    Add({near.c_str(), shorter.c_str(), "aa"});
    for (uint32_t option : {KODA_OPT_SUGGEST_SPLIT_WORDS, KODA_OPT_SUGGEST_PHONETIC,
                            KODA_OPT_SPLIT_CONTRACTIONS, KODA_OPT_REPORT_MIXED_DIGITS}) {
        Option(option, true);
    }

    for (const std::string& word :
         {full, full + "s", std::string(200, 'a'), full.substr(0, 78) + "'s",
          full.substr(0, 40) + "1" + full.substr(0, 39)}) {
        SCOPED_TRACE(word.size());
        for (int16_t depth : {10, 31}) {
            List list = Suggest(word.c_str(), depth, 20);
            EXPECT_EQ(result_, KODA_OK);
            for (const Suggestion& s : list) {
                EXPECT_FALSE(s.word.empty());
                EXPECT_LE(s.word.size(), 80u);
            }
        }
    }
    // The replaced character of an 80-character word is still found.
    Option(KODA_OPT_SUGGEST_SPLIT_WORDS, false);
    EXPECT_TRUE(Lists(Suggest(full.c_str(), 30), near));
}

// A call takes its memory through the allocation hook alone (the rescoring
// sort of the edit stages takes none either): when the hook refuses it, the
// call answers -12, and the next one answers as if nothing had happened.
TEST_F(SuggestTest, TakesItsMemoryOnlyThroughTheHook) {
    Add({"the", "thee", "tech"});
    char clean[256];
    uint16_t scores[5];
    ASSERT_EQ(KODA_Suggest(session_, "teh", 30, clean, sizeof clean, scores, 5), KODA_OK);

    char buffer[256];
    heapcount::allocations = 0;
    heapcount::counting = true;
    KodaAllocFailAfter(0, 1);
    int16_t refused = KODA_Suggest(session_, "teh", 30, buffer, sizeof buffer, scores, 5);
    KodaAllocFailAfter(-1, 0);
    int16_t result = KODA_Suggest(session_, "teh", 30, buffer, sizeof buffer, scores, 5);
    heapcount::counting = false;
    EXPECT_EQ(refused, KODA_ERR_NO_MEMORY);
    EXPECT_EQ(result, KODA_OK);
    EXPECT_STREQ(buffer, clean);
    EXPECT_EQ(heapcount::allocations, 0);
}

// The engine works on any null-terminated lexicon list and adds to a set
// that may already hold entries.
TEST(SuggestEngineTest, AddsToTheSetItIsGiven) {
    int16_t session = KODA_OpenSession();
    ASSERT_GE(session, 0);
    int16_t lexId = KODA_CreateLex(session, nullptr, KODA_DEFAULT_LANGUAGE);
    ASSERT_GE(lexId, 0);
    ASSERT_EQ(KODA_AddToLex(session, lexId, "the", 'i', nullptr), 0);
    LexiconRecord* lexicons[] = {SessionLexicon(session, lexId), nullptr};

    SuggestionEntry entries[3] = {};
    SuggestionSet set{entries, 0, 3};
    SuggestionSetAdd(&set, "thee", 100);
    SuggestEngine("teh", 10, lexicons, KODA_DEFAULT_OPTIONS, &set);
    // The earlier entry at 100 is rescored with the new find.
    ASSERT_EQ(set.count, 2);
    EXPECT_STREQ(entries[0].word, "the");
    EXPECT_EQ(entries[0].score, 73);
    EXPECT_STREQ(entries[1].word, "thee");
    EXPECT_EQ(entries[1].score, TypographicComparator("teh", "thee"));

    LexiconRecord* none[] = {nullptr};
    set.count = 0;
    SuggestEngine("teh", 31, none, KODA_DEFAULT_OPTIONS, &set);
    EXPECT_EQ(set.count, 0);
    KODA_CloseSession(session);
}

}  // namespace
