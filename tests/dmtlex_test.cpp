/*
 * These tests run a word lexicon through its C-style calls and compare return codes, a text
 * listing of its entries and the count of live allocations. An entry is a word, a one-character
 * action and an optional second word; a lookup hands back the action. The first group works on one
 * lexicon that the fixture opens and closes, while the later tests open their own records so that
 * they can choose the starting room or make allocations fail. The batch tests collect additions
 * apart from any lexicon and commit them in one call, with plain adds as the yardstick. Whatever
 * fails must leave the listing and the allocation count untouched.
 */
#include "engine/dmtlex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/koda.h"
#include "faultsim.h"
#include "lexicon_fixture.h"
#include "testutil.h"

namespace {

using lextest::Scored;
using lextest::TestSet;

class Dmtlex : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(DmtlexCreate(&lex_, 16, KODA_NO_LANGUAGE), KODA_OK); }
    void TearDown() override {
        // A test may close the lexicon itself; closing sets the magic to 0, and this check then
        // keeps the record from being closed twice.
        if (lex_.magic == DMTLEX_MAGIC) DmtlexClose(&lex_);
    }
    // Each line of the listing is the word, a tab, the action and then the second word with
    // nothing between: "teh" with action 'a' and "the" reads "teh\tathe".
    std::vector<std::string> Listing() {
        return lextest::ListEntries(&lex_, DmtlexGetWordsSize, DmtlexGetWords);
    }

    DmtlexRecord lex_;
};

TEST_F(Dmtlex, RejectsControlAndClasslessBytesAndNamesTheFirst) {
    struct Case {
        const char* word;
        int16_t result;
        const char* message;  // null: nothing logged
    };
    // The third word holds two bad bytes, and the message must give 0xa, the earlier one. The
    // literal with \xa0 is split because the b of "break" is a hex digit and would be read as part
    // of the escape.
    const Case cases[] = {
        {"a\tb", KODA_ERR_BAD_WORD, "AddWord: a\tb contains invalid character (0x9)"},
        {"line\r", KODA_ERR_BAD_WORD, "AddWord: line\r contains invalid character (0xd)"},
        {"x\ny\t", KODA_ERR_BAD_WORD, "AddWord: x\ny\t contains invalid character (0xa)"},
        {"\x81x", KODA_ERR_BAD_WORD, "AddWord: \x81x contains invalid character (0x81)"},
        {"no\xa0"
         "break",
         KODA_ERR_BAD_WORD,
         "AddWord: no\xa0"
         "break contains invalid character (0xa0)"},
        {"ice cream", KODA_OK, nullptr},
        {"caf\xe9", KODA_OK, nullptr},
        {"don\x92t", KODA_OK, nullptr},
        {"A4-\x7f", KODA_OK, nullptr},
    };
    // The lexicon is not cleared between cases, so accepted words pile up, while the log capture
    // is new each round and cannot show an earlier word's message.
    for (const Case& c : cases) {
        orthtest::LogCapture log;
        EXPECT_EQ(DmtlexAddWord(&lex_, c.word, 'i', nullptr), c.result) << c.word;
        // Read whole: a line feed in the word splits the logged line.
        std::string logged = orthtest::ReadFile(log.file());
        if (c.message != nullptr) {
            // The added line feed pins the end of the message, so trailing text after the byte
            // value would fail.
            EXPECT_NE(logged.find(std::string(c.message) + "\n"), std::string::npos) << logged;
            // A refused word must not have been stored either: looking up an absent word gives
            // KODA_ERR_BAD_ARGUMENT, a present one its action.
            EXPECT_EQ(DmtlexLookupWord(&lex_, c.word, 1, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
        } else {
            EXPECT_EQ(logged.find("AddWord"), std::string::npos) << logged;
            EXPECT_EQ(DmtlexLookupWord(&lex_, c.word, 1, nullptr, 0), 'i') << c.word;
        }
    }
    // Only the four words with a null message were stored.
    EXPECT_EQ(Listing().size(), 4u);
}

TEST_F(Dmtlex, InsertsInByteOrderWhateverTheOrderOfAdding) {
    struct Case {
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d", "e"}},       // every add takes the append path
        {{"e", "d", "c", "b", "a"}},       // every add goes to the front
        {{"c", "a", "e", "b", "d", "c"}},  // into the middle, and c once again
        {{"d", "b", "e", "a", "c", "e", "a"}},
    };
    for (const Case& c : cases) {
        DmtlexClear(&lex_);
        for (const char* word : c.words) ASSERT_EQ(DmtlexAddWord(&lex_, word, 'i', nullptr), 0);
        // The third case adds six words and the fourth seven, yet five entries remain, because
        // adding a word again replaces its entry.
        EXPECT_EQ(Listing(), (std::vector<std::string>{"a\ti", "b\ti", "c\ti", "d\ti", "e\ti"}));
        for (const char* word : c.words)
            EXPECT_EQ(DmtlexLookupWord(&lex_, word, 1, nullptr, 0), 'i');
    }
}

TEST_F(Dmtlex, ChangeEntryWithoutReplacementSuggestsNothing) {
    ASSERT_EQ(DmtlexAddWord(&lex_, "ten", 'c', nullptr), KODA_OK);
    ASSERT_EQ(DmtlexAddWord(&lex_, "tin", 'a', ""), KODA_OK);
    // A null second word and an empty one list alike, so only the suggestions below can tell the
    // two entries apart.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"ten\tc", "tin\ta"}));

    TestSet suggestions;
    // The set starts with one proposal, so "nothing suggested" shows as this entry standing alone
    // and unchanged.
    suggestions.Add("ten", 60);
    EXPECT_EQ(DmtlexSuggest(&lex_, "ten", 0, TypographicComparator, suggestions.get()), KODA_OK);
    EXPECT_EQ(suggestions.Entries(), (Scored{{"ten", 60}}));
    // An empty replacement counts as one.
    EXPECT_EQ(DmtlexSuggest(&lex_, "tin", 0, TypographicComparator, suggestions.get()), KODA_OK);
    // The empty replacement enters with score 99 and therefore stands ahead of the 60.
    EXPECT_EQ(suggestions.Entries(), (Scored{{"", 99}, {"ten", 60}}));
}

TEST_F(Dmtlex, ReleasesTheStringsOfReplacedDeletedAndClearedEntries) {
    // Taken after SetUp, so the base already includes the entry storage with room for 16; the adds
    // below never need to grow it.
    long base = KodaAllocLive();
    ASSERT_EQ(DmtlexAddWord(&lex_, "teh", 'a', "the"), KODA_OK);
    // One copy of the word and one of the second word.
    EXPECT_EQ(KodaAllocLive(), base + 2);
    ASSERT_EQ(DmtlexAddWord(&lex_, "teh", 'c', "then"), KODA_OK);
    EXPECT_EQ(KodaAllocLive(), base + 2);
    ASSERT_EQ(DmtlexAddWord(&lex_, "teh", 'i', nullptr), KODA_OK);
    // The new entry has no second word, so replacing gives back one string and only the copy of
    // "teh" is left.
    EXPECT_EQ(KodaAllocLive(), base + 1);
    ASSERT_EQ(DmtlexAddWord(&lex_, "other", 'a', "x"), KODA_OK);
    EXPECT_EQ(DmtlexDeleteWord(&lex_, "teh"), KODA_OK);
    // "other" brought two strings on top of the one for "teh", which makes three; the deletion
    // takes that one away again.
    EXPECT_EQ(KodaAllocLive(), base + 2);
    EXPECT_EQ(DmtlexClear(&lex_), KODA_OK);
    // Clearing frees the strings but keeps the entry storage, so the count returns to the base and
    // not below it.
    EXPECT_EQ(KodaAllocLive(), base);
    ASSERT_EQ(DmtlexAddWord(&lex_, "kept", 'a', "x"), KODA_OK);
    EXPECT_EQ(DmtlexClose(&lex_), KODA_OK);
    EXPECT_EQ(lex_.magic, 0u);
    EXPECT_EQ(KodaAllocLive(), base - 1);  // the entry storage went too
}

TEST_F(Dmtlex, CreateWithoutRoomStillWorks) {
    DmtlexRecord bare;
    ASSERT_EQ(DmtlexCreate(&bare, 0, 0x656E), KODA_OK);
    // Lookup and deletion have to cope with a lexicon that holds no entries yet, and report the
    // word as absent.
    EXPECT_EQ(DmtlexLookupWord(&bare, "word", 1, nullptr, 0), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DmtlexDeleteWord(&bare, "word"), KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DmtlexAddWord(&bare, "word", 'i', nullptr), KODA_OK);
    EXPECT_EQ(DmtlexLookupWord(&bare, "word", 1, nullptr, 0), 'i');
    EXPECT_EQ(DmtlexGetLanguage(&bare), 0x656E);
    EXPECT_EQ(DmtlexClose(&bare), KODA_OK);
}

TEST(DmtlexOutOfMemory, CreateFailsAndLeavesTheRecordUnopened) {
    orthtest::AllocFailureGuard guard;
    long base = KodaAllocLive();
    DmtlexRecord lex;
    lex.magic = DMTLEX_MAGIC;  // whatever the slot held before
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(DmtlexCreate(&lex, 16, KODA_NO_LANGUAGE), KODA_ERR_NO_MEMORY);
    // The fixture's TearDown decides by the magic whether to close, so a failed create must not
    // leave a record that looks open.
    EXPECT_NE(lex.magic, DMTLEX_MAGIC);
    EXPECT_EQ(KodaAllocLive(), base);
}

// Fails the 1st, 2nd, 3rd ... allocation of one add until the add gets
// through; every failure must leave the lexicon as it was and free whatever
// the add had taken.
TEST(DmtlexOutOfMemory, EveryFailedAddLeavesTheLexiconAsItWas) {
    orthtest::AllocFailureGuard guard;
    struct Case {
        const char* word;
        char action;
        const char* otherWord;
        // Each failed round counts once, so this equals the number of rounds before the add
        // succeeds: three for "apple", which gets through on the fourth.
        int failures;  // allocations that the add makes
        std::vector<std::string> after;
    };
    const Case cases[] = {
        // Both copies, then the storage grows.
        {"apple", 'c', "pear", 3, {"apple\tcpear", "melon\tafruit"}},
        {"zucchini", 'i', nullptr, 2, {"melon\tafruit", "zucchini\ti"}},
        // A replacement copies both words and needs no growth.
        {"melon", 'C', "lemon", 2, {"melon\tClemon"}},
        {"melon", 'e', nullptr, 1, {"melon\te"}},
    };
    for (const Case& c : cases) {
        int failures = 0;
        faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kTransient, PORT_IO_ALL, 12);
        while (sweep.Next()) {
            DmtlexRecord lex;
            // Room for one entry, which "melon" fills, so adding any other word has to grow the
            // storage.
            ASSERT_EQ(DmtlexCreate(&lex, 1, KODA_NO_LANGUAGE), KODA_OK);
            ASSERT_EQ(DmtlexAddWord(&lex, "melon", 'a', "fruit"), KODA_OK);
            const std::vector<std::string> before{"melon\tafruit"};
            long live = KodaAllocLive();

            // Only the add runs while armed; the setup before it and the listing after it cannot
            // meet the planned failure.
            sweep.Arm();
            int16_t result =
                DmtlexAddWord(&lex, c.word, static_cast<uint16_t>(c.action), c.otherWord);
            sweep.Disarm();

            std::vector<std::string> listing =
                lextest::ListEntries(&lex, DmtlexGetWordsSize, DmtlexGetWords);
            bool done = result == KODA_OK;
            if (done) {
                EXPECT_EQ(listing, c.after) << c.word;
            } else {
                ++failures;
                EXPECT_EQ(result, KODA_ERR_NO_MEMORY) << c.word << " " << sweep.Describe();
                EXPECT_EQ(listing, before) << c.word << " " << sweep.Describe();
                EXPECT_EQ(KodaAllocLive(), live) << c.word << " " << sweep.Describe();
            }
            DmtlexClose(&lex);
            sweep.Finish();
            // The first success means that every allocation of this add has had its turn to fail.
            if (done) break;
        }
        // Without this count the loop would also pass if no allocation had ever failed.
        EXPECT_EQ(failures, c.failures) << c.word;
    }
}

}  // namespace

namespace {

struct Addition {
    const char* word;
    char action;
    const char* otherWord;
};

std::vector<std::string> ListingOf(DmtlexRecord* lex) {
    return lextest::ListEntries(lex, DmtlexGetWordsSize, DmtlexGetWords);
}

// A batch leaves the lexicon as the same additions one by one would: sorted,
// one entry a word, the last addition of a word winning; over an empty
// lexicon and over one that holds some of the words already.
TEST(DmtlexBatch, EndsAsTheSameAdditionsOneByOne) {
    // Nine additions of six words: "pear", "apple" and "fig" come twice with different actions, so
    // the result depends on the order of adding. "Zebra" and the word starting with \xe9 bring in
    // a capital and a byte above 0x7f for the sorting.
    const Addition additions[] = {
        {"pear", 'i', nullptr},  {"apple", 'a', "pomme"},
        {"Zebra", 'i', nullptr}, {"pear", 'e', nullptr},
        {"fig", 'c', ""},        {"apple", 'A', "Pomme"},
        {"b", 'i', nullptr},     {"\xe9t\xe9", 'i', nullptr},
        {"fig", 'i', "x"},
    };
    for (bool prefilled : {false, true}) {
        DmtlexRecord oneByOne;
        DmtlexRecord batched;
        ASSERT_EQ(DmtlexCreate(&oneByOne, 0, KODA_NO_LANGUAGE), KODA_OK);
        ASSERT_EQ(DmtlexCreate(&batched, 0, KODA_NO_LANGUAGE), KODA_OK);
        if (prefilled) {
            // "apple" and "b" collide with words of the batch, "kiwi" and "zz" do not, so the
            // commit must both replace entries and keep others in place.
            for (const char* w : {"apple", "kiwi", "b", "zz"}) {
                ASSERT_EQ(DmtlexAddWord(&oneByOne, w, 'i', nullptr), KODA_OK);
                ASSERT_EQ(DmtlexAddWord(&batched, w, 'i', nullptr), KODA_OK);
            }
        }
        DmtlexBatch batch;
        ASSERT_EQ(DmtlexBatchBegin(&batch), KODA_OK);
        for (const Addition& a : additions) {
            auto action = static_cast<uint16_t>(a.action);
            ASSERT_EQ(DmtlexAddWord(&oneByOne, a.word, action, a.otherWord), KODA_OK);
            // The batch call takes no lexicon; the additions reach one only through the commit.
            ASSERT_EQ(DmtlexBatchAdd(&batch, a.word, action, a.otherWord), KODA_OK);
        }
        ASSERT_EQ(DmtlexBatchCommit(&batched, &batch), KODA_OK);
        // Discarding follows a successful commit too, and the listing is read afterwards, so it
        // must not take the committed entries with it.
        DmtlexBatchDiscard(&batch);
        EXPECT_EQ(ListingOf(&batched), ListingOf(&oneByOne)) << prefilled;
        char other[KODA_WORD_BUFFER];
        // Checked against fixed values, since two equal listings could still be wrong in the same
        // way. The later of the two "apple" additions wins.
        EXPECT_EQ(DmtlexLookupWord(&batched, "apple", 1, other, sizeof other), 'A');
        EXPECT_STREQ(other, "Pomme");
        DmtlexClose(&oneByOne);
        DmtlexClose(&batched);
    }
}

TEST(DmtlexBatch, RefusesABadWordAsAnAddDoes) {
    DmtlexBatch batch;
    ASSERT_EQ(DmtlexBatchBegin(&batch), KODA_OK);
    orthtest::LogCapture log;
    // The code and the logged text match those of a plain add, down to the "AddWord" prefix, and
    // come at once rather than at the commit.
    EXPECT_EQ(DmtlexBatchAdd(&batch, "a\tb", 'i', nullptr), KODA_ERR_BAD_WORD);
    EXPECT_TRUE(log.Contains("AddWord: a\tb contains invalid character (0x9)"));
    DmtlexBatchDiscard(&batch);
}

// Out of memory anywhere in a batch: the lexicon is as it was and nothing
// is left allocated.
TEST(DmtlexBatch, RunningOutOfMemoryLeavesTheLexiconAsItWas) {
    orthtest::AllocFailureGuard guard;
    faultsim::Sweep sweep(faultsim::kAllocation, faultsim::kTransient, PORT_IO_ALL, 40);
    while (sweep.Next()) {
        DmtlexRecord lex;
        ASSERT_EQ(DmtlexCreate(&lex, 0, KODA_NO_LANGUAGE), KODA_OK);
        ASSERT_EQ(DmtlexAddWord(&lex, "melon", 'a', "fruit"), KODA_OK);
        long live = KodaAllocLive();
        sweep.Arm();
        DmtlexBatch batch;
        int16_t result = DmtlexBatchBegin(&batch);
        // The first error sticks: once a step fails, the remaining adds and the commit are skipped
        // and its code is what gets checked. "melon" is in the lexicon already, so the commit also
        // has an entry to replace.
        for (const char* w : {"pear", "melon", "apple"}) {
            if (result == KODA_OK) result = DmtlexBatchAdd(&batch, w, 'i', nullptr);
        }
        if (result == KODA_OK) result = DmtlexBatchCommit(&lex, &batch);
        // Runs on every path, even when beginning the batch failed, so discarding must accept such
        // a batch as well.
        DmtlexBatchDiscard(&batch);
        sweep.Disarm();
        if (result == KODA_OK) {
            EXPECT_EQ(ListingOf(&lex),
                      (std::vector<std::string>{"apple\ti", "melon\ti", "pear\ti"}));
            DmtlexClose(&lex);
            sweep.Finish();
            continue;
        }
        EXPECT_EQ(result, KODA_ERR_NO_MEMORY) << sweep.Describe();
        EXPECT_EQ(ListingOf(&lex), std::vector<std::string>{"melon\tafruit"}) << sweep.Describe();
        // The count was taken before the batch began, so strings held by the batch and storage
        // taken by the commit would both show here.
        EXPECT_EQ(KodaAllocLive(), live) << sweep.Describe();
        DmtlexClose(&lex);
        sweep.Finish();
    }
}

}  // namespace
