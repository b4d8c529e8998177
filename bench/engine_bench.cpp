// Speed of the engine's main paths through the exported functions, over the
// bundled English word list: opening each kind of lexicon, checking known,
// misspelled, Capitalised and ALL-CAPS words against each kind, suggesting at
// the usual depths, and the text walk over long lines; and checking against
// compressed lexicons of the host's system word lists (51k to 663k words,
// when installed), each word once in a random order (also in capitals, and
// misspelled, on a fresh memory-file record), beside the same words answered
// by the session's check cache.
//
//   cmake -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORTH_BUILD_BENCH=ON
//   cmake --build build-bench --target orth_bench && build-bench/bench/orth_bench
//
// Kinds by their number: 2 dynamic memory text lexicon (ORTH_CreateLex without
// a file, then ORTH_AddToLex), 3 disk-file text lexicon (ORTH_OpenLex of a word
// list), 5 memory-file compressed lexicon (the engine's open with a negative
// memory limit), 6 file-based compressed lexicon (ORTH_OpenLex).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/checkcache.h"
#include "engine/extract.h"
#include "orth.h"
#include "support/alloc.h"

namespace {

constexpr int kDynamicWords = 10000;  // adding is one call a word: a smaller list

struct EnglishLexicon {
    std::string folder;
    std::string compressed;  // the compressed lexicon of `words`
    std::string sorted;      // `words` as a text lexicon, bytewise sorted
    std::string shuffled;    // the same lines in a random order
    std::vector<std::string> words;

    EnglishLexicon() {
        char pattern[] = "/tmp/orth-bench-XXXXXX";
        folder = mkdtemp(pattern);
        compressed = folder + "/en_US.clx";
        sorted = folder + "/sorted.lex";
        shuffled = folder + "/shuffled.lex";
        std::ifstream in(ORTH_SOURCE_DIR "/data/en_US/words.txt");
        for (std::string line; std::getline(in, line);) {
            bool ascii = !line.empty();
            for (unsigned char c : line) ascii = ascii && c >= 0x20 && c < 0x80;
            if (ascii) words.push_back(line);  // the benchmark keeps to plain ASCII words
        }
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        WriteList(sorted, words);
        std::vector<std::string> mixed = words;
        std::shuffle(mixed.begin(), mixed.end(), std::mt19937(14));
        WriteList(shuffled, mixed);
        std::ofstream(folder + "/suffixes.txt", std::ios::binary) << "s\r\ned\r\ning\r\nly\r\n";
        int16_t session = KODA_OpenSession();
        int32_t errLine = 0;
        KODA_CompressLexInit(session, compressed.c_str(), (folder + "/suffixes.txt").c_str(), 24941,
                             &errLine);
        KODA_CompressLexFile(session, sorted.c_str(), &errLine);
        KODA_CompressLexEnd(session);
        KODA_CloseSession(session);
    }
    ~EnglishLexicon() {
        for (const char* name : {"/en_US.clx", "/sorted.lex", "/shuffled.lex", "/suffixes.txt"}) {
            std::remove((folder + name).c_str());
        }
        rmdir(folder.c_str());
    }
    static void WriteList(const std::string& path, const std::vector<std::string>& list) {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& word : list) out << word << "\r\n";
    }
};

EnglishLexicon& English() {
    static EnglishLexicon lexicon;
    return lexicon;
}

// A session with one lexicon of the given kind over the English words.
class Session {
  public:
    explicit Session(int kind) : id_(ORTH_OpenSession()) {
        const EnglishLexicon& english = English();
        switch (kind) {
            case 2: {
                int16_t lex = ORTH_CreateLex(id_, nullptr, 24941);
                const auto& words = english.words;
                size_t step = words.size() / kDynamicWords;
                for (size_t i = 0; i < words.size(); i += step) {
                    ORTH_AddToLex(id_, lex, words[i].c_str(), KODA_ACTION_IGNORE, nullptr);
                }
                break;
            }
            case 3:
                ORTH_OpenLex(id_, english.sorted.c_str());
                break;
            case 5:
                KODA_OpenLex(id_, english.compressed.c_str(), -1);
                break;
            default:
                ORTH_OpenLex(id_, english.compressed.c_str());
                break;
        }
    }
    ~Session() { ORTH_CloseSession(id_); }
    int16_t id() const { return id_; }

  private:
    int16_t id_;
};

void KindArgs(benchmark::internal::Benchmark* b) {
    for (int kind : {2, 3, 5, 6}) b->Arg(kind);
}

void BM_OpenCompressed(benchmark::State& state) {
    const std::string& path = English().compressed;
    int16_t session = ORTH_OpenSession();
    int32_t limit = state.range(0) == 5 ? -1 : 0;
    for (auto _ : state) {
        int16_t lex = KODA_OpenLex(session, path.c_str(), limit);
        ORTH_CloseLex(session, lex);
    }
    ORTH_CloseSession(session);
}
BENCHMARK(BM_OpenCompressed)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

// Opening a text lexicon of the whole list: lines sorted (0) or shuffled (1).
void BM_OpenTextLexicon(benchmark::State& state) {
    const std::string& path = state.range(0) == 0 ? English().sorted : English().shuffled;
    int16_t session = ORTH_OpenSession();
    for (auto _ : state) {
        int16_t lex = ORTH_OpenLex(session, path.c_str());
        state.PauseTiming();  // the open alone: closing frees every entry
        ORTH_CloseLex(session, lex);
        state.ResumeTiming();
    }
    ORTH_CloseSession(session);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(English().words.size()));
}
BENCHMARK(BM_OpenTextLexicon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CreateDynamicLexicon(benchmark::State& state) {
    for (auto _ : state) Session session(2);
    state.SetItemsProcessed(state.iterations() * kDynamicWords);
}
BENCHMARK(BM_CreateDynamicLexicon)->Unit(benchmark::kMillisecond);

// The words a check benchmark cycles through.
enum class WordClass { kFound, kMisspelled, kCapitalised, kAllCaps };

std::vector<std::string> WordsOf(WordClass wordClass, int kind) {
    std::vector<std::string> out;
    const auto& words = English().words;
    // The dynamic lexicon holds every (size / kDynamicWords)-th word.
    size_t step = kind == 2 ? words.size() / kDynamicWords : 1;
    for (size_t i = 0; i < words.size() && out.size() < 4096; i += step * 13) {
        std::string word = words[i];
        if (!std::islower(static_cast<unsigned char>(word[0]))) continue;
        switch (wordClass) {
            case WordClass::kFound:
                break;
            case WordClass::kMisspelled:
                word = word.substr(0, word.size() / 2) + "q" + word.substr(word.size() / 2);
                break;
            case WordClass::kCapitalised:
                word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
                break;
            case WordClass::kAllCaps:
                for (char& c : word)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                break;
        }
        out.push_back(word);
    }
    return out;
}

void BM_Check(benchmark::State& state, WordClass wordClass) {
    int kind = static_cast<int>(state.range(0));
    Session session(kind);
    std::vector<std::string> words = WordsOf(wordClass, kind);
    size_t i = 0;
    char replacement[81];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ORTH_CheckWord(session.id(), words[i].c_str(), replacement, sizeof replacement));
        if (++i == words.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Check, found, WordClass::kFound)->Apply(KindArgs);
BENCHMARK_CAPTURE(BM_Check, misspelled, WordClass::kMisspelled)->Apply(KindArgs);
BENCHMARK_CAPTURE(BM_Check, capitalised, WordClass::kCapitalised)->Apply(KindArgs);
BENCHMARK_CAPTURE(BM_Check, all_caps, WordClass::kAllCaps)->Apply(KindArgs);

// Suggestions for typical misspellings: kind, then depth.
void BM_Suggest(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    const char* misspelled[] = {"teh", "recieve", "wierd", "accomodate", "seperate", "definately"};
    size_t i = 0;
    char list[5 * 81 + 1];
    int16_t count = 0;
    uint16_t scores[5];
    for (auto _ : state) {
        benchmark::DoNotOptimize(ORTH_Suggest(session.id(), misspelled[i], list, sizeof list,
                                              static_cast<int16_t>(state.range(1)), &count,
                                              scores));
        i = (i + 1) % 6;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Suggest)->ArgsProduct({{5, 6}, {0, 10, 30, 100}})->Unit(benchmark::kMicrosecond);

// The text walk over one line of the given length, made of English words with
// a misspelling every tenth word: every finding restarts the walk after it.
// `cached`: through a check cache of its own, as a session walks a text
// (the words come back, as in prose).
void BM_TextWalk(benchmark::State& state, bool cached) {
    Session session(6);
    const auto& words = English().words;
    std::string text;
    for (size_t i = 0; static_cast<int64_t>(text.size()) < state.range(0); ++i) {
        text += words[(i * 7919) % words.size()];
        if (i % 10 == 9) text += "qx";
        text += ' ';
    }
    LexiconRecord** lexicons = SessionLexicons(SessionLookup(session.id()));
    uint32_t options = 0;  // the session's option word, bit by bit
    for (uint32_t bit = 1; bit != 0 && bit <= KODA_OPT_BACKUP_LEXICONS; bit <<= 1) {
        if (ORTH_GetOption(session.id(), bit) == 1) options |= bit;
    }
    char word[81];
    char replacement[81];
    CheckCache* cache = cached ? CheckCacheCreate() : nullptr;
    for (auto _ : state) {
        int32_t cursor = 0;
        int64_t findings = 0;
        while (CheckTextWithCache(text.c_str(), -1, cache, lexicons, options, &cursor, word,
                                  sizeof word, replacement,
                                  sizeof replacement) != KODA_CHECK_NO_ERROR) {
            ++findings;
            int32_t next = NextWord(text.c_str(), cursor, options);
            if (next < 0) break;
            cursor = next;
        }
        benchmark::DoNotOptimize(findings);
    }
    CheckCacheFree(cache);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_TextWalk, uncached, false)
    ->Arg(1 << 10)
    ->Arg(16 << 10)
    ->Arg(128 << 10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextWalk, cached, true)
    ->Arg(1 << 10)
    ->Arg(16 << 10)
    ->Arg(128 << 10)
    ->Unit(benchmark::kMillisecond);

// ---- Each word once, by lexicon size ----------------------------------------

// A system word list, its plain ASCII words shuffled, and its compressed
// lexicon, made on first use.
struct SystemList {
    std::string name;
    std::vector<std::string> shuffled;
    std::string compressed;
    // The same words in capitals (checked ignoring case once the exact
    // lookups fail), and misspelled by a 'q' after their first character
    // (rejected, after the lookups of their other capitalisations).
    std::vector<std::string> capitals, misspelled;

    const std::string& Compressed() {
        if (!compressed.empty()) return compressed;
        const std::string& folder = English().folder;
        std::vector<std::string> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        std::string list = folder + "/" + name + ".lex";
        EnglishLexicon::WriteList(list, sorted);
        compressed = folder + "/" + name + ".clx";
        int16_t session = KODA_OpenSession();
        int32_t errLine = 0;
        KODA_CompressLexInit(session, compressed.c_str(), (folder + "/suffixes.txt").c_str(), 24941,
                             &errLine);
        KODA_CompressLexFile(session, list.c_str(), &errLine);
        KODA_CompressLexEnd(session);
        KODA_CloseSession(session);
        std::remove(list.c_str());
        return compressed;
    }
    ~SystemList() {
        if (!compressed.empty()) std::remove(compressed.c_str());
    }
};

// american-english-small (51k words), american-english (104k), -huge (348k),
// -insane (663k): those the host has.
std::vector<SystemList>& SystemLists() {
    static std::vector<SystemList> lists = [] {
        std::vector<SystemList> found;
        for (const char* name : {"american-english-small", "american-english",
                                 "american-english-huge", "american-english-insane"}) {
            std::ifstream in(std::string("/usr/share/dict/") + name);
            if (!in) continue;
            SystemList list{name, {}, {}, {}, {}};
            for (std::string line; std::getline(in, line);) {
                bool ascii = !line.empty() && line.size() <= 80;
                for (unsigned char c : line) ascii = ascii && c >= 0x20 && c < 0x80;
                if (ascii) list.shuffled.push_back(line);
            }
            std::sort(list.shuffled.begin(), list.shuffled.end());
            list.shuffled.erase(std::unique(list.shuffled.begin(), list.shuffled.end()),
                                list.shuffled.end());
            std::shuffle(list.shuffled.begin(), list.shuffled.end(), std::mt19937(663));
            for (const std::string& word : list.shuffled) {
                std::string capitals = word;
                for (char& c : capitals) c = static_cast<char>(std::toupper(c));
                list.capitals.push_back(capitals);
                list.misspelled.push_back(word.substr(0, 1) + "q" + word.substr(1));
            }
            found.push_back(std::move(list));
        }
        return found;
    }();
    return lists;
}

// How a run meets the lexicon: fresh (opened for the run, so the first
// lookups in a segment read and decode it), warm (every word checked once
// before, then the check cache dropped), or cached (the words answered by
// the check cache).
enum class Meeting { kFresh, kWarm, kCached };

// Which of a list's texts a run checks.
enum class WordForm { kAsListed, kCapitals, kMisspelled };

const std::vector<std::string>& WordsOf(const SystemList& list, WordForm form) {
    switch (form) {
        case WordForm::kCapitals:
            return list.capitals;
        case WordForm::kMisspelled:
            return list.misspelled;
        default:
            return list.shuffled;
    }
}

void DropCheckCache(int16_t session) {
    ORTH_SetOption(session, KODA_OPT_SPELL_CHECK, 1);  // any change of options drops it
}

// One iteration checks one word of the list; a run checks each word once.
void BM_CheckEachWordOnce(benchmark::State& state, SystemList* list, int kind, Meeting meeting,
                          WordForm form) {
    const std::string& path = list->Compressed();
    int16_t session = ORTH_OpenSession();
    KODA_OpenLex(session, path.c_str(), kind == 5 ? -1 : 0);
    const std::vector<std::string>& words = WordsOf(*list, form);
    char replacement[81];
    if (meeting != Meeting::kFresh) {
        for (const std::string& w : words) {
            ORTH_CheckWord(session, w.c_str(), replacement, sizeof replacement);
        }
        if (meeting == Meeting::kWarm) DropCheckCache(session);
    }
    // The cache keeps a few thousand words: the cached run cycles through
    // as many, all of them checked just before.
    size_t cycle = meeting == Meeting::kCached ? 4096 : words.size();
    if (meeting == Meeting::kCached) {
        for (size_t i = 0; i < cycle; ++i) {
            ORTH_CheckWord(session, words[i].c_str(), replacement, sizeof replacement);
        }
    }
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += ORTH_CheckWord(session, words[i].c_str(), replacement, sizeof replacement) == 0;
        if (++i == cycle) i = 0;
    }
    ORTH_CloseSession(session);
    state.SetItemsProcessed(state.iterations());
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["found"] = static_cast<double>(found);
}

// Opening each list's compressed lexicon, a fresh record each iteration:
// the memory-file kind reads the file whole (and, sealed, spares the walk
// that checks its segments), the file-based kind its index.
void BM_OpenBySize(benchmark::State& state, SystemList* list, int kind) {
    const std::string& path = list->Compressed();
    int16_t session = ORTH_OpenSession();
    for (auto _ : state) {
        int16_t lex = KODA_OpenLex(session, path.c_str(), kind == 5 ? -1 : 0);
        ORTH_CloseLex(session, lex);
    }
    ORTH_CloseSession(session);
}

void RegisterEachWordOnce() {
    const std::pair<Meeting, const char*> meetings[] = {
        {Meeting::kFresh, "fresh"}, {Meeting::kWarm, "warm"}, {Meeting::kCached, "cached"}};
    for (SystemList& list : SystemLists()) {
        for (int kind : {5, 6}) {
            std::string name = "BM_OpenBySize/" + list.name + "/" + std::to_string(kind);
            benchmark::RegisterBenchmark(name.c_str(), BM_OpenBySize, &list, kind)
                ->Unit(benchmark::kMicrosecond);
        }
        for (int kind : {5, 6}) {
            for (const auto& [meeting, label] : meetings) {
                std::string name = std::string("BM_CheckEachWordOnce/") + list.name + "/" +
                                   std::to_string(kind) + "/" + label;
                benchmark::RegisterBenchmark(name.c_str(), BM_CheckEachWordOnce, &list, kind,
                                             meeting, WordForm::kAsListed)
                    ->Iterations(static_cast<benchmark::IterationCount>(list.shuffled.size()))
                    ->Repetitions(3)
                    ->ReportAggregatesOnly(true)
                    ->Unit(benchmark::kNanosecond);
            }
        }
        // The other paths of a first check, by the memory-file kind.
        const std::pair<WordForm, const char*> forms[] = {{WordForm::kCapitals, "capitals"},
                                                          {WordForm::kMisspelled, "misspelled"}};
        for (const auto& [form, label] : forms) {
            std::string name =
                std::string("BM_CheckEachWordOnce/") + list.name + "/5/fresh/" + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_CheckEachWordOnce, &list, 5,
                                         Meeting::kFresh, form)
                ->Iterations(static_cast<benchmark::IterationCount>(list.shuffled.size()))
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kNanosecond);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Suggesting against compressed lexicons of growing size: the system word
// lists american-english-small, american-english, -huge and -insane (51k,
// 104k, 348k and 663k words; Debian's wamerican* packages, skipped when
// missing), their plain ASCII words compressed at first use. The words are
// misspellings made from the list's own words (one letter replaced, dropped,
// doubled or two swapped). `usual` cycles through 64 of them, `each_once`
// takes a new one every time, so that nothing learnt from a word helps the
// next. Depth 30, the file-based kind; compare the medians across sizes.
namespace {

constexpr const char* kSizedLists[] = {
    "/usr/share/dict/american-english-small",
    "/usr/share/dict/american-english",
    "/usr/share/dict/american-english-huge",
    "/usr/share/dict/american-english-insane",
};

struct SizedLexicon {
    std::string compressed;  // empty when the list is missing
    std::vector<std::string> misspellings;
};

std::string Misspelled(const std::string& word, std::mt19937& random) {
    std::string out = word;
    size_t at = random() % out.size();
    switch (random() % 4) {
        case 0:
            out[at] = static_cast<char>('a' + random() % 26);
            break;
        case 1:
            if (out.size() > 3) out.erase(at, 1);
            break;
        case 2:
            out.insert(at, 1, out[at]);
            break;
        default:
            if (at + 1 < out.size()) std::swap(out[at], out[at + 1]);
            break;
    }
    return out;
}

SizedLexicon MakeSizedLexicon(const char* list) {
    SizedLexicon lexicon;
    std::ifstream in(list);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        bool ascii = !line.empty();
        for (unsigned char c : line) ascii = ascii && c >= 0x20 && c < 0x80;
        if (ascii) words.push_back(line);
    }
    if (words.empty()) return lexicon;
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    const std::string& folder = English().folder;
    std::string name = std::string(list).substr(std::string(list).rfind('/') + 1);
    std::string sorted = folder + "/" + name + ".lex";
    lexicon.compressed = folder + "/" + name + ".clx";
    EnglishLexicon::WriteList(sorted, words);
    int16_t session = KODA_OpenSession();
    int32_t errLine = 0;
    KODA_CompressLexInit(session, lexicon.compressed.c_str(), (folder + "/suffixes.txt").c_str(),
                         24941, &errLine);
    KODA_CompressLexFile(session, sorted.c_str(), &errLine);
    KODA_CompressLexEnd(session);
    KODA_CloseSession(session);
    std::remove(sorted.c_str());
    std::mt19937 random(30);
    while (lexicon.misspellings.size() < 5000) {
        const std::string& word = words[random() % words.size()];
        if (word.size() >= 4 && std::islower(static_cast<unsigned char>(word[0])))
            lexicon.misspellings.push_back(Misspelled(word, random));
    }
    return lexicon;
}

const SizedLexicon& Sized(int64_t index) {
    static SizedLexicon lexicons[std::size(kSizedLists)];
    static bool made[std::size(kSizedLists)] = {};
    if (!made[index]) {
        lexicons[index] = MakeSizedLexicon(kSizedLists[index]);
        made[index] = true;
    }
    return lexicons[index];
}

void BM_SuggestBySize(benchmark::State& state, bool eachOnce) {
    const SizedLexicon& lexicon = Sized(state.range(0));
    if (lexicon.compressed.empty()) {
        state.SkipWithError("word list missing");
        return;
    }
    int16_t session = ORTH_OpenSession();
    ORTH_OpenLex(session, lexicon.compressed.c_str());
    size_t cycle = eachOnce ? lexicon.misspellings.size() : 64;
    size_t i = 0;
    char list[5 * 81 + 1];
    int16_t count = 0;
    uint16_t scores[5];
    for (auto _ : state) {
        benchmark::DoNotOptimize(ORTH_Suggest(session, lexicon.misspellings[i].c_str(), list,
                                              sizeof list, 30, &count, scores));
        if (++i == cycle) i = 0;
    }
    ORTH_CloseSession(session);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kSizedLists[state.range(0)]);
}
BENCHMARK_CAPTURE(BM_SuggestBySize, usual, false)
    ->DenseRange(0, 3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SuggestBySize, each_once, true)
    ->DenseRange(0, 3)
    ->Iterations(5000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterEachWordOnce();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
