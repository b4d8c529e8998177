// The correction layer through its C interface, over a session with an
// in-memory lexicon and small model files made in a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "correct/channel_model.h"
#include "correct/priors_builder.h"
#include "orth.h"
#include "orth_correct.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// Each lexicon made in these tests gets this language, the fixture's own as well as the personal
// one added later.
constexpr uint16_t kLanguage = 24941;

// Word priors: word and list size.
const std::map<std::string, uint8_t> kPriors = {
    {"a", 35},        {"cart", 50},      {"cat", 35},      {"colour", 70}, {"concede", 50},
    {"conceded", 50}, {"concerned", 35}, {"convened", 70}, {"in", 35},     {"of", 35},
    {"speak", 35},    {"the", 35},       {"to", 35},       {"we", 35},     {"you", 35},
};
// Not every word of the priors has a count: "cart", "colour" and "convened", among others, are
// missing here, and the tests still expect them as candidates.
const char* const kCounts =
    "#orth-counts 1\n"
    "the\t500\n"
    "of\t300\n"
    "to\t250\n"
    "a\t200\n"
    "in\t180\n"
    "you\t60\n"
    "we\t40\n"
    "speak\t5\n"
    "concerned\t4\n";
// In a pair the first field is what was meant and the second what was read: "rn" read as "m" turns
// "concerned" into "concemed". The listed pairs have lower figures than the general @substitute,
// @insert and @delete, which is what makes "you" a near reading of "vou" (4 against 9). An empty
// second field is a lost space, as in "inthe".
const char* const kConfusions =
    "#orth-confusions 1\n"
    "@match\t0.01\n"
    "@substitute\t9\n"
    "@insert\t9.5\n"
    "@delete\t9.5\n"
    "@split\t6\n"
    "rn\tm\t2.5\n"
    "y\tv\t4\n"
    " \t\t4.5\n"
    " \t'\t5\n";

// The priors file of the small models, as make_priors writes it.
std::string PriorsFile() {
    orthcorrect::WordCounts counts;
    EXPECT_TRUE(orthcorrect::ParseWordCounts(kCounts, &counts));
    return orthcorrect::BuildPriors(kPriors, counts);
}

struct Ranked {
    std::string word;
    double confidence;
    // One of the ORTH_CORRECT_ values, telling how the candidate was found.
    uint16_t source;
};

class CorrectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(models_.File("en_US.priors"), PriorsFile());
        WriteFile(models_.File("ocr.confusions"), kConfusions);
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        lexicon_ = ORTH_CreateLex(session_, nullptr, kLanguage);
        ASSERT_GE(lexicon_, 0);
        for (const char* word : {"a", "cart", "concede", "conceded", "concerned", "convened", "in",
                                 "of", "speak", "the", "to", "we", "you", "colour"}) {
            ASSERT_EQ(ORTH_AddToLex(session_, lexicon_, word, KODA_ACTION_IGNORE, nullptr), 0);
        }
        ASSERT_EQ(OrthCorrectOpen(session_, models_.path().string().c_str(), &corrector_), KODA_OK);
    }
    void TearDown() override {
        OrthCorrectClose(corrector_);
        ORTH_CloseSession(session_);
    }

    std::vector<Ranked> Rank(const char* word, int32_t most = 5) {
        std::vector<OrthCorrectCandidate> found(static_cast<size_t>(most));
        int32_t count = OrthCorrectWord(corrector_, word, found.data(), most);
        // An ASSERT cannot be used in a function that returns a value. After an error the negative
        // count skips the loop and the list comes back empty, so callers check for that before
        // they read the first entry.
        EXPECT_GE(count, 0);
        std::vector<Ranked> list;
        for (int32_t i = 0; i < count; ++i) {
            list.push_back({found[i].word, found[i].confidence, found[i].source});
        }
        return list;
    }

    std::vector<std::string> Words(const char* word, int32_t most = 5) {
        std::vector<std::string> words;
        for (const Ranked& r : Rank(word, most)) words.push_back(r.word);
        return words;
    }

    // The text with its corrections of at least minConfidence applied.
    std::string Corrected(const std::string& text,
                          double minConfidence = ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE) {
        std::vector<OrthCorrection> found(16);
        int32_t count =
            OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()),
                            minConfidence, found.data(), static_cast<int32_t>(found.size()));
        EXPECT_GE(count, 0);
        EXPECT_LE(count, static_cast<int32_t>(found.size()));
        std::string out;
        int32_t at = 0;
        for (int32_t i = 0; i < count && i < static_cast<int32_t>(found.size()); ++i) {
            out += text.substr(static_cast<size_t>(at), static_cast<size_t>(found[i].offset - at));
            out += found[i].replacement;
            at = found[i].offset + found[i].length;
        }
        return out + text.substr(static_cast<size_t>(at));
    }

    TempDir models_;
    int16_t session_ = -1;
    int16_t lexicon_ = -1;
    OrthCorrector* corrector_ = nullptr;
};

TEST_F(CorrectTest, ReadingErrorsRankTheMeantWordFirst) {
    struct Case {
        const char* read;
        const char* meant;
        uint16_t source;
    } cases[] = {
        {"concemed", "concerned", ORTH_CORRECT_OCR},
        {"Concemed", "Concerned", ORTH_CORRECT_OCR},  // in the case of the token
        {"vou", "you", ORTH_CORRECT_OCR},
        {"conoernecl", "concerned", ORTH_CORRECT_OCR},  // long, three misread letters
        {"inthe", "in the", ORTH_CORRECT_SPLIT},
        {"we'speak", "we speak", ORTH_CORRECT_STRAY_MARK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        std::vector<Ranked> ranked = Rank(c.read);
        ASSERT_FALSE(ranked.empty());
        EXPECT_EQ(ranked[0].word, c.meant);
        EXPECT_EQ(ranked[0].source, c.source);
        double total = 0;
        for (const Ranked& r : ranked) total += r.confidence;
        EXPECT_LE(total, 1.0 + 1e-9);  // the shares of one chance
    }
}

// Typed text explains a token by reading errors much less often: the same
// candidate comes with less confidence, and the weights of read text come
// back exactly.
TEST_F(CorrectTest, TheSourceOfTheWordsWeighsTheReadingErrors) {
    EXPECT_EQ(OrthCorrectSetSource(nullptr, ORTH_CORRECT_TYPING), KODA_ERR_BAD_ARGUMENT);
    for (uint16_t other : {0, ORTH_CORRECT_AUTO_CHANGE, ORTH_CORRECT_SPLIT, 99}) {
        EXPECT_EQ(OrthCorrectSetSource(corrector_, other), KODA_ERR_BAD_ARGUMENT) << other;
    }
    std::vector<Ranked> read = Rank("concemed");
    ASSERT_FALSE(read.empty());
    ASSERT_EQ(OrthCorrectSetSource(corrector_, ORTH_CORRECT_TYPING), KODA_OK);
    std::vector<Ranked> typed = Rank("concemed");
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed[0].word, "concerned");
    EXPECT_LT(typed[0].confidence, read[0].confidence);
    ASSERT_EQ(OrthCorrectSetSource(corrector_, ORTH_CORRECT_OCR), KODA_OK);
    std::vector<Ranked> again = Rank("concemed");
    ASSERT_EQ(again.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(again[i].word, read[i].word);
        EXPECT_EQ(again[i].confidence, read[i].confidence);
    }
}

// "acart" is one letter away from "cart" and also splits into "a" and "cart". The test therefore
// takes the split in first or second place, but insists that the one-letter "a" counts as a word.
TEST_F(CorrectTest, WordsRunTogetherMayHaveOneLetter) {
    std::vector<Ranked> ranked = Rank("acart");
    auto split = std::find_if(ranked.begin(), ranked.end(),
                              [](const Ranked& r) { return r.word == "a cart"; });
    // The iterator is read next, so a missing split has to end the test here.
    ASSERT_NE(split, ranked.end());
    EXPECT_EQ(split->source, ORTH_CORRECT_SPLIT);
    EXPECT_LE(split - ranked.begin(), 1);
}

TEST_F(CorrectTest, CandidatesPassTheSessionCheck) {
    // Ranks anew on each call, so it sees changes made to the lexicon since the last one. Room for
    // ten keeps a near word from being missed merely for lack of space.
    auto offered = [&](const char* word) {
        std::vector<std::string> words = Words("cst", 10);
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    // cat is in the priors but not in the session's lexicon.
    EXPECT_FALSE(offered("cat"));
    // The counterpart to "cat": it shows that "cst" does bring up near words, so the absence of
    // "cat" comes from the lexicon.
    EXPECT_TRUE(offered("cart"));
    // An excluded word is never offered, however near.
    ASSERT_EQ(ORTH_AddToLex(session_, lexicon_, "cart", KODA_ACTION_EXCLUDE, nullptr), 0);
    // SetUp had already added "cart" as a correct word; the later exclusion prevails, and the open
    // corrector follows it without being reopened.
    EXPECT_FALSE(offered("cart"));
}

TEST_F(CorrectTest, AnAutoChangeComesFirstWithFullConfidence) {
    ASSERT_EQ(ORTH_AddToLex(session_, lexicon_, "color", KODA_ACTION_AUTO_CHANGE, "colour"), 0);
    std::vector<Ranked> ranked = Rank("color");
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].word, "colour");
    EXPECT_EQ(ranked[0].confidence, 1.0);
    EXPECT_EQ(ranked[0].source, ORTH_CORRECT_AUTO_CHANGE);
    EXPECT_STREQ(OrthCorrectSourceName(ranked[0].source), "auto-change");
}

TEST_F(CorrectTest, APersonalLexiconNeverLowersTheBundledWords) {
    std::vector<std::string> before = Words("concemed");
    // The comparison below takes the first four words, so there must be that many.
    ASSERT_GE(before.size(), 4u);
    TempDir home;
    int16_t personal = ORTH_CreateLex(session_, home.File("user.lex").c_str(), kLanguage);
    ASSERT_GE(personal, 0);
    // All are close to "concemed" and none is in the priors, so they compete with the bundled
    // words for places.
    for (const char* word : {"concemer", "concened", "conceme", "coneemed", "concemedx"}) {
        ASSERT_EQ(ORTH_AddToLex(session_, personal, word, KODA_ACTION_IGNORE, nullptr), 0);
    }
    // The words that the layer finds itself (near the token in the priors)
    // keep their order and places among themselves.
    std::vector<std::string> after = Words("concemed", 10);
    // Filtering keeps the order of the new list. Personal words may stand between the four, as in
    // A, x, B, C, D, but a bundled word that is lost or changes places with another makes the
    // lists differ.
    std::vector<std::string> bundled;
    for (const std::string& w : after) {
        if (std::find(before.begin(), before.begin() + 4, w) != before.begin() + 4) {
            bundled.push_back(w);
        }
    }
    EXPECT_EQ(bundled, std::vector<std::string>(before.begin(), before.begin() + 4));
    // The filter would hide a personal word in front of the others, so the first place is checked
    // on its own.
    EXPECT_EQ(after[0], before[0]);
}

TEST_F(CorrectTest, TextCorrectionsKeepEverythingElse) {
    ASSERT_EQ(ORTH_AddToLex(session_, lexicon_, "color", KODA_ACTION_AUTO_CHANGE, "colour"), 0);
    const std::string text = "We speak of the color, concemed; vou xqzzy.\r\n";
    std::vector<OrthCorrection> found(8);
    int32_t count = OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()), 0.5,
                                    found.data(), static_cast<int32_t>(found.size()));
    ASSERT_EQ(count, 3);
    std::string out;
    int32_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        out += text.substr(static_cast<size_t>(at), static_cast<size_t>(found[i].offset - at));
        out += found[i].replacement;
        at = found[i].offset + found[i].length;
    }
    out += text.substr(static_cast<size_t>(at));
    EXPECT_EQ(out.substr(0, 44), "We speak of the colour, concerned; you xqzzy");
    EXPECT_EQ(out.substr(out.size() - 3), ".\r\n");

    // At full confidence only the auto-change is left; with no room the
    // count still tells how many there are.
    EXPECT_EQ(OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()), 1.0,
                              found.data(), static_cast<int32_t>(found.size())),
              1);
    EXPECT_EQ(found[0].source, ORTH_CORRECT_AUTO_CHANGE);
    EXPECT_EQ(OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()), 0.5,
                              nullptr, 0),
              count);
}

TEST_F(CorrectTest, AWordReadCorrectlyElsewhereInTheTextIsPreferred) {
    // The same misread word, alone and in a text that holds the word it
    // stands for.
    const std::string alone = "We conveued.";
    const std::string withContext = "We convened. We convened to speak. We conveued.";
    std::vector<OrthCorrection> found(4);
    auto best = [&](const std::string& text) {
        int32_t n = OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()), 0,
                                    found.data(), 4);
        return n > 0
                   ? std::make_pair(std::string(found[n - 1].replacement), found[n - 1].confidence)
                   : std::make_pair(std::string(), 0.0);
    };
    auto [aloneWord, aloneConfidence] = best(alone);
    auto [contextWord, contextConfidence] = best(withContext);
    EXPECT_EQ(contextWord, "convened");
    if (aloneWord == contextWord) {
        EXPECT_GT(contextConfidence, aloneConfidence);
    }
}

TEST_F(CorrectTest, ACapitalisedWordInsideASentenceIsMoreLikelyAName) {
    // The same token inside a sentence and at the start of one, in texts of
    // their own (a token repeated in one text is left alone, as a term): the
    // one inside is corrected with less confidence.
    std::vector<OrthCorrection> inside(2), first(2);
    const std::string insideText = "We speak of Vou.", firstText = "Vou we speak.";
    ASSERT_EQ(OrthCorrectText(corrector_, insideText.data(),
                              static_cast<int32_t>(insideText.size()), 0, inside.data(), 2),
              1);
    ASSERT_EQ(OrthCorrectText(corrector_, firstText.data(), static_cast<int32_t>(firstText.size()),
                              0, first.data(), 2),
              1);
    EXPECT_STREQ(inside[0].replacement, "You");
    EXPECT_STREQ(first[0].replacement, "You");
    EXPECT_EQ(inside[0].offset, 12);
    EXPECT_LT(inside[0].confidence, first[0].confidence);
}

TEST_F(CorrectTest, AWordIsRankedAsBeforeAfterATextThatTaughtNothing) {
    // A text with no word read correctly and no token repeated leaves the
    // ranking of a word asked about as it was.
    std::vector<Ranked> before = Rank("concemed");
    ASSERT_FALSE(before.empty());
    const std::string text = "Vou Concemed xqzzy";
    std::vector<OrthCorrection> found(4);
    ASSERT_GE(OrthCorrectText(corrector_, text.data(), static_cast<int32_t>(text.size()), 0,
                              found.data(), static_cast<int32_t>(found.size())),
              1);
    std::vector<Ranked> after = Rank("concemed");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].word);
        EXPECT_EQ(after[i].word, before[i].word);
        EXPECT_EQ(after[i].confidence, before[i].confidence);
        EXPECT_EQ(after[i].source, before[i].source);
    }
}

TEST_F(CorrectTest, TwoWordsGluedByAStrayMarkAreMended) {
    ASSERT_EQ(ORTH_AddToLex(session_, lexicon_, "to-cart", KODA_ACTION_IGNORE, nullptr), 0);
    struct Case {
        const char* text;
        const char* corrected;
    } cases[] = {
        {"We speak to-you.", "We speak to you."},
        {"The-cart of-the cat.", "The cart of the cat."},
        {"we'speak of the cart", "we speak of the cart"},
        {"We speak in-cart.", "We speak in-cart."},  // in begins compounds (in-place)
        {"A cart-cat.", "A cart-cat."},              // no closed-class part: a compound
        {"We speak to-cart.", "We speak to-cart."},  // the lexicon holds it whole
        {"to-cart-you", "to-cart-you"},              // three parts
        {"We speak to-you2.", "We speak to-you2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Corrected(c.text), c.corrected);
    }
    // A contraction's ending after the apostrophe is no stray mark.
    EXPECT_EQ(Corrected("you'll", 0).find("you ll"), std::string::npos);
    EXPECT_EQ(Corrected("we'st", 0).find("we st"), std::string::npos);
    // Ranking a glued token offers the split first, as the text does.
    std::vector<Ranked> ranked = Rank("we'speak");
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].word, "we speak");
    EXPECT_EQ(ranked[0].source, ORTH_CORRECT_STRAY_MARK);
    EXPECT_GE(ranked[0].confidence, ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE);
}

TEST_F(CorrectTest, TokensThatLookTechnicalAreLeftAlone) {
    // Plain words the evidence is strong for, not overwhelming (a likely
    // misreading of a common word).
    ASSERT_EQ(Corrected("We vou."), "We you.");
    ASSERT_EQ(Corrected("We vou: the cart."), "We you: the cart.");
    const char* const kept[] = {
        "We run vou_x.",   "We read /usr/vou now.", "We set --vou now.",
        "We read vou.txt", "We call vou(1).",       "We read vou2 now.",
        "A cart-vou cat.", "We vou, we vou.",       "We read host:vou",
        "We vou=1",
    };
    for (const char* text : kept) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Corrected(text), text);
    }
}

// The words next to a token decide between candidates the token fits about
// equally: the context counts have "push cart" and "black cat".
TEST(CorrectContext, TheNeighboursChooseBetweenCandidates) {
    TempDir models;
    WriteFile(models.File("ocr.confusions"), kConfusions);
    std::map<std::string, uint8_t> levels = kPriors;
    levels["push"] = 50;
    levels["black"] = 50;
    orthcorrect::WordCounts counts, context;
    ASSERT_TRUE(orthcorrect::ParseWordCounts(kCounts, &counts));
    ASSERT_TRUE(
        orthcorrect::ParseContextCounts("#orth-bigrams 1\n"
                                        "black\t60\n"
                                        "black cat\t50\n"
                                        "cart\t60\n"
                                        "cat\t60\n"
                                        "Cat\t7\n"
                                        "push\t60\n"
                                        "push cart\t50\n"
                                        "the\t5000\n",
                                        &context));
    // Of the words in small letters: not the pairs, nor how often a word is
    // written Capitalised.
    EXPECT_EQ(context.total, 5240u);
    WriteFile(models.File("en_US.priors"), orthcorrect::BuildPriors(levels, counts, context));
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    int16_t lexicon = ORTH_CreateLex(session, nullptr, kLanguage);
    for (const char* word : {"push", "black", "cat", "cart", "we"}) {
        ASSERT_EQ(ORTH_AddToLex(session, lexicon, word, KODA_ACTION_IGNORE, nullptr), 0);
    }
    OrthCorrector* corrector = nullptr;
    ASSERT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector), KODA_OK);
    struct Case {
        const char* text;
        const char* best;
    } cases[] = {
        {"we push caat", "cart"},
        {"we black caat", "cat"},
        {"caat push", "cat"},  // the pair is "push cart", not "cart push"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OrthCorrection found[2];
        int32_t n = OrthCorrectText(corrector, c.text, static_cast<int32_t>(std::strlen(c.text)), 0,
                                    found, 2);
        ASSERT_EQ(n, 1);
        EXPECT_STREQ(found[0].replacement, c.best);
    }
    OrthCorrectClose(corrector);
    ORTH_CloseSession(session);
}

// A token read from print is most often a word that prose writes, while a
// slip of the keys may be of any word of the lists: the same token goes to
// the counted word when read, to the word of the smaller list when typed.
TEST(CorrectPriors, ReadTextLeansOnTheCountedProse) {
    TempDir models;
    WriteFile(models.File("ocr.confusions"), kConfusions);
    const std::map<std::string, uint8_t> levels = {
        {"a", 35}, {"cot", 35}, {"of", 35}, {"the", 35}, {"to", 35}, {"cut", 50},
    };
    orthcorrect::WordCounts counts;
    ASSERT_TRUE(orthcorrect::ParseWordCounts("#orth-counts 1\nthe\t950\ncut\t50\n", &counts));
    WriteFile(models.File("en_US.priors"), orthcorrect::BuildPriors(levels, counts));
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    int16_t lexicon = ORTH_CreateLex(session, nullptr, kLanguage);
    for (const auto& [word, level] : levels) {
        ASSERT_EQ(ORTH_AddToLex(session, lexicon, word.c_str(), KODA_ACTION_IGNORE, nullptr), 0);
    }
    OrthCorrector* corrector = nullptr;
    ASSERT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector), KODA_OK);
    auto best = [&] {
        OrthCorrectCandidate found[1];
        return OrthCorrectWord(corrector, "cxt", found, 1) == 1 ? std::string(found[0].word)
                                                                : std::string();
    };
    EXPECT_EQ(best(), "cut");
    ASSERT_EQ(OrthCorrectSetSource(corrector, ORTH_CORRECT_TYPING), KODA_OK);
    EXPECT_EQ(best(), "cot");
    OrthCorrectClose(corrector);
    ORTH_CloseSession(session);
}

// The typing model's rules: for typed text, a slip of the keys explains a
// token better than another edit of the same size; for read text, letters of
// the same sound are no likelier than other letters.
TEST(TypingModel, TypedTextFavoursTheSlipsOfTheKeys) {
    using orthcorrect::TextSource;
    using orthcorrect::TypingCost;
    const orthcorrect::TypingCosts& typed = orthcorrect::WeightsFor(TextSource::kTyped).typing;
    const orthcorrect::TypingCosts& read = orthcorrect::WeightsFor(TextSource::kRead).typing;
    struct Case {
        const char* observed;
        const char* slip;   // a word that the token is a slip of
        const char* other;  // as far by another edit, or by the same at the first letter
    } cases[] = {
        {"wotk", "work", "wolk"},            // the key beside the one meant
        {"hte", "the", "hse"},               // two letters swapped
        {"aray", "array", "arty"},           // a doubled letter typed once
        {"fysical", "physical", "tysical"},  // another spelling of the sound
        {"cst", "cat", "vst"},               // a slip of the first letter costs more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.observed);
        EXPECT_LT(TypingCost(c.observed, c.slip, typed), TypingCost(c.observed, c.other, typed));
    }
    EXPECT_EQ(TypingCost("kat", "cat", read), TypingCost("zat", "cat", read));
    EXPECT_LT(TypingCost("kat", "cat", typed), TypingCost("zat", "cat", typed));
    // Keys are each other's neighbours both ways round.
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            std::string x(1, a), y(1, b);
            EXPECT_EQ(TypingCost(x, y, typed), TypingCost(y, x, typed)) << x << " " << y;
        }
    }
}

TEST(CorrectOpen, ReportsWhatIsWrong) {
    TempDir models;
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    OrthCorrector* corrector = nullptr;
    EXPECT_EQ(OrthCorrectOpen(session, nullptr, &corrector), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), nullptr),
              KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthCorrectOpen(static_cast<int16_t>(session + 7), models.path().string().c_str(),
                              &corrector),
              KODA_ERR_BAD_SESSION);
    EXPECT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector),
              KODA_ERR_OPEN_FAILED);
    WriteFile(models.File("ocr.confusions"), kConfusions);
    // Damaged priors files are refused: none of them is read past its end.
    const std::string priors = PriorsFile();
    auto changed = [&](size_t at, char value) {
        std::string bytes = priors;
        bytes[at] = value;
        return bytes;
    };
    const std::string damaged[] = {
        "not priors\n",
        priors.substr(0, 31),                 // the header cut short
        priors.substr(0, priors.size() - 1),  // the file cut short
        priors + '\0',                        // more than the file holds
        changed(0, 'O'),                      // the magic
        changed(8, 2),                        // the format version
        changed(12, 'X'),                     // another kind of model
        changed(20, 99),                      // more sections than there are
        changed(36, '\x7f'),                  // a section's offset (caught by the checksum)
    };
    for (const std::string& bytes : damaged) {
        WriteFile(models.File("en_US.priors"), bytes);
        EXPECT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector),
                  KODA_ERR_BAD_FORMAT);
        EXPECT_EQ(corrector, nullptr);
    }
    WriteFile(models.File("en_US.priors"), priors);
    WriteFile(models.File("ocr.confusions"), "#orth-confusions 2\n");
    EXPECT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector),
              KODA_ERR_BAD_FORMAT);
    WriteFile(models.File("ocr.confusions"), kConfusions);
    ASSERT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector), KODA_OK);

    OrthCorrectCandidate candidate;
    EXPECT_EQ(OrthCorrectWord(corrector, nullptr, &candidate, 1), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthCorrectWord(corrector, "cat", nullptr, 1), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(OrthCorrectWord(corrector, "cat", &candidate, 0), 0);
    EXPECT_EQ(OrthCorrectText(corrector, "x", -1, 0, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    for (double outside : {-0.1, 1.5, std::nan("")}) {
        EXPECT_EQ(OrthCorrectText(corrector, "x", 1, outside, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    }
    EXPECT_STREQ(OrthCorrectSourceName(99), "unknown");
    OrthCorrectClose(corrector);
    OrthCorrectClose(nullptr);
    ORTH_CloseSession(session);
}

// Inside the sections, damage is not caught when the file opens (that would
// read the whole file); every link is checked as it is followed, so a
// damaged trie gives wrong answers at worst.
TEST(CorrectOpen, ADamagedTrieIsNeverReadOutside) {
    TempDir models;
    WriteFile(models.File("ocr.confusions"), kConfusions);
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    const std::string priors = PriorsFile();
    // The first section is the trie: its offset and size follow its tag.
    auto load32 = [&](size_t at) {
        uint32_t value = 0;
        for (int k = 3; k >= 0; --k)
            value = value << 8 | static_cast<unsigned char>(priors[at + k]);
        return value;
    };
    ASSERT_EQ(priors.substr(32, 4), "TRIE");
    const uint32_t offset = load32(36), size = load32(40);
    ASSERT_LE(offset + size, priors.size());
    for (uint32_t at = offset; at < offset + size; ++at) {
        for (char value : {'\x00', '\x01', '\xff'}) {
            std::string bytes = priors;
            bytes[at] = value;
            WriteFile(models.File("en_US.priors"), bytes);
            OrthCorrector* corrector = nullptr;
            ASSERT_EQ(OrthCorrectOpen(session, models.path().string().c_str(), &corrector),
                      KODA_OK);
            OrthCorrectCandidate found[5];
            EXPECT_GE(OrthCorrectWord(corrector, "concemed", found, 5), 0);
            OrthCorrection corrections[4];
            EXPECT_GE(OrthCorrectText(corrector, "we'speak inthe cart", 19, 0, corrections, 4), 0);
            OrthCorrectClose(corrector);
        }
    }
    ORTH_CloseSession(session);
}

// A language's corrector: the German models of the folder, never the English
// ones beside them, which would rank the other way.
class CorrectLanguageTest : public ::testing::Test {
  protected:
    static constexpr const char* kStrasse =
        "stra\xDF"
        "e";
    void SetUp() override {
        const std::map<std::string, uint8_t> words = {
            {"der", 50}, {"die", 50}, {"phrase", 50}, {"strafe", 50}, {kStrasse, 50},
        };
        WriteFile(models_.File("de_DE.priors"),
                  Priors(words,
                         "#orth-counts 1\ndie\t900\nder\t800\nstra\xDF"
                         "e\t40\nstrafe\t2\nphrase\t1\n"));
        WriteFile(models_.File("en_US.priors"),
                  Priors(words, "#orth-counts 1\nstrafe\t10000\nthe\t900\n"));
        WriteFile(models_.File("ocr.confusions"), "#orth-confusions 1\nf\ts\t0.1\n");
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
        int16_t lexicon = ORTH_CreateLex(session_, nullptr, kLanguage);
        ASSERT_GE(lexicon, 0);
        for (const auto& [word, level] : words) {
            ASSERT_EQ(ORTH_AddToLex(session_, lexicon, word.c_str(), KODA_ACTION_IGNORE, nullptr),
                      0);
        }
    }
    void TearDown() override { ORTH_CloseSession(session_); }

    static std::string Priors(const std::map<std::string, uint8_t>& words, const char* countsText) {
        orthcorrect::WordCounts counts;
        EXPECT_TRUE(orthcorrect::ParseWordCounts(countsText, &counts));
        return orthcorrect::BuildPriors(words, counts);
    }

    int16_t Open(const char* language, OrthCorrector** corrector) {
        return OrthCorrectOpenLanguage(session_, models_.path().string().c_str(), language,
                                       corrector);
    }

    // The best candidate for "strase" of a language's corrector.
    OrthCorrectCandidate Best(const char* language) {
        OrthCorrector* corrector = nullptr;
        OrthCorrectCandidate best{};
        EXPECT_EQ(Open(language, &corrector), KODA_OK) << language;
        if (corrector == nullptr) return best;
        EXPECT_GE(OrthCorrectWord(corrector, "strase", &best, 1), 1);
        OrthCorrectClose(corrector);
        return best;
    }

    TempDir models_;
    int16_t session_ = -1;
};

TEST_F(CorrectLanguageTest, RanksWithTheLanguagesOwnModelsOnly) {
    OrthCorrectCandidate german = Best("de_DE");
    EXPECT_STREQ(german.word, kStrasse);
    // No OCR model of German in the folder: the error is a typing slip.
    EXPECT_EQ(german.source, ORTH_CORRECT_TYPING);
    // The English models of the same folder rank otherwise, for the same
    // session: what the German corrector ranks is its own.
    OrthCorrectCandidate english = Best("en_US");
    EXPECT_STREQ(english.word, "strafe");
    OrthCorrector* corrector = nullptr;
    ASSERT_EQ(OrthCorrectOpen(session_, models_.path().string().c_str(), &corrector), KODA_OK);
    OrthCorrectCandidate opened{};
    EXPECT_EQ(OrthCorrectWord(corrector, "strase", &opened, 1), 1);
    EXPECT_STREQ(opened.word, english.word);
    OrthCorrectClose(corrector);
}

// A language's OCR confusions are named by its first letters, so the German
// spellings share them.
TEST_F(CorrectLanguageTest, ReadsTheOcrConfusionsOfItsLanguageWhenThereAreSome) {
    WriteFile(models_.File("de_CH.priors"), ReadFile(models_.File("de_DE.priors")));
    WriteFile(models_.File("ocr.de.confusions"), "#orth-confusions 1\n\\xdf\ts\t0.5\n");
    for (const char* language : {"de_DE", "de_CH"}) {
        OrthCorrectCandidate best = Best(language);
        EXPECT_STREQ(best.word, kStrasse) << language;
        EXPECT_EQ(best.source, ORTH_CORRECT_OCR) << language;
    }
    WriteFile(models_.File("ocr.de.confusions"), "#orth-confusions 2\n");
    OrthCorrector* corrector = nullptr;
    EXPECT_EQ(Open("de_DE", &corrector), KODA_ERR_BAD_FORMAT);
    EXPECT_EQ(corrector, nullptr);
}

// The replacements that the German corrector makes in a text, joined by
// blanks.
std::string Replacements(OrthCorrector* corrector, const std::string& text) {
    OrthCorrection found[4];
    int32_t count = OrthCorrectText(corrector, text.data(), static_cast<int32_t>(text.size()),
                                    ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE, found, 4);
    std::string joined;
    for (int32_t k = 0; k < count && k < 4; ++k) {
        if (!joined.empty()) joined += ' ';
        joined += found[k].replacement;
    }
    return joined;
}

// A word that the language's prose uses though its list lacks it (an
// inflection the list does not hold) stays as it is where the list misses
// a fair share of the prose; where the list holds nearly all of it, the
// counted word it lacks is more likely a misspelling, and the list decides.
TEST_F(CorrectLanguageTest, KeepsAWordOfTheProseThatTheListLacksWhereTheListCoversItPoorly) {
    struct Case {
        const char* counts;
        const char* replacements;
    };
    const Case cases[] = {
        // strase is a twentieth of the prose, which the list lacks.
        {"#orth-counts 1\ndie\t900\nder\t800\nstrase\t90\n", ""},
        // The prose does not hold it: a misspelling.
        {"#orth-counts 1\ndie\t900\nder\t800\n", kStrasse},
        // The list holds all but a trace of the prose.
        {"#orth-counts 1\ndie\t90000\nder\t80000\nstrase\t90\n", kStrasse},
    };
    const std::map<std::string, uint8_t> words = {
        {"der", 50}, {"die", 50}, {"phrase", 50}, {"strafe", 50}, {kStrasse, 50},
    };
    for (const Case& c : cases) {
        WriteFile(models_.File("de_DE.priors"), Priors(words, c.counts));
        OrthCorrector* corrector = nullptr;
        ASSERT_EQ(Open("de_DE", &corrector), KODA_OK);
        EXPECT_EQ(Replacements(corrector, "die strase der"), c.replacements) << c.counts;
        OrthCorrectClose(corrector);
    }
}

// A common English word in a German text (a loan word, a quoted phrase) is
// kept unless the evidence is overwhelming; a rare one is not.
TEST_F(CorrectLanguageTest, KeepsCommonEnglishWordsInATextOfAnotherLanguage) {
    const std::pair<uint8_t, const char*> cases[] = {{35, ""}, {50, ""}, {80, kStrasse}};
    for (const auto& [level, replacements] : cases) {
        WriteFile(models_.File("en_US.priors"),
                  Priors({{"strase", level}, {"the", 35}}, "#orth-counts 1\nthe\t900\n"));
        OrthCorrector* corrector = nullptr;
        ASSERT_EQ(Open("de_DE", &corrector), KODA_OK);
        EXPECT_EQ(Replacements(corrector, "die strase der"), replacements) << int{level};
        OrthCorrectClose(corrector);
    }
}

// The first part of compounds that share their last word, or a word broken
// at a line's end, is no whole word: it is left as it is.
TEST_F(CorrectLanguageTest, LeavesAPartBeforeAHyphenAndABlankAlone) {
    OrthCorrector* corrector = nullptr;
    ASSERT_EQ(Open("de_DE", &corrector), KODA_OK);
    EXPECT_EQ(Replacements(corrector, "die strase der"), kStrasse);
    for (const char* text : {"die strase- und der", "die strase-\nder", "die strase-"}) {
        EXPECT_EQ(Replacements(corrector, text), "") << text;
    }
    // A hyphen inside a word joins it to the next.
    EXPECT_EQ(Replacements(corrector, "die strase-der"), "");
    OrthCorrectClose(corrector);
}

TEST_F(CorrectLanguageTest, RefusesNamesThatAreNoLanguageAndLanguagesWithoutPriors) {
    struct Case {
        const char* language;
        int16_t result;
    };
    const Case cases[] = {
        {nullptr, KODA_ERR_BAD_ARGUMENT},
        {"", KODA_ERR_BAD_ARGUMENT},
        {"../de_DE", KODA_ERR_BAD_ARGUMENT},
        {"de/DE", KODA_ERR_BAD_ARGUMENT},
        {"de_DE.priors", KODA_ERR_BAD_ARGUMENT},
        {"de_DE_de_DE_de_DE_de_DE_de_DE_de_DE", KODA_ERR_BAD_ARGUMENT},
        {"fr_FR", KODA_ERR_OPEN_FAILED},  // no priors: never English's in their place
        {"de_DE-1901", KODA_ERR_OPEN_FAILED},
    };
    for (const Case& c : cases) {
        OrthCorrector* corrector = reinterpret_cast<OrthCorrector*>(&session_);
        EXPECT_EQ(Open(c.language, &corrector), c.result) << (c.language ? c.language : "null");
        EXPECT_EQ(corrector, nullptr);
    }
    EXPECT_EQ(OrthCorrectOpenLanguage(session_, nullptr, "de_DE", nullptr), KODA_ERR_BAD_ARGUMENT);
    OrthCorrector* corrector = nullptr;
    EXPECT_EQ(OrthCorrectOpenLanguage(static_cast<int16_t>(session_ + 7),
                                      models_.path().string().c_str(), "de_DE", &corrector),
              KODA_ERR_BAD_SESSION);
    // English needs its OCR confusions, as OrthCorrectOpen does.
    std::filesystem::remove(models_.File("ocr.confusions"));
    EXPECT_EQ(Open("en_US", &corrector), KODA_ERR_OPEN_FAILED);
}

// A language's own word pairs weigh in on a text as English's do: after
// "der" the German corrector takes the rarer word that the pairs put there,
// Capitalised as the token is (a noun), and without that neighbour the
// counts decide.
TEST_F(CorrectLanguageTest, RanksATextWithTheLanguagesOwnPairs) {
    orthcorrect::WordCounts counts, context;
    ASSERT_TRUE(
        orthcorrect::ParseWordCounts("#orth-counts 1\ndie\t900\nder\t800\nstra\xDF"
                                     "e\t40\nstrafe\t2\n",
                                     &counts));
    ASSERT_TRUE(
        orthcorrect::ParseContextCounts("#orth-bigrams 1\nder\t100\ndie\t100\nstrafe\t40\nstra\xDF"
                                        "e\t40\nder strafe\t60\n",
                                        &context));
    const std::map<std::string, uint8_t> words = {
        {"der", 50}, {"die", 50}, {"strafe", 50}, {kStrasse, 50}};
    WriteFile(models_.File("de_DE.priors"), orthcorrect::BuildPriors(words, counts, context));
    OrthCorrector* corrector = nullptr;
    ASSERT_EQ(Open("de_DE", &corrector), KODA_OK);
    struct Case {
        const char* text;
        const char* replacements;
    } cases[] = {
        {"der Strase", "Strafe"},
        {"die Strase",
         "Stra\xDF"
         "e"},
        {"Strase",
         "Stra\xDF"
         "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Replacements(corrector, c.text), c.replacements);
    }
    OrthCorrectClose(corrector);
}

// The capital I that begins an English sentence (In, If, It) read small is
// English's own: a German "in" after a sentence's end stays as it is.
TEST_F(CorrectLanguageTest, RestoresTheCapitalIOfAnEnglishSentenceOnlyInEnglish) {
    int16_t lexicon = ORTH_CreateLex(session_, nullptr, kLanguage);
    ASSERT_GE(lexicon, 0);
    ASSERT_EQ(ORTH_AddToLex(session_, lexicon, "in", KODA_ACTION_IGNORE, nullptr), 0);
    const std::pair<const char*, const char*> cases[] = {{"en_US", "In"}, {"de_DE", ""}};
    for (const auto& [language, replacements] : cases) {
        OrthCorrector* corrector = nullptr;
        ASSERT_EQ(Open(language, &corrector), KODA_OK);
        EXPECT_EQ(Replacements(corrector, "die der. in der"), replacements) << language;
        OrthCorrectClose(corrector);
    }
}

}  // namespace
