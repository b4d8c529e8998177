// The lexicon contract, once for every kind: each of the six kinds (the
// file-based compressed one at budget 0 and at a budget that holds one
// segment) is built by a small adapter from the same words, all of them
// plain correct words, and answers the same finds, lookups with and without
// case, find-matches and suggestions through the dispatch. Where a kind
// differs on purpose, the difference is a row of the tables below.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/compare.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/lexsq.h"
#include "lexicon_fixture.h"
#include "testutil.h"

namespace {

using lextest::Scored;
using lextest::TestSet;

const std::vector<std::string> kWords = {"Paris", "a",      "be",      "talk",  "tall",
                                         "walk",  "walked", "walking", "walks", "wall"};

constexpr uint16_t kLanguage = 0x656E;

struct Kind {
    const char* name;
    int32_t kind;
    int32_t budget;  // the file-based compressed kind's memory limit
};

const Kind kKinds[] = {
    {"Smtlex", LEX_KIND_SMTLEX, 0},           {"Dmtlex", LEX_KIND_DMTLEX, 0},
    {"Dftlex", LEX_KIND_DFTLEX, 0},           {"Mclex", LEX_KIND_MCLEX, 0},
    {"Mfclex", LEX_KIND_MFCLEX, 0},           {"FclexNoBudget", LEX_KIND_FCLEX, 0},
    {"FclexSmallBudget", LEX_KIND_FCLEX, 24},
};

bool IsText(int32_t kind) {
    return kind == LEX_KIND_SMTLEX || kind == LEX_KIND_DMTLEX || kind == LEX_KIND_DFTLEX;
}

class Contract : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        std::memset(&lex_, 0, sizeof lex_);
        const Kind& kind = GetParam();
        switch (kind.kind) {
            case LEX_KIND_SMTLEX:
                ASSERT_EQ(SmtlexInit(&lex_.u.smt, smtWords_, 0, kRoom, kLanguage), KODA_OK);
                break;
            case LEX_KIND_DMTLEX:
                ASSERT_EQ(DmtlexCreate(&lex_.u.dmt, 4, kLanguage), KODA_OK);
                break;
            case LEX_KIND_DFTLEX:
                ASSERT_EQ(DftlexCreate(&lex_.u.dft, dir_.File("words.tlx").c_str(), kLanguage),
                          KODA_OK);
                break;
            case LEX_KIND_MCLEX:
                // Over the tables of a memory-file lexicon read from the same file.
                Compress();
                ASSERT_EQ(MfclexOpen(&tables_, file_.c_str()), KODA_OK);
                tablesOpen_ = true;
                ASSERT_EQ(MclexInit(&lex_.u.mc, tables_.segTbl, tables_.numSegs, kLanguage, 1,
                                    tables_.simpleSuffixes, tables_.numSimpleSuffixes,
                                    tables_.extSuffixes, tables_.numExtSuffixes),
                          KODA_OK);
                break;
            case LEX_KIND_MFCLEX:
                Compress();
                ASSERT_EQ(MfclexOpen(&lex_.u.mfc, file_.c_str()), KODA_OK);
                break;
            case LEX_KIND_FCLEX:
                Compress();
                ASSERT_EQ(FclexOpen(&lex_.u.fc, file_.c_str(), kind.budget), KODA_OK);
                break;
        }
        lex_.kind = kind.kind;
        if (IsText(kind.kind)) {
            for (const std::string& word : kWords) {
                ASSERT_EQ(LexAddWord(&lex_, word.c_str(), KODA_ACTION_IGNORE, nullptr), KODA_OK);
            }
        }
    }

    void TearDown() override {
        EXPECT_EQ(LexClose(&lex_), KODA_OK);
        if (tablesOpen_) {
            EXPECT_EQ(kMfclexMethods.close(&tables_), KODA_OK);
        }
    }

    void Compress() {
        file_ = dir_.File("words.clx");
        std::string list;
        for (const std::string& word : kWords) list += word + "\r\n";
        orthtest::WriteFile(dir_.File("suffixes.txt"), "s\r\ned\r\ning\r\n");
        orthtest::WriteFile(dir_.File("words.txt"), list);
        auto context = std::make_unique<LexSqContext>();
        int32_t errLine = 0;
        ASSERT_EQ(LexSq_Init(context.get(), file_.c_str(), dir_.File("suffixes.txt").c_str(),
                             kLanguage, &errLine),
                  KODA_OK);
        ASSERT_EQ(LexSqFile(context.get(), dir_.File("words.txt").c_str(), &errLine), KODA_OK);
        ASSERT_EQ(LexSq_End(context.get()), KODA_OK);
    }

    Scored Matches(const char* pattern, int16_t caseSensitive) {
        TestSet set(16);
        EXPECT_EQ(LexFindMatches(&lex_, pattern, caseSensitive, set.get()), KODA_OK);
        return set.Entries();
    }

    Scored Suggestions(const char* word, int32_t depth, WordComparator comparator) {
        TestSet set(16);
        EXPECT_EQ(LexSuggest(&lex_, word, depth, comparator, set.get()), KODA_OK);
        return set.Entries();
    }

    static constexpr int32_t kRoom = 16;
    orthtest::TempDir dir_;
    std::string file_;
    LexiconRecord lex_;
    SmtlexEntry smtWords_[kRoom];
    MfclexRecord tables_;
    bool tablesOpen_ = false;
};

// Every word is found as a correct word, with and without case.
TEST_P(Contract, FindsEveryWord) {
    for (const std::string& word : kWords) {
        EXPECT_EQ(LexLookupWord(&lex_, word.c_str(), 1, nullptr, 0), KODA_ACTION_IGNORE) << word;
        EXPECT_EQ(LexLookupWord(&lex_, word.c_str(), 0, nullptr, 0), KODA_ACTION_IGNORE) << word;
    }
}

TEST_P(Contract, LookupWithAndWithoutCase) {
    struct Case {
        const char* word;
        int16_t caseSensitive;
        int16_t expected;
    };
    constexpr int16_t kFound = KODA_ACTION_IGNORE;
    constexpr int16_t kMissing = KODA_ERR_BAD_ARGUMENT;
    const Case cases[] = {
        {"paris", 1, kMissing}, {"paris", 0, kFound},  {"PARIS", 0, kFound},
        {"Walk", 1, kMissing},  {"WALKED", 0, kFound}, {"wAlKs", 0, kFound},
        {"A", 1, kMissing},     {"A", 0, kFound},      {"BE", 0, kFound},
        {"wal", 1, kMissing},   {"wal", 0, kMissing},  {"walkers", 0, kMissing},
        {"b", 0, kMissing},     {"tale", 1, kMissing}, {"", 1, kMissing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LexLookupWord(&lex_, c.word, c.caseSensitive, nullptr, 0), c.expected)
            << "'" << c.word << "' case " << c.caseSensitive;
    }
}

// The compressed kinds pick a pattern's segments by an exact comparison of
// its first three characters with their keys, whatever the case flag says:
// without case they find only the words whose first three characters the
// pattern gives in their own case. That difference is the second column.
TEST_P(Contract, FindMatches) {
    struct Case {
        const char* pattern;
        int16_t caseSensitive;
        Scored text;
        Scored compressed;
    };
    const Scored walk{{"walk", 100}};
    const Scored paris{{"Paris", 100}};
    const Case cases[] = {
        {"wa?k", 1, walk, walk},
        {"wal?", 1, {{"walk", 100}, {"wall", 100}}, {{"walk", 100}, {"wall", 100}}},
        {"?alk", 1, {{"talk", 100}, {"walk", 100}}, {{"talk", 100}, {"walk", 100}}},
        {"w?lks", 1, {{"walks", 100}}, {{"walks", 100}}},
        {"wa?k", 0, walk, walk},
        {"?aris", 1, paris, paris},
        {"WA?K", 0, walk, {}},
        {"pa?is", 0, paris, {}},
        {"zz?", 1, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Matches(c.pattern, c.caseSensitive),
                  IsText(GetParam().kind) ? c.text : c.compressed)
            << "'" << c.pattern << "' case " << c.caseSensitive;
    }
}

// At depth 100 every segment of a compressed kind is searched, so all six
// kinds offer the same words with the same scores. At a small depth a
// compressed kind searches only the segments whose key is near the word's
// first three characters (short words always): that is its deliberate
// difference, the second column.
TEST_P(Contract, Suggest) {
    struct Case {
        const char* word;
        int32_t depth;
        WordComparator comparator;
        Scored text;
        Scored compressed;
    };
    const Scored deep{{"walk", 87}, {"walks", 80}, {"wall", 80}, {"walked", 75}, {"walking", 71},
                      {"a", 62},    {"talk", 62},  {"tall", 60}, {"Paris", 35},  {"be", 35}};
    const Case cases[] = {
        {"wakl", 100, TypographicComparator, deep, deep},
        {"tlak",
         0,
         TypographicComparator,
         {{"talk", 80},
          {"tall", 62},
          {"walk", 55},
          {"walks", 54},
          {"walked", 53},
          {"walking", 52},
          {"Paris", 45},
          {"wall", 37},
          {"be", 27}},
         {{"be", 27}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Suggestions(c.word, c.depth, c.comparator),
                  IsText(GetParam().kind) ? c.text : c.compressed)
            << "'" << c.word << "' at depth " << c.depth;
    }
}

// Within a family the kinds agree whatever the depth and the comparator:
// the three text kinds with the dynamic memory one, and the memory,
// memory-file and file-based compressed kinds (at budget 0 and at a small
// budget) with the memory-file one.
TEST_P(Contract, KindsOfAFamilyAgreeAtEveryDepth) {
    struct Reference {
        const char* word;
        int32_t depth;
    };
    const Reference references[] = {
        {"wakl", 0}, {"wakl", 20}, {"talk", 5}, {"bee", 10}, {"parsi", 40}};
    LexiconRecord reference;
    std::memset(&reference, 0, sizeof reference);
    if (IsText(GetParam().kind)) {
        ASSERT_EQ(DmtlexCreate(&reference.u.dmt, 4, kLanguage), KODA_OK);
        reference.kind = LEX_KIND_DMTLEX;
        for (const std::string& word : kWords) {
            ASSERT_EQ(LexAddWord(&reference, word.c_str(), KODA_ACTION_IGNORE, nullptr), KODA_OK);
        }
    } else {
        ASSERT_EQ(MfclexOpen(&reference.u.mfc, file_.c_str()), KODA_OK);
        reference.kind = LEX_KIND_MFCLEX;
    }
    for (const Reference& r : references) {
        for (WordComparator comparator :
             {TypographicComparator, PhoneticComparator, WildcardComparator}) {
            TestSet expected(16);
            EXPECT_EQ(LexSuggest(&reference, r.word, r.depth, comparator, expected.get()), KODA_OK);
            EXPECT_EQ(Suggestions(r.word, r.depth, comparator), expected.Entries())
                << "'" << r.word << "' at depth " << r.depth;
        }
    }
    EXPECT_EQ(LexClose(&reference), KODA_OK);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Contract, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
