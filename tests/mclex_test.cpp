/*
 * Checks the dictionary kind that reads its word segments from memory, from the byte decoder up to
 * whole lookups. A segment holds words that share a three-byte key; each entry keeps some
 * characters of the word before it, adds literals and may end in a numbered suffix. The scan tests
 * feed such bytes directly and compare the words a Recorder collects, or the answer of an exact
 * lookup. The callbacks are then called by themselves. The MclexTest fixture builds a record over
 * segments it owns, and these must stay in place until the record is closed.
 */
#include "engine/mclex.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/clex.h"
#include "engine/compare.h"
#include "engine/koda.h"
#include "fclex_fixture.h"

namespace {

using orthtest::Bytes;
using orthtest::EncodeSegment;
using orthtest::TestSet;

// The example segment: walk, walked, walking, walks with suffixes s, ed, ing.
const std::string kWalSegment = Bytes({0x00, 0x6B, 0x00, 0x01, 0x03, 0x01, 0x04, 0x01, 0x02});
const std::vector<std::string> kWalWords = {"walk", "walked", "walking", "walks"};

// Suffix tables as the scan takes them.
class Suffixes {
  public:
    Suffixes(std::vector<std::string> simple, std::vector<std::string> ext)
        : simple_(std::move(simple)), ext_(std::move(ext)) {
        // The loops read the members because the parameters have been moved from by now. The
        // pointers lead into the strings these vectors own, so neither vector may change
        // afterwards, and a copy of the object would still point into the original's strings.
        for (const auto& s : simple_) simplePointers_.push_back(s.c_str());
        for (const auto& s : ext_) extPointers_.push_back(s.c_str());
        // An empty vector may give a null data() here, paired with a count of 0. Callers that need
        // an address even for an empty table use simple() and ext() instead.
        tables_ = {simplePointers_.data(), static_cast<int32_t>(simplePointers_.size()),
                   extPointers_.data(), static_cast<int32_t>(extPointers_.size())};
    }
    const ClexSuffixes* get() const { return &tables_; }
    // Never null, even for an empty table.
    const char* const* simple() const { return simple_.empty() ? kNone : simplePointers_.data(); }
    const char* const* ext() const { return ext_.empty() ? kNone : extPointers_.data(); }

  private:
    // One null entry, so that an empty table still has an address to pass; the count of 0 passed
    // with it says that there is nothing to read.
    static constexpr const char* kNone[1] = {nullptr};
    std::vector<std::string> simple_, ext_;
    std::vector<const char*> simplePointers_, extPointers_;
    ClexSuffixes tables_;
};

// Records every decoded word; answers `verdict` for the word `at`, 1 for
// every other.
struct Recorder {
    std::vector<std::string> words;
    std::string at;
    // With this default even a word equal to `at` is answered 1, so a Recorder that no test sets
    // up lets the scan run to the end of the segment or to its first fault.
    int16_t verdict = 1;

    static int16_t Callback(const char* /*keyWord*/, const char* curWord, void* context) {
        // The context comes back untyped, so whoever starts the scan must pass the address of a
        // Recorder that outlives the call.
        auto* self = static_cast<Recorder*>(context);
        // The word is stored before the verdict is chosen, so the word that ends a scan is on the
        // list too.
        self->words.emplace_back(curWord);
        return self->words.back() == self->at ? self->verdict : 1;
    }
};

// Returns the words of a segment in the order the scan decodes them. `key` is passed twice, as the
// three characters in front of each tail and as the search word, which the Recorder ignores. The
// scan also ends with 0 on corrupt data, so a fault shows in the words that are absent and not in
// the result.
std::vector<std::string> Decode(const std::string& data, const Suffixes& suffixes,
                                const char* key = "wal", uint16_t width = 1) {
    Recorder recorder;
    int16_t result =
        ClexScanSegment(reinterpret_cast<const uint8_t*>(data.data()),
                        static_cast<uint32_t>(data.size()), reinterpret_cast<const uint8_t*>(key),
                        width, suffixes.get(), key, Recorder::Callback, &recorder);
    EXPECT_EQ(result, 0) << "a callback that always goes on ends the scan with 0";
    return recorder.words;
}

TEST(MclexScan, DecodesFrontCodedEntriesAndSuffixes) {
    const std::string literals77(77, 'x');
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::string> simple;
        std::vector<std::string> ext;
        uint16_t width;
        std::vector<std::string> words;
    };
    // Each entry is a kept count, literals and an end: 0 for none, 2 + n for simple suffix n, or 1
    // and then n for extended suffix n. The count leaves out the key. In the extended case 0 'k' 1
    // 0 gives walkness, and 1 1 1 keeps the k and adds ers for walkers. At width 2 the count is
    // still one byte while literals and end codes take two, high byte first. The length cases
    // reach exactly 80: 3 + 77, and 3 + 75 + 2 with ed.
    const Case cases[] = {
        {"the example", kWalSegment, {"s", "ed", "ing"}, {}, 1, kWalWords},
        {"a suffix right at the start of the tail", Bytes({0, 2}), {"s"}, {}, 1, {"wals"}},
        {"the key itself", Bytes({0, 0}), {}, {}, 1, {"wal"}},
        {"the key, then longer words",
         Bytes({0, 0, 0, 'k', 0, 1, 's', 0}),
         {},
         {},
         1,
         {"wal", "walk", "walks"}},
        {"extended suffixes",
         Bytes({0, 'k', 1, 0, 1, 1, 1}),
         {},
         {"ness", "ers"},
         1,
         {"walkness", "walkers"}},
        {"an empty suffix", Bytes({0, 'k', 2}), {""}, {}, 1, {"walk"}},
        {"two-byte code units",
         Bytes({0, 0, 'k', 0, 0, 1, 0, 3, 1, 0, 1, 0, 0}),
         {"s", "ed"},
         {"ness"},
         2,
         {"walk", "walked", "walkness"}},
        {"no data", "", {}, {}, 1, {}},
        {"80 characters", Bytes({0}) + literals77 + Bytes({0}), {}, {}, 1, {"wal" + literals77}},
        {"80 characters with a suffix",
         Bytes({0}) + literals77.substr(2) + Bytes({3}),
         {"s", "ed"},
         {},
         1,
         {"wal" + literals77.substr(2) + "ed"}},
    };
    for (const Case& c : cases) {
        Suffixes suffixes(c.simple, c.ext);
        EXPECT_EQ(Decode(c.data, suffixes, "wal", c.width), c.words) << c.what;
    }
}

// The entry with the fault and what follows it give no words, while words decoded before it have
// already gone to the callback. Decode also checks that the scan's result is still 0.
TEST(MclexScan, CorruptDataEndsTheScanThere) {
    // The key's 3 characters and these 78 make 81, one past the limit. The suffix case drops one
    // literal, which makes 80 before the suffix, and ed then brings the word to 82.
    const std::string literals78(78, 'x');
    struct Case {
        const char* what;
        std::string data;
        uint16_t width;
        std::vector<std::string> words;
    };
    // The table below has three simple suffixes, codes 2 to 4, so 5 is the first code past it and
    // 31 asks for index 29. It has one extended suffix, so number 1 is already too high. A kept
    // count of 2 after walk fails because the tail kept from is just k, one character long.
    const Case cases[] = {
        {"prefix longer than the previous tail", Bytes({0, 'k', 0, 2, 'x', 0}), 1, {"walk"}},
        {"prefix in the first entry", Bytes({1, 'k', 0}), 1, {}},
        {"prefix byte 255", Bytes({0, 'k', 0, 255, 0}), 1, {"walk"}},
        {"simple suffix beyond the table", Bytes({0, 'k', 0, 1, 5}), 1, {"walk"}},
        {"highest simple code", Bytes({0, 31}), 1, {}},
        {"extended suffix beyond the table", Bytes({0, 'k', 0, 0, 1, 1}), 1, {"walk"}},
        {"extended code at the end", Bytes({0, 'k', 0, 1, 1}), 1, {"walk"}},
        {"no end code", Bytes({0, 'k', 0, 1, 's'}), 1, {"walk"}},
        {"prefix byte alone", Bytes({0, 'k', 0, 1}), 1, {"walk"}},
        {"81 characters", Bytes({0}) + literals78 + Bytes({0}), 1, {}},
        {"a suffix past 80 characters", Bytes({0}) + literals78.substr(1) + Bytes({3}), 1, {}},
        {"half a code unit", Bytes({0, 0, 'k', 0, 0, 1, 0}), 2, {"walk"}},
        {"two-byte extended number beyond the table", Bytes({0, 0, 1, 0, 1}), 2, {}},
    };
    Suffixes suffixes({"s", "ed", "ing"}, {"ness"});
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.data, suffixes, "wal", c.width), c.words) << c.what;
    }
}

TEST(MclexScan, ExactLookupStopsAtTheFirstGreaterWord) {
    // Segments out of order after walked show where the lookup stopped.
    const std::string walkedThenWalka = Bytes({0, 'k', 0, 1, 3, 1, 'a', 0});
    // Decodes to walk, walked (keep k, code 3 is ed) and walkz. Since walkz is above walked, the
    // search passes walked and finds it. In the segment before, walka comes after walked but sorts
    // below it, so the search ends at walked and answers 0 although the word is there.
    const std::string walkedThenWalkz = Bytes({0, 'k', 0, 1, 3, 1, 'z', 0});
    struct Case {
        const char* what;
        std::string data;
        const char* word;
        int16_t expected;
    };
    const Case cases[] = {
        {"walking at the third entry", kWalSegment, "walking", 1},
        {"walks at the last entry", kWalSegment, "walks", 1},
        {"walka, smaller than walked", kWalSegment, "walka", 0},
        {"walka stops at walked", walkedThenWalka, "walka", 0},
        {"walkz decodes every entry", walkedThenWalkz, "walkz", 1},
        {"walkz after all of them", kWalSegment, "walkz", 0},
        {"the key itself", Bytes({0, 0, 0, 'k', 0}), "wal", 1},
        {"the key, absent", Bytes({0, 'k', 0}), "wal", 0},
        {"a prefix of a word", kWalSegment, "walkin", 0},
    };
    Suffixes suffixes({"s", "ed", "ing"}, {});
    const uint8_t key[3] = {'w', 'a', 'l'};
    for (const Case& c : cases) {
        // With a null callback the scan compares each word with the one given and answers 1 if it
        // is present and 0 if not.
        EXPECT_EQ(ClexScanSegment(reinterpret_cast<const uint8_t*>(c.data.data()),
                                  static_cast<uint32_t>(c.data.size()), key, 1, suffixes.get(),
                                  c.word, nullptr, nullptr),
                  c.expected)
            << c.what;
    }
}

// A segment made entry by entry, so that a test can write it in either
// character width and damage it: each entry's kept count, its literal
// characters and its end (0, a simple suffix 2 + n, or 1 n for an extended
// one).
struct TestEntry {
    // Counted in characters after the key, and written as one byte at either width.
    uint8_t kept;
    std::string literals;
    // One or two code values, which Serialize widens in the same way as the literals.
    std::vector<uint8_t> end;
};

// Turns entries into the bytes the scan reads. The entry for walk, kept 0, literal k and end 0,
// becomes 00 6B 00 at width 1 and 00 00 6B 00 00 at width 2, where a zero byte goes before each
// unit but not before the kept count.
std::string Serialize(const std::vector<TestEntry>& entries, uint16_t width) {
    std::string out;
    auto unit = [&](uint8_t u) {
        if (width == 2) out += '\0';
        out += static_cast<char>(u);
    };
    for (const TestEntry& e : entries) {
        out += static_cast<char>(e.kept);
        for (char c : e.literals) unit(static_cast<uint8_t>(c));
        for (uint8_t u : e.end) unit(u);
    }
    return out;
}

// The entries of ascending words under the key "wal", each ending in the
// longest of its new characters' endings that a suffix table holds.
std::vector<TestEntry> EntriesOf(const std::vector<std::string>& words,
                                 const std::vector<std::string>& simple,
                                 const std::vector<std::string>& ext) {
    std::vector<TestEntry> entries;
    std::string previous;
    for (const std::string& word : words) {
        // A word must hold at least the key's three characters, since substr throws when the start
        // is past the end.
        std::string tail = word.substr(3);
        size_t kept = 0;
        while (kept < previous.size() && kept < tail.size() && previous[kept] == tail[kept]) ++kept;
        std::string rest = tail.substr(kept);
        // Begins as a plain entry, with the whole rest as literals and end code 0, and stays so if
        // no suffix fits.
        TestEntry entry{static_cast<uint8_t>(kept), rest, {0}};
        size_t best = 0;
        // Takes a suffix if the rest ends in it and it is longer than the best so far. A suffix of
        // equal length changes nothing, and an empty one is never taken because best starts at 0.
        // For walked after walk, one character is kept and the rest is ed; simple suffix 1 matches
        // it, which leaves no literals and the end code 2 + 1 = 3.
        auto take = [&](const std::string& s, std::vector<uint8_t> end) {
            bool endsIn =
                s.size() <= rest.size() && rest.compare(rest.size() - s.size(), s.size(), s) == 0;
            if (!endsIn || s.size() <= best) return;
            best = s.size();
            entry.literals = rest.substr(0, rest.size() - s.size());
            entry.end = std::move(end);
        };
        for (size_t i = 0; i < ext.size(); ++i) take(ext[i], {1, static_cast<uint8_t>(i)});
        for (size_t i = 0; i < simple.size(); ++i) take(simple[i], {static_cast<uint8_t>(2 + i)});
        entries.push_back(entry);
        // The full tail with its suffix, because the next entry counts its kept characters against
        // the decoded word and not against the literals.
        previous = tail;
    }
    return entries;
}

// What an exact lookup must answer: the walk that hands every word to a
// callback decodes the words (and stops at a fault); the word is found
// when it comes before any word above it.
int16_t ReferenceLookup(const uint8_t* data, uint32_t size, const uint8_t key[3], uint16_t width,
                        const ClexSuffixes* suffixes, const std::string& seed,
                        const std::string& word) {
    // This Recorder answers 1 throughout, so the walk does not stop at the word asked for and the
    // search is made over the finished list. Returning at the first greater word matters on
    // damaged data, where an equal word may still follow out of order.
    Recorder recorder;
    ClexScanRun(data, size, key, width, suffixes, seed.c_str(), static_cast<int>(seed.size()),
                word.c_str(), Recorder::Callback, &recorder);
    for (const std::string& decoded : recorder.words) {
        if (decoded == word) return 1;
        if (decoded > word) return 0;
    }
    return 0;
}

// Makes 300 rounds of segments, half of them damaged, and asks for words in and near each one.
// Whether a damaged segment should hold a word is not worked out here; the test demands that the
// two ways through the scan, with and without a callback, agree on it.
TEST(MclexScan, ExactLookupAnswersAsTheFullWalkOnSoundAndDamagedSegments) {
    Suffixes suffixes({"s", "ed", "ing"}, {"ation", "ingly"});
    const std::vector<std::string> simple = {"s", "ed", "ing"};
    const std::vector<std::string> ext = {"ation", "ingly"};
    const uint8_t key[3] = {'w', 'a', 'l'};
    const std::string letters = "abdegilnst";
    // Most likely to matter where they land on a count or an end code: 0 ends a word, 1 starts an
    // extended number, 2 to 4 name the simple suffixes, and 5, 6 and 31 lie beyond them.
    const std::string damage = Bytes({0, 1, 2, 3, 4, 5, 6, 31, 32, 'a', 'z', 0x7F, 0xFF, 90});
    // A fixed start makes the rounds repeat from run to run, so the round number in a failure
    // message leads back to the same segment.
    uint32_t seed = 2027;
    auto next = [&](uint32_t bound) {
        // The multiplication wraps at 32 bits, as unsigned arithmetic may. The low bits of such a
        // generator repeat quickly, so the shift drops eight of them before the remainder is
        // taken. The bound must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 300; ++round) {
        // Words with long shared beginnings, the key alone among them, and
        // some that end in the suffixes.
        std::vector<std::string> words;
        int count = 1 + static_cast<int>(next(12));
        for (int i = 0; i < count; ++i) {
            std::string word = "wal";
            int length = static_cast<int>(next(7));
            // The choice widens with the position: the first letter comes from the first 4 of the
            // list, the sixth from the first 9. Words therefore often begin alike, and entries get
            // kept counts above 0.
            for (int k = 0; k < length; ++k) word += letters[next(4 + k % 6)];
            if (next(3) == 0) word += std::vector<std::string>{"s", "ed", "ing", "ation"}[next(4)];
            words.push_back(word);
        }
        // Now and then a word about the length limit, beyond it in some.
        if (round % 5 == 4)
            words.push_back("walb" + std::string(74 + next(6), 'e') + (next(2) ? "s" : ""));
        // EntriesOf needs ascending words, and std::unique removes only neighbours that are equal,
        // so the sort has to come first.
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        std::vector<TestEntry> entries = EntriesOf(words, simple, ext);
        // Every third round uses two-byte units and every second one is damaged, so the two
        // combine: round 2 is wide and sound, round 5 wide and damaged.
        uint16_t width = round % 3 == 2 ? 2 : 1;
        std::string data = Serialize(entries, width);
        if (round % 2 == 1 && !data.empty()) {
            // Damaged: a byte changed, or the data cut short.
            if (next(4) == 0) {
                // The new size is below the old one and may be 0, which leaves no data at all.
                data.resize(next(static_cast<uint32_t>(data.size())));
            } else {
                // The byte drawn may equal the one it replaces. That does no harm, as the expected
                // answer comes from the same bytes.
                data[next(static_cast<uint32_t>(data.size()))] =
                    damage[next(static_cast<uint32_t>(damage.size()))];
            }
        }
        // The words, words near them, and starts part way in, from an entry
        // with the first characters of the word before it as the seed.
        std::vector<std::string> probes = words;
        for (const std::string& w : words) {
            probes.push_back(w + "a");
            probes.push_back(w.substr(0, w.size() - 1));
            std::string changed = w;
            // Raises the last character to get a close neighbour, walks becoming walkt. The key
            // itself is left as it is, so that the probe still belongs to this segment.
            if (changed.size() > 3) changed.back() = static_cast<char>(changed.back() + 1);
            probes.push_back(changed);
        }
        uint32_t start = 0;
        std::string startSeed;
        if (next(2) == 0 && entries.size() > 1) {
            // At least 1, so that there is a word before the starting entry to take the seed from.
            // Entries and words correspond one to one, which lets the same index serve both.
            size_t at = 1 + next(static_cast<uint32_t>(entries.size() - 1));
            start = static_cast<uint32_t>(
                Serialize({entries.begin(), entries.begin() + at}, width).size());
            std::string previousTail = words[at - 1].substr(3);
            // At most four characters go in, so the starting entry may keep more than the seed
            // holds. Both ways through the scan get the same seed and must agree on that case too.
            startSeed = previousTail.substr(0, std::min<size_t>(4, previousTail.size()));
        }
        // The offset was computed from the undamaged entries and can lie past the end of data that
        // was cut short. Without this limit the size below would wrap to a huge number.
        if (start > data.size()) start = static_cast<uint32_t>(data.size());
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data()) + start;
        auto size = static_cast<uint32_t>(data.size()) - start;
        for (const std::string& probe : probes) {
            // Taking the last character off wal leaves wa, which is shorter than the key and
            // cannot be in its segment.
            if (probe.size() < 3) continue;
            int16_t expected =
                ReferenceLookup(bytes, size, key, width, suffixes.get(), startSeed, probe);
            EXPECT_EQ(
                ClexScanRun(bytes, size, key, width, suffixes.get(), startSeed.c_str(),
                            static_cast<int>(startSeed.size()), probe.c_str(), nullptr, nullptr),
                expected)
                << "round " << round << ", " << probe;
        }
    }
}

TEST(MclexScan, CallbackVerdictsEndTheScan) {
    struct Case {
        int16_t verdict;
        int16_t result;
        std::vector<std::string> visited;
    };
    // A verdict of 0 ends the scan with result 1 and a negative one ends it with 0, both right
    // after walked. A positive verdict other than 1 goes on like 1, so 5 visits all four words.
    const Case cases[] = {
        {0, 1, {"walk", "walked"}},
        {-1, 0, {"walk", "walked"}},
        {5, 0, kWalWords},
    };
    Suffixes suffixes({"s", "ed", "ing"}, {});
    const uint8_t key[3] = {'w', 'a', 'l'};
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.at = "walked";
        recorder.verdict = c.verdict;
        EXPECT_EQ(ClexScanSegment(reinterpret_cast<const uint8_t*>(kWalSegment.data()),
                                  static_cast<uint32_t>(kWalSegment.size()), key, 1, suffixes.get(),
                                  "walk", Recorder::Callback, &recorder),
                  c.result)
            << "verdict " << c.verdict;
        EXPECT_EQ(recorder.words, c.visited) << "verdict " << c.verdict;
    }
}

TEST(ClexCallbacks, MatchCallbackAddsMatchesAndStopsPastThePattern) {
    struct Case {
        const char* pattern;
        const char* word;
        int16_t caseSensitive;
        int16_t result;
        bool added;
    };
    // When case counts, a word that sorts above the pattern returns 0: walking is past walkd
    // because i comes after d, and walk is past WALK because small letters sort after capitals.
    // When case is ignored, walked does not stop the search for walk. A word can match and still
    // return 1, so the scan goes on after a match.
    const Case cases[] = {
        {"wal?", "walk", 1, 1, true},    {"walk", "walk", 1, 1, true},
        {"walk", "walked", 1, 0, false}, {"walks", "walk", 1, 1, false},
        {"wa?ks", "walk", 1, 1, false},  {"walkd", "walking", 1, 0, false},
        {"walk", "walked", 0, 1, false}, {"WALK", "walk", 0, 1, true},
        {"WALK", "walk", 1, 0, false},   {"wal??", "walks", 1, 1, true},
    };
    for (const Case& c : cases) {
        TestSet matches(5);
        ClexContext context = {
            matches.get(), c.caseSensitive,
            c.caseSensitive != 0 ? WildcardComparator : WildcardComparatorNoCase};
        EXPECT_EQ(ClexMatchCallback(c.pattern, c.word, &context), c.result)
            << c.pattern << " / " << c.word;
        // ScoreOf gives -1 for a word that is not in the set; a match goes in at 100.
        EXPECT_EQ(matches.ScoreOf(c.word), c.added ? 100 : -1) << c.pattern << " / " << c.word;
    }
}

// A comparator with known answers, so that the suggestion test does not depend on how a real one
// scores.
int16_t Score70ForWalk(const char* /*word*/, const char* candidate) {
    return strcmp(candidate, "walk") == 0 ? 70 : 0;
}

// The check callback returns 0 on a match in any case, which a scan turns into result 1, found.
// The suggest callback returns 1 whether or not it adds the word, so the walk continues; walks,
// scored 0, stays out of the set.
TEST(ClexCallbacks, CheckAndSuggestCallbacks) {
    EXPECT_EQ(ClexCheckCallback("HELLO", "hello", nullptr), 0);
    EXPECT_EQ(ClexCheckCallback("hello", "Hello", nullptr), 0);
    EXPECT_EQ(ClexCheckCallback("hello", "help", nullptr), 1);

    TestSet suggestions(5);
    ClexContext context = {suggestions.get(), 0, Score70ForWalk};
    EXPECT_EQ(ClexSuggestCallback("wlak", "walk", &context), 1);
    EXPECT_EQ(ClexSuggestCallback("wlak", "walks", &context), 1);
    EXPECT_EQ(suggestions.Words(), std::vector<std::string>{"walk"});
    EXPECT_EQ(suggestions.ScoreOf("walk"), 70);
}

// A kind-4 record over tables that the test owns.
class MclexTest : public ::testing::Test {
  protected:
    // The record's word tables, which its lookups built, go with its close.
    void TearDown() override {
        // A closed record has magic 0, so a test that closed it already does not get a second
        // close here.
        if (lex_.magic == MCLEX_MAGIC) MclexClose(&lex_);
    }
    // Builds the record anew over the given segments. The old record is closed first, while the
    // tables it was built on still exist. The entries point into the strings of segments_, so
    // these have to be in their final place before the loop takes addresses.
    void Init(std::vector<std::pair<std::string, std::string>> segments) {
        if (lex_.magic == MCLEX_MAGIC) MclexClose(&lex_);
        segments_ = std::move(segments);
        entries_.clear();
        for (const auto& [key, data] : segments_) {
            SegmentEntry entry{};
            entry.data = reinterpret_cast<const uint8_t*>(data.data());
            entry.size = static_cast<uint32_t>(data.size());
            // Copies exactly three bytes, so a shorter key must come padded with zeros; the tests
            // write it as std::string("wa\0", 3), because without the length the string would end
            // before the zero.
            memcpy(entry.key, key.data(), 3);
            entries_.push_back(entry);
        }
        ASSERT_EQ(MclexInit(&lex_, entries_.data(), static_cast<int32_t>(entries_.size()), 0x656E,
                            1, suffixes_.simple(), 3, suffixes_.ext(), 0),
                  KODA_OK);
    }
    int16_t Lookup(const char* word, int16_t caseSensitive) {
        return MclexLookupWord(&lex_, word, caseSensitive, nullptr, 0);
    }

    Suffixes suffixes_{{"s", "ed", "ing"}, {}};
    std::vector<std::pair<std::string, std::string>> segments_;
    std::vector<SegmentEntry> entries_;
    // Zeroed, so that the first Init and a TearDown without any Init see no open record to close.
    MclexRecord lex_{};
};

TEST_F(MclexTest, LooksUpTheExampleSegment) {
    Init({{std::string("wa\0", 3), Bytes({0, 0})}, {"wal", kWalSegment}});
    EXPECT_EQ(lex_.magic, MCLEX_MAGIC);
    EXPECT_EQ(MclexGetLanguage(&lex_), 0x656E);
    struct Case {
        const char* word;
        int16_t caseSensitive;
        int16_t expected;
    };
    // KODA_ACTION_IGNORE means found and KODA_ERR_BAD_ARGUMENT not found. The word wa is the
    // padded key with an empty tail, from the bytes 0 0. Its neighbour wal is a key too, but has
    // no entry with an empty tail and so is not a word.
    const Case cases[] = {
        {"walking", 1, KODA_ACTION_IGNORE}, {"walkin", 1, KODA_ERR_BAD_ARGUMENT},
        {"WALKS", 0, KODA_ACTION_IGNORE},   {"Walks", 1, KODA_ERR_BAD_ARGUMENT},
        {"wa", 1, KODA_ACTION_IGNORE},      {"WA", 0, KODA_ACTION_IGNORE},
        {"wal", 1, KODA_ERR_BAD_ARGUMENT},  {"xyz", 0, KODA_ERR_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        char otherWord[8] = "keep";
        EXPECT_EQ(MclexLookupWord(&lex_, c.word, c.caseSensitive, otherWord, sizeof otherWord),
                  c.expected)
            << c.word << " caseSensitive " << c.caseSensitive;
        // The buffer stays as it was for words found and not found alike.
        EXPECT_STREQ(otherWord, "keep");
    }
}

TEST_F(MclexTest, CloseLeavesTheTablesForAnotherInit) {
    Init({{"wal", kWalSegment}});
    // A copy to compare with after the close, which must not write to the caller's data.
    const std::string before = segments_[0].second;
    EXPECT_EQ(MclexClose(&lex_), KODA_OK);
    EXPECT_EQ(lex_.magic, 0u);
    EXPECT_EQ(segments_[0].second, before);
    EXPECT_STREQ(suffixes_.simple()[1], "ed");
    // Uses the same entries and suffixes again, with another language id to show that the second
    // Init took effect.
    ASSERT_EQ(
        MclexInit(&lex_, entries_.data(), 1, 0x7878, 1, suffixes_.simple(), 3, suffixes_.ext(), 0),
        KODA_OK);
    EXPECT_EQ(Lookup("walked", 1), KODA_ACTION_IGNORE);
    EXPECT_EQ(MclexGetLanguage(&lex_), 0x7878);
}

TEST_F(MclexTest, FindMatchesGoesOnPastAFullSet) {
    // The file-based kind stops after wab, once the set is full; this kind
    // reaches walk, which beats the set's weakest word.
    Init({{"wab", EncodeSegment({"wabx"})}, {"wal", EncodeSegment({"walk"})}});
    TestSet matches(1);
    // Takes up the single place with a score that a full match at 100 can push out.
    SuggestionSetAdd(matches.get(), "zzz", 50);
    EXPECT_EQ(MclexFindMatches(&lex_, "wa?k", 1, matches.get()), KODA_OK);
    EXPECT_EQ(matches.Words(), std::vector<std::string>{"walk"});
    EXPECT_EQ(matches.ScoreOf("walk"), 100);
}

TEST_F(MclexTest, FindMatchesAndSuggestOverTheTables) {
    Init({{std::string("wa\0", 3), Bytes({0, 0})},
          {"wal", kWalSegment},
          {"zeb", EncodeSegment({"zebra"})}});
    TestSet matches(5);
    EXPECT_EQ(MclexFindMatches(&lex_, "wal??", 1, matches.get()), KODA_OK);
    // Each ? stands for one character, so walk is too short and walked too long.
    EXPECT_EQ(matches.Words(), std::vector<std::string>{"walks"});
    TestSet shortMatches(5);
    EXPECT_EQ(MclexFindMatches(&lex_, "?a", 0, shortMatches.get()), KODA_OK);
    EXPECT_EQ(shortMatches.Words(), std::vector<std::string>{"wa"});

    TestSet suggestions(10);
    EXPECT_EQ(MclexSuggest(&lex_, "walkd", 0, TypographicComparator, suggestions.get()), KODA_OK);
    // Tests for a score above 0 and not for a number, which depends on the comparator.
    EXPECT_GT(suggestions.ScoreOf("walked"), 0);
    EXPECT_GT(suggestions.ScoreOf("wa"), 0) << "short words are offered at every depth";
    EXPECT_EQ(suggestions.ScoreOf("zebra"), -1) << "zeb scores below 100 against wal";
}

}  // namespace
