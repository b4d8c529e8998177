// Lookups from restart points and the sealed open of the memory-file kind,
// on lexicons made by the compressor: whatever path a lookup takes (restart
// run, word table, whole walk), and whatever became of the file's restart
// and seal sections, the answers are those of the file-based kind, which
// reads neither, and of the word list itself.
#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/clexformat.h"
#include "engine/fclex.h"
#include "engine/koda.h"
#include "engine/mfclex.h"
#include "faultsim.h"
#include "fclex_fixture.h"
#include "orth.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::WriteFile;

std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

std::string Upper(std::string word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// Long segments, some of whose words share long beginnings (so that many
// entries keep more than four characters), with capitals inside their tails,
// beside short segments and short words.
std::vector<std::string> MakeWords() {
    std::mt19937 random(27);
    const std::string letters = "aabcdeeiorstAEZ";
    std::set<std::string> words = {"a", "an", "I", "ox", "zoo", "zoos", "Zulu"};
    for (const char* key : {"con", "pre", "Con", "mis"}) {
        int count = std::string(key) == "con" ? 2500 : 400;
        for (int i = 0; i < count; ++i) {
            std::string word = key;
            size_t length = 1 + random() % 9;
            for (size_t j = 0; j < length; ++j) word += letters[random() % letters.size()];
            words.insert(word);
            // Endings that the suffix table codes.
            if (i % 5 == 0) words.insert(word + "ing");
            if (i % 7 == 0) words.insert(word + "s");
        }
    }
    // Many restarts whose heads tie: the words decide between them.
    for (int i = 0; i < 400; ++i) {
        std::string word = "contest";
        for (size_t j = 0, length = 1 + random() % 4; j < length; ++j) {
            word += letters[random() % letters.size()];
        }
        words.insert(word);
    }
    return {words.begin(), words.end()};
}

// Words to look up: every word, and near misses around each, in several
// capitalisations.
std::vector<std::string> MakeProbes(const std::vector<std::string>& words) {
    std::vector<std::string> probes;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        probes.push_back(w);
        if (i % 3 != 0) continue;
        probes.push_back(w + "e");
        probes.push_back(w.substr(0, w.size() - 1));
        probes.push_back(Upper(w));
        probes.push_back(Lower(w));
        std::string changed = w;
        changed.back() = changed.back() == 'z' ? 'a' : static_cast<char>(changed.back() + 1);
        probes.push_back(changed);
    }
    probes.push_back("conzzzzzzzzz");
    probes.push_back("con");
    probes.push_back("CONAAAA");
    // In no order, so that the lookups that start from restarts, before a
    // segment has been met often enough to get its word table, reach all
    // over it.
    std::shuffle(probes.begin(), probes.end(), std::mt19937(5));
    return probes;
}

// Where a section's body starts in a compressed lexicon file, or npos.
size_t SectionBody(const std::string& file, uint32_t type) {
    size_t at = CLEX_FIELD_SIZE;
    while (at + 2 * CLEX_FIELD_SIZE <= file.size()) {
        auto field = [&](size_t p) {
            return ClexLoad32(reinterpret_cast<const uint8_t*>(&file[p]));
        };
        uint32_t found = field(at);
        uint32_t length = field(at + CLEX_FIELD_SIZE);
        if (found == type) return at + 2 * CLEX_FIELD_SIZE;
        at += 2 * CLEX_FIELD_SIZE + length;
    }
    return std::string::npos;
}

class ClexRestartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        words_ = MakeWords();
        probes_ = MakeProbes(words_);
        exact_.insert(words_.begin(), words_.end());
        for (const std::string& w : words_) folded_.emplace(Lower(w), w);
        std::string list;
        for (const std::string& w : words_) list += w + "\n";
        WriteFile(dir_.File("words.txt"), list);
        WriteFile(dir_.File("suffixes.txt"), "s\ned\ning\n");
        int16_t session = KODA_OpenSession();
        int32_t errLine = 0;
        ASSERT_EQ(KODA_CompressLexInit(session, sealed_.c_str(), dir_.File("suffixes.txt").c_str(),
                                       24941, &errLine),
                  KODA_OK);
        ASSERT_EQ(KODA_CompressLexFile(session, dir_.File("words.txt").c_str(), &errLine), KODA_OK);
        ASSERT_EQ(KODA_CompressLexEnd(session), KODA_OK);
        KODA_CloseSession(session);
        file_ = ReadFile(sealed_);
    }

    // Whether the list holds the word, leaving out the segments `dropped`
    // names by key.
    bool Holds(const std::string& word, bool caseSensitive,
               const std::set<std::string>& dropped = {}) const {
        auto kept = [&](const std::string& w) { return dropped.count(w.substr(0, 3)) == 0; };
        if (caseSensitive) return exact_.count(word) != 0 && kept(word);
        auto [from, to] = folded_.equal_range(Lower(word));
        for (auto it = from; it != to; ++it) {
            if (kept(it->second)) return true;
        }
        return false;
    }

    // Every probe in both case modes: the memory-file kind answers as the
    // list says, and as the file-based kind. First a few probes at a time on
    // freshly opened records, whose lookups in long segments all start from
    // restarts, then three rounds on one record, whose segments get their
    // word tables once met often.
    void ExpectListAnswers(const std::string& bytes, const std::set<std::string>& dropped = {}) {
        std::string path = dir_.File("variant.clx");
        WriteFile(path, bytes);
        constexpr size_t kFreshProbes = 40;
        for (size_t from = 0; from < probes_.size() && !HasFailure(); from += kFreshProbes) {
            size_t to = std::min(probes_.size(), from + kFreshProbes);
            ExpectAnswers(path, {probes_.begin() + from, probes_.begin() + to}, 1, dropped);
        }
        if (!HasFailure()) ExpectAnswers(path, probes_, 3, dropped);
    }

    void ExpectAnswers(const std::string& path, const std::vector<std::string>& probes, int rounds,
                       const std::set<std::string>& dropped) {
        MfclexRecord memory{};
        FclexRecord file{};
        ASSERT_EQ(MfclexOpen(&memory, path.c_str()), KODA_OK);
        ASSERT_EQ(FclexOpen(&file, path.c_str(), 0), KODA_OK);
        for (int round = 0; round < rounds && !HasFailure(); ++round) {
            for (const std::string& probe : probes) {
                for (int16_t caseSensitive : {1, 0}) {
                    SCOPED_TRACE(probe + (caseSensitive != 0 ? " exact" : " any case"));
                    bool expected = Holds(probe, caseSensitive != 0, dropped);
                    int16_t fromMemory = kMfclexMethods.lookupWord(&memory, probe.c_str(),
                                                                   caseSensitive, nullptr, 0);
                    int16_t fromFile =
                        kFclexMethods.lookupWord(&file, probe.c_str(), caseSensitive, nullptr, 0);
                    EXPECT_EQ(fromMemory == KODA_ACTION_IGNORE, expected);
                    EXPECT_EQ(fromMemory, fromFile);
                }
                if (HasFailure()) break;
            }
        }
        EXPECT_EQ(kMfclexMethods.close(&memory), KODA_OK);
        EXPECT_EQ(kFclexMethods.close(&file), KODA_OK);
    }

    orthtest::TempDir dir_;
    std::string sealed_ = dir_.File("sealed.clx");
    std::vector<std::string> words_;
    std::set<std::string> exact_;
    std::multimap<std::string, std::string> folded_;  // by the word in small letters
    std::vector<std::string> probes_;
    std::string file_;
};

TEST_F(ClexRestartTest, TheCompressorListsRestartsAndSealsWithoutChangingTheSegments) {
    size_t restarts = SectionBody(file_, CLEX_SECTION_RESTARTS);
    size_t seal = SectionBody(file_, CLEX_SECTION_SEAL);
    ASSERT_NE(restarts, std::string::npos);
    ASSERT_NE(seal, std::string::npos);
    EXPECT_EQ(seal + 8, file_.size()) << "the seal is the file's last section";
    // Each point names an entry that keeps at most four characters, inside
    // the data, ascending.
    const auto* bytes = reinterpret_cast<const uint8_t*>(file_.data());
    size_t data = SectionBody(file_, CLEX_SECTION_DATA);
    uint32_t count = ClexLoad32(bytes + restarts);
    EXPECT_GT(count, 100u);
    uint32_t last = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = ClexLoad32(bytes + restarts + 4 + 8 * i);
        EXPECT_GT(offset, last);
        last = offset;
        EXPECT_LE(bytes[data + offset], CLEX_RESTART_MOST_KEPT);
    }
    // Without the two sections the file is what a compressor without them
    // writes: the same index and data, which a reader of that format reads
    // alike (a lookup walks from each segment's start or its word table).
    ExpectListAnswers(file_.substr(0, restarts - 2 * CLEX_FIELD_SIZE));
}

TEST_F(ClexRestartTest, EveryStateOfTheSectionsGivesTheListsAnswers) {
    size_t restarts = SectionBody(file_, CLEX_SECTION_RESTARTS);
    ASSERT_NE(restarts, std::string::npos);
    struct Case {
        const char* what;
        size_t at;   // the byte changed
        int change;  // added to it
    };
    const Case cases[] = {
        {"as written: sealed, the check spared", 0, 0},
        {"the seal broken: checked, restarts kept", file_.size() - 1, 1},
        {"a restart moved into an entry", restarts + 4 + 8 * 5 + 3, 1},
        {"a restart's head wrong", restarts + 4 + 8 * 7 + 4, 1},
        {"the restart count beyond the section", restarts + 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = file_;
        bytes[c.at] = static_cast<char>(bytes[c.at] + c.change);
        ExpectListAnswers(bytes);
    }
}

TEST_F(ClexRestartTest, ADamagedSegmentOfASealedFileHoldsNothing) {
    // The first entry of the 'mis' segment gets a prefix byte it cannot
    // have: the seal no longer holds, the check finds the fault.
    size_t data = SectionBody(file_, CLEX_SECTION_DATA);
    size_t index = SectionBody(file_, CLEX_SECTION_INDEX);
    const auto* bytes = reinterpret_cast<const uint8_t*>(file_.data());
    uint32_t segments = ClexLoad32(bytes + index);
    std::string damaged = file_;
    for (uint32_t i = 0; i < segments; ++i) {
        const uint8_t* entry = bytes + index + 4 + CLEX_INDEX_ENTRY_SIZE * i;
        if (std::string(reinterpret_cast<const char*>(entry), 3) != "mis") continue;
        damaged[data + ClexLoad32(entry + 3)] = 9;
    }
    orthtest::LogCapture log;
    ExpectListAnswers(damaged, {"mis"});
    bool logged = false;
    for (const std::string& line : log.Lines()) {
        logged = logged || line.find("damaged segment") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(ClexRestartTest, AFailedOpenOrLookupOfASealedFileLeavesNothingBehind) {
    for (faultsim::Target target : {faultsim::kAllocation, faultsim::kIo}) {
        faultsim::Sweep sweep(target);
        while (sweep.Next()) {
            MfclexRecord memory{};
            sweep.Arm();
            int16_t result = MfclexOpen(&memory, sealed_.c_str());
            int16_t found = KODA_ERR_NO_MEMORY;
            int16_t missing = KODA_ERR_NO_MEMORY;
            if (result == KODA_OK) {
                found = kMfclexMethods.lookupWord(&memory, "con", 1, nullptr, 0);
                missing = kMfclexMethods.lookupWord(&memory, "conzzzzzzzzz", 0, nullptr, 0);
            }
            sweep.Disarm();
            if (result == KODA_OK) {
                // A lookup that cannot allocate walks instead: the same answers.
                EXPECT_EQ(found, Holds("con", true) ? KODA_ACTION_IGNORE : LEX_NOT_FOUND);
                EXPECT_EQ(missing, LEX_NOT_FOUND);
                EXPECT_EQ(kMfclexMethods.close(&memory), KODA_OK);
            } else {
                EXPECT_TRUE(sweep.Faulted()) << result;
            }
            sweep.Finish();
        }
    }
}

}  // namespace
