// The Enchant provider as Enchant drives it: the module loaded with dlopen,
// its provider made by init_enchant_provider, and every dictionary call made
// through the tables it fills, in a temporary home (the personal lexicon).
#include <dlfcn.h>
#include <enchant-provider.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testutil.h"

namespace {

using orthtest::TempDir;

// The provider of a loaded module, disposed of with it.
class Provider {
  public:
    Provider() {
        module_ = dlopen(ORTH_ENCHANT_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (module_ == nullptr) return;
        auto init =
            reinterpret_cast<EnchantProvider* (*)()>(dlsym(module_, "init_enchant_provider"));
        if (init != nullptr) provider_ = init();
    }
    ~Provider() {
        if (provider_ != nullptr) provider_->dispose(provider_);
        if (module_ != nullptr) dlclose(module_);
    }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    EnchantProvider* get() const { return provider_; }
    std::vector<std::string> Dicts() const {
        size_t count = 0;
        char** list = provider_->list_dicts(provider_, &count);
        std::vector<std::string> tags(list, list + count);
        g_strfreev(list);
        return tags;
    }

  private:
    void* module_ = nullptr;
    EnchantProvider* provider_ = nullptr;
};

// One dictionary of a provider, disposed of with it.
class Dict {
  public:
    Dict(const Provider& provider, const char* tag)
        : provider_(provider.get()), dict_(provider_->request_dict(provider_, tag)) {}
    ~Dict() {
        if (dict_ != nullptr) provider_->dispose_dict(provider_, dict_);
    }
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;

    bool open() const { return dict_ != nullptr; }
    int Check(const std::string& word) const {
        return dict_->check(dict_, word.data(), word.size());
    }
    std::vector<std::string> Suggest(const std::string& word) const {
        size_t count = 0;
        char** list = dict_->suggest(dict_, word.data(), word.size(), &count);
        std::vector<std::string> words(list, list + count);
        g_strfreev(list);
        return words;
    }
    void AddToSession(const std::string& word) const {
        dict_->add_to_session(dict_, word.data(), word.size());
    }
    void AddToPersonal(const std::string& word) const {
        dict_->add_to_personal(dict_, word.data(), word.size());
    }
    void Exclude(const std::string& word) const {
        dict_->add_to_exclude(dict_, word.data(), word.size());
    }
    void StoreReplacement(const std::string& from, const std::string& to) const {
        dict_->store_replacement(dict_, from.data(), from.size(), to.data(), to.size());
    }

  private:
    EnchantProvider* provider_;
    EnchantDict* dict_;
};

// Every test runs in a home of its own: the personal lexicon lies there.
class EnchantProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
        ASSERT_NE(provider_.get(), nullptr) << dlerror();
    }
    std::string PersonalLexicon() const { return home_.File("config/orth/user.lex"); }

    TempDir home_;
    Provider provider_;
};

TEST_F(EnchantProviderTest, NamesItselfAndListsEveryBundledLexicon) {
    EXPECT_STREQ(provider_.get()->identify(provider_.get()), "orth");
    std::vector<std::string> tags = provider_.Dicts();
    ASSERT_FALSE(tags.empty());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "en_US"), tags.end());
    // Every listed tag opens, and no tag holds a character Enchant refuses.
    for (const std::string& tag : tags) {
        EXPECT_EQ(tag.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789_"),
                  std::string::npos)
            << tag;
        EXPECT_EQ(provider_.get()->dictionary_exists(provider_.get(), tag.c_str()), 1) << tag;
        Dict dict(provider_, tag.c_str());
        ASSERT_TRUE(dict.open()) << tag;
        EXPECT_EQ(dict.Check("qxzvkjw"), 1) << tag;
    }
}

TEST_F(EnchantProviderTest, TellsWhichTagsItHas) {
    struct Case {
        const char* tag;
        int exists;
    };
    const Case cases[] = {
        {"en_US", 1},         {"en", 1},       {"en_US.UTF-8", 1}, {"xx_YY", 0}, {"", 0},
        {"../orth/en_US", 0}, {"en_US/..", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(provider_.get()->dictionary_exists(provider_.get(), c.tag), c.exists) << c.tag;
        EXPECT_EQ(Dict(provider_, c.tag).open(), c.exists == 1) << c.tag;
    }
}

TEST_F(EnchantProviderTest, ChecksAndSuggestsUtf8Words) {
    Dict dict(provider_, "en_US");
    ASSERT_TRUE(dict.open());
    struct Case {
        std::string word;
        int verdict;
        const char* first;  // the first proposal; null: none expected
    };
    const Case cases[] = {
        {"hello", 0, nullptr},
        {"receive", 0, nullptr},
        {"helo", 1, "hello"},
        {"recieve", 1, "receive"},
        {"well-known", 0, nullptr},
        {"wel-known", 1, "well-known"},  // the part with the finding corrected
        {"well-knwn", 1, "well-known"},
        {"na\xC3\xAFve", 1, "naive"},  // naïve
        {"fa\xC3\xA7"
         "ade",
         1, "facade"},                     // façade
        {"don\xE2\x80\x99t", 0, nullptr},  // a typographic apostrophe
        {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", 1, nullptr},  // Greek
        {"caf\xE2\x82\xAC", 1, nullptr},       // the euro sign is Windows-1252's
        {"\xFF\xFE", 1, nullptr},              // not UTF-8
        {std::string("a\0b", 3), 1, nullptr},  // a NUL inside
        {std::string(200, 'a'), 1, nullptr},   // longer than any word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dict.Check(c.word), c.verdict) << c.word;
        std::vector<std::string> proposals = dict.Suggest(c.word);
        EXPECT_LE(proposals.size(), 5u) << c.word;
        if (c.first != nullptr) {
            ASSERT_FALSE(proposals.empty()) << c.word;
            EXPECT_EQ(proposals[0], c.first) << c.word;
        }
    }
}

TEST_F(EnchantProviderTest, SessionWordsStayInTheirSession) {
    Dict first(provider_, "en_US");
    Dict second(provider_, "en_US");
    first.AddToSession("orthword");
    EXPECT_EQ(first.Check("orthword"), 0);
    EXPECT_EQ(second.Check("orthword"), 1);
    EXPECT_FALSE(orthtest::FileExists(PersonalLexicon()) &&
                 orthtest::ReadFile(PersonalLexicon()).find("orthword") != std::string::npos);
}

TEST_F(EnchantProviderTest, PersonalWordsReachEveryLaterSession) {
    {
        Dict dict(provider_, "en_US");
        dict.AddToPersonal("orthword");
        dict.AddToPersonal("\xCE\x95\xCE\xBB");  // cannot be held: refused, nothing written
        EXPECT_EQ(dict.Check("orthword"), 0);
    }
    std::string lexicon = orthtest::ReadFile(PersonalLexicon());
    EXPECT_NE(lexicon.find("orthword"), std::string::npos);
    EXPECT_EQ(lexicon.find("\xCE"), std::string::npos);
    Provider another;
    EXPECT_EQ(Dict(another, "en_US").Check("orthword"), 0);
    EXPECT_EQ(Dict(another, "en").Check("orthword"), 0);
}

// Another language opens with its defaults and adds to its own personal
// lexicon, beside the shared one, which it asks too.
TEST_F(EnchantProviderTest, ALanguageHasItsDefaultsAndItsOwnPersonalLexicon) {
    {
        Dict english(provider_, "en_US");
        english.AddToPersonal("orthword");
    }
    Dict french(provider_, "fr_FR");
    if (!french.open()) GTEST_SKIP() << "fr_FR is not built";
    EXPECT_EQ(french.Check("l'homme"), 0);
    EXPECT_EQ(french.Check("d'accord"), 0);
    EXPECT_EQ(french.Check("orthword"), 0);
    french.AddToPersonal("motorthique");
    EXPECT_EQ(french.Check("motorthique"), 0);
    EXPECT_NE(orthtest::ReadFile(home_.File("config/orth/fr_FR.lex")).find("motorthique"),
              std::string::npos);
    EXPECT_EQ(orthtest::ReadFile(PersonalLexicon()).find("motorthique"), std::string::npos);
    Provider another;
    EXPECT_EQ(Dict(another, "fr_FR").Check("motorthique"), 0);
    EXPECT_EQ(Dict(another, "en_US").Check("motorthique"), 1);
}

// Another language's suggestions are ranked with its own models, as orth
// suggest -d ranks them: more than the engine's two for Strase.
TEST_F(EnchantProviderTest, ALanguageRanksWithItsOwnModels) {
    Dict german(provider_, "de_DE");
    if (!german.open()) GTEST_SKIP() << "de_DE is not built";
    std::vector<std::string> proposals = german.Suggest("Strase");
    ASSERT_FALSE(proposals.empty());
    EXPECT_EQ(proposals[0],
              "Stra\xC3\x9F"
              "e");
    EXPECT_NE(std::find(proposals.begin(), proposals.end(), "Strafe"), proposals.end());
}

TEST_F(EnchantProviderTest, ExcludedWordsAreReportedFromThenOn) {
    Dict dict(provider_, "en_US");
    ASSERT_EQ(dict.Check("hello"), 0);
    dict.Exclude("hello");
    EXPECT_EQ(dict.Check("hello"), 1);
    EXPECT_EQ(Dict(provider_, "en_US").Check("hello"), 1);
}

TEST_F(EnchantProviderTest, AStoredReplacementComesFirst) {
    Dict dict(provider_, "en_US");
    ASSERT_NE(dict.Suggest("helo").at(0), "halo");
    dict.StoreReplacement("helo", "halo");
    EXPECT_EQ(dict.Suggest("helo").at(0), "halo");
    EXPECT_EQ(dict.Check("helo"), 1);
    EXPECT_NE(Dict(provider_, "en_US").Suggest("helo").at(0), "halo");
}

// A program's day: a dictionary opened, a thousand calls of every kind, the
// dictionary closed. Under AddressSanitizer nothing may stay behind
// (scripts/run-enchant-tests repeats it a hundred times there).
TEST_F(EnchantProviderTest, AThousandCallsLeaveNothingBehind) {
    const std::vector<std::string> words = {"hello", "helo",         "recieve",  "the",
                                            "teh",   "na\xC3\xAFve", "\xCE\xB1", "world"};
    Dict dict(provider_, "en_US");
    ASSERT_TRUE(dict.open());
    int calls = 0;
    for (int i = 0; calls < 1000; ++i) {
        const std::string& word = words[static_cast<size_t>(i) % words.size()];
        int verdict = dict.Check(word);
        ++calls;
        EXPECT_GE(verdict, 0) << word;
        if (i % 16 == 0) {
            dict.Suggest(word);
            ++calls;
        }
        if (i % 50 == 0) {
            std::string own = "orthsoak" + std::string(1, static_cast<char>('a' + i % 26));
            dict.AddToSession(own);
            dict.StoreReplacement(own + "x", own);
            dict.AddToPersonal(own + "p");
            dict.Exclude(own + "e");
            calls += 4;
        }
    }
    EXPECT_EQ(dict.Check("orthsoaka"), 0);
    EXPECT_EQ(dict.Check("orthsoakae"), 1);
}

// Enchant gives each broker a provider of its own, and programs share a
// dictionary between threads: every answer is the one a lone thread gets.
TEST_F(EnchantProviderTest, ThreadsGetTheAnswersOfALoneThread) {
    const std::vector<std::string> words = {"hello", "helo", "recieve", "wrold", "the", "teh"};
    std::vector<int> verdicts;
    std::vector<std::vector<std::string>> proposals;
    {
        Dict lone(provider_, "en_US");
        for (const std::string& w : words) {
            verdicts.push_back(lone.Check(w));
            proposals.push_back(lone.Suggest(w));
        }
    }
    Dict shared(provider_, "en_US");
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            Provider own;
            Dict mine(own, "en_US");
            for (int round = 0; round < 5; ++round) {
                for (size_t i = 0; i < words.size(); ++i) {
                    const Dict& dict = t % 2 == 0 ? shared : mine;
                    if (dict.Check(words[i]) != verdicts[i]) ++wrong[t];
                    if (dict.Suggest(words[i]) != proposals[i]) ++wrong[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
