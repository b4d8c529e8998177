/*
 * Checks the Lex operations through their dispatch on LexiconRecord. kOperations pairs an
 * operation with the kinds that offer it; two tests use it to demand KODA_ERR_UNSUPPORTED where an
 * operation is lacking, and EveryKind uses it the other way round on an open lexicon. TextLexicon
 * then runs one set of contracts for adding, lookup, deletion, listing, matching and suggesting
 * over the two in-memory text kinds. Both fixtures zero the record, open the union member directly
 * and set the kind last, because the dispatch goes by that field and TearDown closes only a record
 * whose kind is not free.
 */
#include "engine/lexicon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/lexsq.h"
#include "lexicon_fixture.h"
#include "testutil.h"

namespace {

using lextest::Scored;
using lextest::TestSet;

// ---------------------------------------------------------------------------
// Dispatch: an operation that a kind does not offer answers -13 without
// reaching the kind (the records here are all zero, which no kind would
// accept as open).

constexpr unsigned KindBit(int kind) {
    // The shift is defined only for 0 to 31, so the test with kinds such as -1 and INT32_MAX must
    // not call this.
    return 1u << kind;
}
// Bits 1, 2 and 3 give 14; a kind is tested with offeredBy & KindBit(kind), so kind 4 gives 14 &
// 16 = 0 and counts as lacking.
constexpr unsigned kTextKinds = KindBit(1) | KindBit(2) | KindBit(3);
constexpr unsigned kAllKinds = kTextKinds | KindBit(4) | KindBit(5) | KindBit(6);
constexpr unsigned kFileKinds = KindBit(3) | KindBit(5) | KindBit(6);

// The Call functions give operations with different parameters one signature, so that a table can
// hold them. Their arguments are well formed, which leaves the kind as the only ground for an
// unsupported answer.
int32_t CallAddWord(LexiconRecord* l) {
    return LexAddWord(l, "word", 'i', nullptr);
}
int32_t CallLookupWord(LexiconRecord* l) {
    char other[81];
    return LexLookupWord(l, "word", 1, other, sizeof other);
}
int32_t CallFindMatches(LexiconRecord* l) {
    TestSet set;
    return LexFindMatches(l, "w?rd", 1, set.get());
}
int32_t CallSuggest(LexiconRecord* l) {
    TestSet set;
    return LexSuggest(l, "word", 3, TypographicComparator, set.get());
}
int32_t CallClose(LexiconRecord* l) {
    return LexClose(l);
}
int32_t CallGetFileName(LexiconRecord* l) {
    char name[516];
    return LexGetFileName(l, name, sizeof name);
}
// The relative name is harmless only while the dispatch refuses the call. For the kind that offers
// saving, EveryOperationItOffersReachesTheKind passes a name in its own folder instead.
int32_t CallSaveAs(LexiconRecord* l) {
    return LexSaveAs(l, "unused.lex");
}
int32_t CallClear(LexiconRecord* l) {
    return LexClear(l);
}
int32_t CallDeleteWord(LexiconRecord* l) {
    return LexDeleteWord(l, "word");
}
int32_t CallGetWords(LexiconRecord* l) {
    char words[64];
    return LexGetWords(l, words, sizeof words);
}
int32_t CallGetWordsSize(LexiconRecord* l) {
    return LexGetWordsSize(l);
}
int32_t CallGetLanguage(LexiconRecord* l) {
    return LexGetLanguage(l);
}
int32_t CallSync(LexiconRecord* l) {
    return LexSync(l);
}

// One row of the dispatch table: the name for failure messages, the call, and the mask that
// decides which answer the tests expect.
struct Operation {
    const char* name;
    int32_t (*call)(LexiconRecord*);
    unsigned offeredBy;  // KindBit of every kind that has it
};

// A bit missing from a mask makes KindsAnswerUnsupportedToWhatTheyLack fail, and a bit too many
// makes EveryOperationItOffersReachesTheKind fail, so a new operation needs its exact mask here.
// The latter test runs the rows in this order on one lexicon: LexDeleteWord comes after LexClear
// and finds nothing to delete, which is still not an unsupported answer.
constexpr Operation kOperations[] = {
    {"LexAddWord", CallAddWord, kTextKinds},
    {"LexLookupWord", CallLookupWord, kAllKinds},
    {"LexFindMatches", CallFindMatches, kAllKinds},
    {"LexSuggest", CallSuggest, kAllKinds},
    {"LexClose", CallClose, kAllKinds},
    {"LexGetFileName", CallGetFileName, kFileKinds},
    {"LexSaveAs", CallSaveAs, KindBit(3)},
    {"LexClear", CallClear, kTextKinds},
    {"LexDeleteWord", CallDeleteWord, kTextKinds},
    {"LexGetWords", CallGetWords, kTextKinds},
    {"LexGetWordsSize", CallGetWordsSize, kTextKinds},
    {"LexGetLanguage", CallGetLanguage, kAllKinds},
    {"LexSync", CallSync, KindBit(3)},
};

// The kinds are the values just outside 1 to 6 and the extremes of int32_t, so a dispatch that
// indexes by kind has to check both ends of its range.
TEST(LexDispatch, FreeAndUnknownKindsAnswerUnsupportedToEverything) {
    for (int32_t kind : {0, 7, -1, 1000, INT32_MIN, INT32_MAX}) {
        for (const Operation& op : kOperations) {
            LexiconRecord lex;
            std::memset(&lex, 0, sizeof lex);
            lex.kind = kind;
            EXPECT_EQ(op.call(&lex), KODA_ERR_UNSUPPORTED) << op.name << " on kind " << kind;
        }
    }
}

// Skips the operations that the mask grants, since a zeroed record is not an open lexicon and only
// the refusal by the dispatch is of interest here.
TEST(LexDispatch, KindsAnswerUnsupportedToWhatTheyLack) {
    for (int32_t kind = 1; kind <= 6; ++kind) {
        for (const Operation& op : kOperations) {
            if ((op.offeredBy & KindBit(kind)) != 0) continue;
            LexiconRecord lex;
            std::memset(&lex, 0, sizeof lex);
            lex.kind = kind;
            EXPECT_EQ(op.call(&lex), KODA_ERR_UNSUPPORTED) << op.name << " on kind " << kind;
        }
    }
}

// The tests only need to get this value back unchanged from LexGetLanguage, also after LexClear.
constexpr uint16_t kLanguage = 0x656E;

// Every kind is reached through the dispatch: a lexicon of each kind holding
// the word walk answers through the Lex operations.

class EveryKind : public ::testing::TestWithParam<int32_t> {
  protected:
    // Opens the union member that belongs to the kind through that kind's own functions, since
    // lex_.kind is still zero and the Lex operations would refuse. An ASSERT that fails in here
    // leaves the kind at zero.
    void SetUp() override {
        std::memset(&lex_, 0, sizeof lex_);
        switch (GetParam()) {
            case LEX_KIND_SMTLEX:
                // Starts with 0 entries in use and room for 4. The tests add at most one word
                // beside walk, so the array does not fill up.
                ASSERT_EQ(SmtlexInit(&lex_.u.smt, smtWords_, 0, 4, kLanguage), KODA_OK);
                ASSERT_EQ(kSmtlexMethods.addWord(&lex_.u.smt, "walk", 'i', nullptr), KODA_OK);
                break;
            case LEX_KIND_DMTLEX:
                ASSERT_EQ(DmtlexCreate(&lex_.u.dmt, 16, kLanguage), KODA_OK);
                ASSERT_EQ(DmtlexAddWord(&lex_.u.dmt, "walk", 'i', nullptr), KODA_OK);
                break;
            case LEX_KIND_DFTLEX:
                fileName_ = dir_.File("user.lex");
                ASSERT_EQ(DftlexCreate(&lex_.u.dft, fileName_.c_str(), kLanguage), KODA_OK);
                ASSERT_EQ(kDftlexMethods.addWord(&lex_.u.dft, "walk", 'i', nullptr), KODA_OK);
                break;
            case LEX_KIND_MCLEX:
                // The segment "wal" of walk, walked, walking and walks.
                segment_[0] = SegmentEntry{kWalSegment, sizeof kWalSegment, {'w', 'a', 'l'}};
                // One segment and three suffixes, with a second suffix list of length 0. The
                // arrays are members of the fixture or static, so they outlive the record that is
                // given pointers to them.
                ASSERT_EQ(
                    MclexInit(&lex_.u.mc, segment_, 1, kLanguage, 1, kSuffixes, 3, kSuffixes, 0),
                    KODA_OK);
                break;
            case LEX_KIND_MFCLEX:
                // Has to come before the open: it sets fileName_ and builds the file that is
                // opened.
                WriteCompressedFile();
                ASSERT_EQ(MfclexOpen(&lex_.u.mfc, fileName_.c_str()), KODA_OK);
                break;
            case LEX_KIND_FCLEX:
                WriteCompressedFile();
                ASSERT_EQ(FclexOpen(&lex_.u.fc, fileName_.c_str(), 0), KODA_OK);
                break;
        }
        // Set only after the open has succeeded, so TearDown does not try to close a record that
        // was never opened.
        lex_.kind = GetParam();
    }
    // Runs before the members are destroyed, so a lexicon with a file is closed while dir_ still
    // exists. It is also the test of LexClose for each kind, which is why no EveryKind test closes
    // the record itself.
    void TearDown() override {
        if (lex_.kind != LEX_KIND_FREE) {
            EXPECT_EQ(LexClose(&lex_), KODA_OK);
        }
    }

    // Builds the compressed lexicon from two text files: LexSq_Init takes the output name and the
    // suffixes, LexSqFile the words, and LexSq_End finishes. The order is fixed, and the lexicon
    // may be opened only after the last step.
    void WriteCompressedFile() {
        fileName_ = dir_.File("words.clx");
        orthtest::WriteFile(dir_.File("suffixes.txt"), "s\r\ned\r\ning\r\n");
        orthtest::WriteFile(dir_.File("words.txt"), "walk\r\nwalked\r\nwalking\r\nwalks\r\n");
        auto context = std::make_unique<LexSqContext>();  // all zero, as a first run needs
        int32_t errLine = 0;
        ASSERT_EQ(LexSq_Init(context.get(), fileName_.c_str(), dir_.File("suffixes.txt").c_str(),
                             kLanguage, &errLine),
                  KODA_OK);
        // EXPECT rather than ASSERT, so that LexSq_End still runs when the words are refused.
        EXPECT_EQ(LexSqFile(context.get(), dir_.File("words.txt").c_str(), &errLine), KODA_OK);
        EXPECT_EQ(LexSq_End(context.get()), KODA_OK);
    }

    // The same suffixes in the same order as in suffixes.txt, so that the kind built in memory and
    // the two read from a file hold the same four words.
    static constexpr const char* kSuffixes[3] = {"s", "ed", "ing"};
    static constexpr uint8_t kWalSegment[9] = {0x00, 0x6B, 0x00, 0x01, 0x03,
                                               0x01, 0x04, 0x01, 0x02};
    orthtest::TempDir dir_;
    std::string fileName_;
    LexiconRecord lex_;
    // Storage for the entries of the LEX_KIND_SMTLEX lexicon, handed to SmtlexInit; the other
    // kinds leave it unused.
    SmtlexEntry smtWords_[4];
    SegmentEntry segment_[1];
};

// Relies only on walk, the one word that all six lexicons share. The compressed kinds also hold
// walked, walking and walks.
TEST_P(EveryKind, AnswersThroughTheDispatch) {
    EXPECT_EQ(LexLookupWord(&lex_, "walk", 1, nullptr, 0), 'i');
    EXPECT_EQ(LexLookupWord(&lex_, "WALK", 0, nullptr, 0), 'i');
    // A word that is not in the lexicon answers KODA_ERR_BAD_ARGUMENT, which keeps it apart from
    // an operation the kind lacks.
    EXPECT_EQ(LexLookupWord(&lex_, "wall", 1, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(LexGetLanguage(&lex_), kLanguage);

    // The pattern is four characters long and '?' stands for one, so walked, walking and walks
    // stay out even where the lexicon has them.
    TestSet matches;
    EXPECT_EQ(LexFindMatches(&lex_, "w?lk", 1, matches.get()), KODA_OK);
    EXPECT_EQ(matches.Entries(), (Scored{{"walk", 100}}));

    TestSet suggestions;
    EXPECT_EQ(LexSuggest(&lex_, "walk", 3, TypographicComparator, suggestions.get()), KODA_OK);
    // Guards the index below. Only the first entry is compared, because the kinds with suffixes
    // may suggest more words after the exact one.
    ASSERT_FALSE(suggestions.Entries().empty());
    EXPECT_EQ(suggestions.Entries()[0], (std::pair<std::string, int>{"walk", 100}));

    char name[516] = "";
    int16_t named = LexGetFileName(&lex_, name, sizeof name);
    // fileName_ is filled in only by the kinds that live in a file, so an empty name means that
    // LexGetFileName must be unsupported.
    if (fileName_.empty()) {
        EXPECT_EQ(named, KODA_ERR_UNSUPPORTED);
    } else {
        EXPECT_EQ(named, KODA_OK);
        EXPECT_EQ(name, fileName_);
    }
}

// The counterpart of the two LexDispatch tests. Any answer but unsupported will do, since the
// calls work on words the lexicon need not hold.
TEST_P(EveryKind, EveryOperationItOffersReachesTheKind) {
    int32_t kind = GetParam();
    for (const Operation& op : kOperations) {
        // Closing is left to TearDown, which expects KODA_OK from it.
        if ((op.offeredBy & KindBit(kind)) == 0 || op.call == CallClose) continue;
        // Saves into the test's folder, where CallSaveAs would leave a file in the working
        // directory.
        if (op.call == CallSaveAs) {
            EXPECT_EQ(LexSaveAs(&lex_, dir_.File("copy.lex").c_str()), KODA_OK);
            continue;
        }
        EXPECT_NE(op.call(&lex_), KODA_ERR_UNSUPPORTED) << op.name << " on kind " << kind;
    }
}

// Compares with <=, so it depends on the text kinds having the lowest numbers. The steps build on
// each other: run has to be deleted before the size is taken, or the listing would be 6 bytes
// longer, 14 instead of 8.
TEST_P(EveryKind, OnlyTheTextKindsTakeWords) {
    bool text = GetParam() <= LEX_KIND_DFTLEX;
    int16_t expected = text ? KODA_OK : KODA_ERR_UNSUPPORTED;
    EXPECT_EQ(LexAddWord(&lex_, "run", 'i', nullptr), expected);
    // Looking up a word is offered by every kind, so the compressed ones answer that run is
    // absent, not that the operation is unsupported.
    EXPECT_EQ(LexLookupWord(&lex_, "run", 1, nullptr, 0), text ? 'i' : KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(LexDeleteWord(&lex_, "run"), expected);
    EXPECT_EQ(LexGetWordsSize(&lex_), text ? 8 : KODA_ERR_UNSUPPORTED);  // 1 + walk TAB i NUL
    EXPECT_EQ(LexClear(&lex_), expected);
    // A refused LexClear must leave walk in place, while a text kind has lost it.
    EXPECT_EQ(LexLookupWord(&lex_, "walk", 1, nullptr, 0), text ? KODA_ERR_BAD_ARGUMENT : 'i');
}

// Indexes by the kind's number, so the names must stay in the order 0 to 6. GoogleTest makes them
// part of the test names and requires them to be unique and free of punctuation.
std::string KindName(const ::testing::TestParamInfo<int32_t>& info) {
    static const char* const names[] = {"Free",  "Smtlex", "Dmtlex", "Dftlex",
                                        "Mclex", "Mfclex", "Fclex"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(LEX_KIND_SMTLEX, LEX_KIND_DMTLEX, LEX_KIND_DFTLEX,
                                           LEX_KIND_MCLEX, LEX_KIND_MFCLEX, LEX_KIND_FCLEX),
                         KindName);

// ---------------------------------------------------------------------------
// The contracts of the text kinds, once for each in-memory kind, reached
// through the dispatch.

class TextLexicon : public ::testing::TestWithParam<int32_t> {
  protected:
    // Starts with an empty lexicon, and sets the kind last for the same reason as EveryKind does.
    void SetUp() override {
        std::memset(&lex_, 0, sizeof lex_);
        if (GetParam() == LEX_KIND_SMTLEX) {
            ASSERT_EQ(SmtlexInit(&lex_.u.smt, smtWords_, 0, kRoom, kLanguage), KODA_OK);
        } else {
            ASSERT_EQ(DmtlexCreate(&lex_.u.dmt, 16, kLanguage), KODA_OK);
        }
        lex_.kind = GetParam();
    }
    void TearDown() override {
        if (lex_.kind != LEX_KIND_FREE) {
            EXPECT_EQ(LexClose(&lex_), KODA_OK);
        }
    }

    // otherWord is null for an entry without a replacement; listings then show nothing after the
    // action.
    struct Entry {
        const char* word;
        char action;
        const char* otherWord;
    };
    // Adds in the order given; a word that is already present replaces its entry. A failed ASSERT
    // leaves only this helper, so the test body goes on.
    void Add(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            ASSERT_EQ(LexAddWord(&lex_, e.word, static_cast<uint16_t>(e.action), e.otherWord),
                      KODA_OK)
                << e.word;
        }
    }
    std::vector<std::string> Listing() {
        return lextest::ListEntries(&lex_, LexGetWordsSize, LexGetWords);
    }
    // Reads the magic from the union member that the kind uses. ClosedRecordAnswersUnsupported
    // expects 0 there after closing.
    uint32_t Magic() const {
        return GetParam() == LEX_KIND_SMTLEX ? lex_.u.smt.magic : lex_.u.dmt.magic;
    }

    // More than any test adds; the largest lexicon here has 7 entries.
    static constexpr int32_t kRoom = 16;
    LexiconRecord lex_;
    SmtlexEntry smtWords_[kRoom];
};

// Upper case sorts before lower case, as 'A' is 0x41 and 'a' is 0x61, and a word sorts before its
// own extensions. The empty word is a legal entry: it comes first and is listed as a TAB and its
// action.
TEST_P(TextLexicon, KeepsWordsInByteOrderWithCaseVariantsApart) {
    Add({{"banana", 'i', nullptr},
         {"apple", 'i', nullptr},
         {"Apple", 'c', "fruit"},
         {"", 'i', nullptr},
         {"apple pie", 'i', nullptr}});
    EXPECT_EQ(Listing(), (std::vector<std::string>{"\ti", "Apple\tcfruit", "apple\ti",
                                                   "apple pie\ti", "banana\ti"}));
    EXPECT_EQ(LexLookupWord(&lex_, "", 1, nullptr, 0), 'i');
}

// Ignoring case, the walk takes the first entry that matches in byte order, even when a later one
// has the exact spelling: apple answers 'c' from Apple. A shorter or longer word, such as pea or
// pears for pear, does not match.
TEST_P(TextLexicon, LookupFollowsTheCaseFlag) {
    Add({{"apple", 'i', nullptr}, {"Apple", 'c', "fruit"}, {"pear", 'e', nullptr}});
    struct Case {
        const char* word;
        int16_t caseSensitive;
        int16_t result;
        const char* otherWord;  // expected in the buffer; null: left alone
    };
    const Case cases[] = {
        {"Apple", 1, 'c', "fruit"},
        {"apple", 1, 'i', ""},
        {"APPLE", 1, KODA_ERR_BAD_ARGUMENT, nullptr},
        {"APPLE", 0, 'c', "fruit"},  // the first of Apple and apple in byte order
        {"apple", 0, 'c', "fruit"},
        {"PEAR", 0, 'e', ""},
        {"pea", 0, KODA_ERR_BAD_ARGUMENT, nullptr},
        {"pears", 1, KODA_ERR_BAD_ARGUMENT, nullptr},
    };
    for (const Case& c : cases) {
        // Refilled for each case, to tell a miss, which leaves the buffer alone, from a hit
        // without a replacement, which writes an empty string.
        char other[81] = "untouched";
        EXPECT_EQ(LexLookupWord(&lex_, c.word, c.caseSensitive, other, sizeof other), c.result)
            << c.word << " caseSensitive " << c.caseSensitive;
        EXPECT_STREQ(other, c.otherWord != nullptr ? c.otherWord : "untouched") << c.word;
    }
}

// The size counts the closing NUL: size 1 leaves room for the NUL alone, and size 3 cuts "the" to
// "th". The action is returned all the same.
TEST_P(TextLexicon, LookupCopiesNoMoreThanTheBufferHolds) {
    Add({{"teh", 'a', "the"}});
    char other[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(LexLookupWord(&lex_, "teh", 1, other, 1), 'a');
    EXPECT_EQ(other[0], '\0');
    EXPECT_EQ(other[1], 'x');
    EXPECT_EQ(LexLookupWord(&lex_, "teh", 1, other, 3), 'a');
    EXPECT_STREQ(other, "th");
    // A null buffer means that no copy is wanted, whatever size comes with it, 0 or 81.
    EXPECT_EQ(LexLookupWord(&lex_, "teh", 1, nullptr, 0), 'a');
    EXPECT_EQ(LexLookupWord(&lex_, "TEH", 0, nullptr, 81), 'a');
}

// The last step checks that the old replacement goes too: after 'i' without another word, "then"
// must not linger. The listing shows one entry, so nothing was added beside it.
TEST_P(TextLexicon, AddingAPresentWordReplacesTheWholeEntry) {
    Add({{"teh", 'a', "the"}, {"teh", 'C', "then"}});
    char other[81];
    EXPECT_EQ(LexLookupWord(&lex_, "teh", 1, other, sizeof other), 'C');
    EXPECT_STREQ(other, "then");
    Add({{"teh", 'i', nullptr}});
    EXPECT_EQ(LexLookupWord(&lex_, "teh", 1, other, sizeof other), 'i');
    EXPECT_STREQ(other, "");
    EXPECT_EQ(Listing(), std::vector<std::string>{"teh\ti"});
}

TEST_P(TextLexicon, DeleteClearAndListing) {
    Add({{"one", 'i', nullptr}, {"two", 'a', "2"}, {"three", 'e', nullptr}});
    // 1 + (3+2+0+1) + (5+2+0+1) + (3+2+1+1)
    EXPECT_EQ(LexGetWordsSize(&lex_), 22);
    // One byte less than the 22 needed, the closest size that must be refused.
    char small[21];
    EXPECT_EQ(LexGetWords(&lex_, small, sizeof small), KODA_ERR_BUFFER_TOO_SMALL);

    EXPECT_EQ(LexDeleteWord(&lex_, "four"), KODA_ERR_BAD_ARGUMENT);
    // Deleting goes by the exact spelling, so One does not remove one.
    EXPECT_EQ(LexDeleteWord(&lex_, "One"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(LexDeleteWord(&lex_, "three"), KODA_OK);
    EXPECT_EQ(LexLookupWord(&lex_, "three", 1, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"one\ti", "two\ta2"}));

    EXPECT_EQ(LexClear(&lex_), KODA_OK);
    // An empty lexicon still lists as the one NUL that ends the list, so a buffer of 1 byte is
    // enough and the count is 0.
    EXPECT_EQ(LexGetWordsSize(&lex_), 1);
    char empty[1] = {'x'};
    EXPECT_EQ(LexGetWords(&lex_, empty, 1), 0);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(LexLookupWord(&lex_, "one", 0, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    // Clearing drops the entries but keeps the lexicon open, with its language, and ready for new
    // words.
    EXPECT_EQ(LexGetLanguage(&lex_), kLanguage);
    Add({{"again", 'i', nullptr}});
    EXPECT_EQ(Listing(), std::vector<std::string>{"again\ti"});
}

// An 'i' entry that fits the pattern is added at 100. An 'e' entry takes its word out of the set
// as soon as the walk reaches it, whether or not it fits: "d?g" passes cit on the way to dog, so
// cit goes. Change entries such as cut add nothing. A case-sensitive walk ends at the first entry
// beyond the letters before the first '?'; ignoring case it sees every entry, so "c?t" then also
// removes zebra.
TEST_P(TextLexicon, FindMatchesAddsIgnoreEntriesAndRemovesExcludedOnes) {
    // In byte order: Cut cat cit cot cut dog zebra.
    Add({{"cat", 'i', nullptr},
         {"Cut", 'i', nullptr},
         {"cot", 'i', nullptr},
         {"cit", 'e', nullptr},
         {"cut", 'a', "cat"},
         {"dog", 'i', nullptr},
         {"zebra", 'e', nullptr}});
    struct Case {
        const char* pattern;
        int16_t caseSensitive;
        Scored expected;
    };
    const Case cases[] = {
        // The walk stops at dog, so the excluded zebra after it stays.
        {"c?t", 1, {{"cat", 100}, {"cot", 100}, {"zebra", 30}}},
        {"c?t", 0, {{"Cut", 100}, {"cat", 100}, {"cot", 100}}},
        // Nothing before the first '?' to stop on: every entry is seen.
        {"?ut", 1, {{"Cut", 100}}},
        {"d?g", 1, {{"dog", 100}, {"zebra", 30}}},
        // Stops at cat, before the excluded cit.
        {"b?", 1, {{"cit", 50}, {"zebra", 30}}},
        {"?????", 0, {}},
    };
    for (const Case& c : cases) {
        // A fresh set with both excluded words in it, so the result shows how far the walk came: a
        // word that is still there was not reached.
        TestSet matches;
        matches.Add("cit", 50);
        matches.Add("zebra", 30);
        EXPECT_EQ(LexFindMatches(&lex_, c.pattern, c.caseSensitive, matches.get()), KODA_OK);
        EXPECT_EQ(matches.Entries(), c.expected)
            << c.pattern << " caseSensitive " << c.caseSensitive;
    }
}

// An exact change entry lifts its replacement to 99, and an excluded word is removed even at 80,
// as thw is. Action '?' has no effect: tan does not appear, and its other word tea keeps the score
// it earns itself. A score from the comparator replaces one already in the set only if it is
// higher.
TEST_P(TextLexicon, SuggestPutsTheReplacementOfAnExactChangeEntryAt99) {
    Add({{"teh", 'a', "the"},
         {"tea", 'i', nullptr},
         {"the", 'i', nullptr},
         {"thw", 'e', nullptr},
         {"zzz", 'i', nullptr},
         {"tan", '?', "tea"}});
    struct Case {
        const char* word;
        Scored expected;
    };
    const Case cases[] = {
        // the was there at 40 and stands at 99; the i entry "the" then
        // cannot lower it; zzz scores 0 and stays out.
        {"teh", {{"the", 99}, {"tea", 66}}},
        // Teh is not the entry's word: the keeps its 40.
        {"Teh", {{"tea", 65}, {"the", 40}}},
    };
    for (const Case& c : cases) {
        // Seeded with a word to be removed and one to be raised, to show that suggesting works on
        // what the caller already collected.
        TestSet suggestions;
        suggestions.Add("thw", 80);
        suggestions.Add("the", 40);
        EXPECT_EQ(LexSuggest(&lex_, c.word, 3, TypographicComparator, suggestions.get()), KODA_OK);
        EXPECT_EQ(suggestions.Entries(), c.expected) << c.word;
    }
}

// Adding again replaces the entry, so a single lexicon serves all four actions. The seed of 98 is
// just below 99, so the result must come from the change entry, and recieve itself is not
// suggested.
TEST_P(TextLexicon, EveryChangeActionReplacesAtTheWordItself) {
    for (char action : {'a', 'A', 'c', 'C'}) {
        Add({{"recieve", action, "receive"}});
        TestSet suggestions;
        suggestions.Add("receive", 98);
        EXPECT_EQ(LexSuggest(&lex_, "recieve", 0, PhoneticComparator, suggestions.get()), KODA_OK);
        EXPECT_EQ(suggestions.Entries(), (Scored{{"receive", 99}})) << action;
    }
}

TEST_P(TextLexicon, ClosedRecordAnswersUnsupported) {
    Add({{"word", 'i', nullptr}});
    EXPECT_EQ(LexClose(&lex_), KODA_OK);
    // A zero magic marks the record as no longer open.
    EXPECT_EQ(Magic(), 0u);
    // Freed by hand so that the dispatch refuses further calls and TearDown does not close the
    // record a second time.
    lex_.kind = LEX_KIND_FREE;
    EXPECT_EQ(LexLookupWord(&lex_, "word", 1, nullptr, 0), KODA_ERR_UNSUPPORTED);
    EXPECT_EQ(LexAddWord(&lex_, "word", 'i', nullptr), KODA_ERR_UNSUPPORTED);
}

// DFTLEX is left out, as these contracts cover the kinds that keep their entries in memory;
// EveryKind exercises it.
INSTANTIATE_TEST_SUITE_P(Kinds, TextLexicon, ::testing::Values(LEX_KIND_SMTLEX, LEX_KIND_DMTLEX),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return std::string(info.param == LEX_KIND_SMTLEX ? "Smtlex"
                                                                              : "Dmtlex");
                         });

}  // namespace
