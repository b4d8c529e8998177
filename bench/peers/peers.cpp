// Orth against the open spell checkers a user could pick instead, each through
// its public C or C++ interface, each given the same word lists and measured one
// after another in one run:
//
//   orth_peers DATA_DIR [--runs N] [--pairs N] [--lists small,medium,huge,insane]
//              [--suggest-only]
//
// DATA_DIR is made by bench/peers/prepare-data. For each word list, every
// engine is measured in a child process of its own, so that one engine's heap
// does not count against the next: load time, resident memory at its peak, the
// cost of a check on three texts (the prose corpus, whose words come back and
// profit from any cache; each distinct word of the corpus once; the list's own
// words, shuffled), the latency of a suggestion on codespell pairs and how
// often the right word comes first or in the first five. Every time is the
// median of N runs, never the best one. The report is markdown: a header with
// the build and the peers' versions, one table of figures, one of Orth's
// ratios to each peer. --suggest-only measures the suggestions alone, of
// Orth and Aspell (the others take minutes on the large lists), for quick
// comparisons of suggestion work.
#include <aspell.h>
#include <hunspell/hunspell.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nuspell/dictionary.hxx>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/api.h"
#include "orth.h"
#include "orth_chars.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads a steady clock, so a change of the system time during a run cannot distort or reverse a
// duration. Callers multiply by 1000 where they want milliseconds.
double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A spell checker as the benchmark sees it.
class Engine {
  public:
    // Engines are held and destroyed through unique_ptr<Engine>, which needs a virtual destructor
    // to reach the derived members.
    virtual ~Engine() = default;
    // Must succeed before Check or Suggest is called, since the adapters use their handle there
    // without testing it. False makes Measure give up on this engine.
    virtual bool Load() = 0;
    // Releases what Load acquired. The Orth, Hunspell and Aspell adapters hold plain handles that
    // their destructors do not free, so the release has to come from this call.
    virtual void Unload() = 0;
    // True when the engine accepts the word; Measure counts each false as a flagged token.
    virtual bool Check(const std::string& word) = 0;
    // Returns the suggestions in the engine's own order. Measure takes position 0 as the top-1
    // answer and positions 0 to 4 as the top 5, so an adapter must not reorder them.
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

// Applies to Orth alone; the peers are called without a depth and use their default effort. The
// report's heading prints this value.
constexpr int16_t kSuggestDepth = 30;

// Orth through the exported functions; the file-based kind is what
// ORTH_OpenLex opens, the memory-file kind takes a negative memory limit.
class OrthEngine : public Engine {
  public:
    OrthEngine(std::string path, bool wholeFile) : path_(std::move(path)), wholeFile_(wholeFile) {}
    bool Load() override {
        session_ = ORTH_OpenSession();
        if (session_ < 0) return false;
        int16_t lex = wholeFile_ ? KODA_OpenLex(session_, path_.c_str(), -1)
                                 : ORTH_OpenLex(session_, path_.c_str());
        return lex >= 0;
    }
    void Unload() override {
        ORTH_CloseSession(session_);
        session_ = -1;
    }
    bool Check(const std::string& word) override {
        char replacement[81];
        return ORTH_CheckWord(session_, word.c_str(), replacement, sizeof replacement) == 0;
    }
    std::vector<std::string> Suggest(const std::string& word) override {
        char list[5 * 81 + 1];
        int16_t count = 0;
        uint16_t scores[5];
        std::vector<std::string> out;
        if (ORTH_Suggest(session_, word.c_str(), list, sizeof list, kSuggestDepth, &count, scores) <
            0) {
            return out;
        }
        const char* s = list;
        for (int i = 0; i < count; ++i, s += std::strlen(s) + 1) out.emplace_back(s);
        return out;
    }

  private:
    std::string path_;
    bool wholeFile_;
    int16_t session_ = -1;
};

class HunspellEngine : public Engine {
  public:
    // The stem is the path without extension; Load adds .aff for the affix rules and .dic for the
    // words.
    explicit HunspellEngine(std::string stem) : stem_(std::move(stem)) {}
    bool Load() override {
        handle_ = Hunspell_create((stem_ + ".aff").c_str(), (stem_ + ".dic").c_str());
        return handle_ != nullptr;
    }
    void Unload() override {
        Hunspell_destroy(handle_);
        handle_ = nullptr;
    }
    bool Check(const std::string& word) override {
        return Hunspell_spell(handle_, word.c_str()) != 0;
    }
    std::vector<std::string> Suggest(const std::string& word) override {
        char** list = nullptr;
        int n = Hunspell_suggest(handle_, &list, word.c_str());
        // Copies the C strings before the library's list is freed below. Clamping a negative count
        // to 0 keeps the range valid, so such a result becomes an empty vector.
        std::vector<std::string> out(list, list + std::max(n, 0));
        // Hunspell allocates the list, so it must go back through Hunspell's own function, with
        // the same count it returned.
        Hunspell_free_list(handle_, &list, n);
        return out;
    }

  private:
    std::string stem_;
    Hunhandle* handle_ = nullptr;
};

class NuspellEngine : public Engine {
  public:
    explicit NuspellEngine(std::string stem) : stem_(std::move(stem)) {}
    bool Load() override {
        // nuspell reports a load failure by throwing. Catching it here turns it into the false
        // that the Engine interface expects, so one unreadable dictionary does not end the child
        // process.
        try {
            dictionary_ = std::make_unique<nuspell::Dictionary>();
            // Takes the .aff path alone; nuspell derives the .dic path beside it.
            dictionary_->load_aff_dic(stem_ + ".aff");
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    void Unload() override { dictionary_.reset(); }
    bool Check(const std::string& word) override { return dictionary_->spell(word); }
    std::vector<std::string> Suggest(const std::string& word) override {
        std::vector<std::string> out;
        dictionary_->suggest(word, out);
        return out;
    }

  private:
    std::string stem_;
    std::unique_ptr<nuspell::Dictionary> dictionary_;
};

class AspellEngine : public Engine {
  public:
    explicit AspellEngine(std::string master) : master_(std::move(master)) {}
    bool Load() override {
        AspellConfig* config = new_aspell_config();
        // The master word list is given as a path rather than a language name, which makes Aspell
        // use the list prepared for this benchmark instead of an installed dictionary.
        aspell_config_replace(config, "master", master_.c_str());
        aspell_config_replace(config, "encoding", "utf-8");
        // The result is either an error or a speller behind one pointer type, so it has to be
        // tested before it is converted. The config is no longer needed after this call and is
        // freed on both paths.
        AspellCanHaveError* made = new_aspell_speller(config);
        delete_aspell_config(config);
        if (aspell_error_number(made) != 0) {
            std::fprintf(stderr, "aspell: %s\n", aspell_error_message(made));
            delete_aspell_can_have_error(made);
            return false;
        }
        // The conversion gives the same object under another type, so on success `made` is not
        // deleted: speller_ now owns it and Unload frees it.
        speller_ = to_aspell_speller(made);
        return true;
    }
    void Unload() override {
        delete_aspell_speller(speller_);
        speller_ = nullptr;
    }
    bool Check(const std::string& word) override {
        // Aspell returns 1 for a known word, 0 for an unknown one and -1 for an error; comparing
        // with 1 keeps an error from passing as a known word.
        return aspell_speller_check(speller_, word.c_str(), static_cast<int>(word.size())) == 1;
    }
    std::vector<std::string> Suggest(const std::string& word) override {
        // The word list belongs to the speller and must not be freed here. The enumeration made
        // from it below belongs to the caller, and the strings are copied out before it is
        // deleted.
        const AspellWordList* list =
            aspell_speller_suggest(speller_, word.c_str(), static_cast<int>(word.size()));
        std::vector<std::string> out;
        AspellStringEnumeration* each = aspell_word_list_elements(list);
        while (const char* s = aspell_string_enumeration_next(each)) out.emplace_back(s);
        delete_aspell_string_enumeration(each);
        return out;
    }

  private:
    std::string master_;
    AspellSpeller* speller_ = nullptr;
};

// A recipe for an engine rather than an engine: `make` runs inside the measuring child, so nothing
// of the engine exists in the parent.
struct EngineSpec {
    std::string name;
    std::vector<std::string> files;  // its dictionary files, for the size on disk
    std::function<std::unique_ptr<Engine>()> make;
};

std::vector<EngineSpec> Engines(const std::string& dir, const std::string& list) {
    std::string stem = dir + "/" + list;
    return {
        {"Orth (file, kind 6)",
         {stem + ".clx"},
         [=] { return std::make_unique<OrthEngine>(stem + ".clx", false); }},
        {"Orth (memory-file, kind 5)",
         {stem + ".clx"},
         [=] { return std::make_unique<OrthEngine>(stem + ".clx", true); }},
        {"Aspell", {stem + ".rws"}, [=] { return std::make_unique<AspellEngine>(stem + ".rws"); }},
        {"Hunspell",
         {stem + ".aff", stem + ".dic"},
         [=] { return std::make_unique<HunspellEngine>(stem); }},
        {"nuspell",
         {stem + ".aff", stem + ".dic"},
         [=] { return std::make_unique<NuspellEngine>(stem); }},
    };
}

bool IsOrth(const EngineSpec& spec) {
    return spec.name.rfind("Orth", 0) == 0;
}

// The cost of checking one text: the median over the runs of the time a word
// takes, and how many of its words the engine rejected.
struct CheckCost {
    double nsPerWord;
    int64_t rejected;
};

// What one engine measured on one list; trivially copyable, it travels
// through a pipe.
struct Figures {
    bool ok;
    double loadMs;
    double peakKiB;  // the largest resident memory above the start, work included
    int64_t diskBytes;
    CheckCost prose, distinct, own;
    double suggestP50Ms, suggestP90Ms;
    int32_t pairs, top1, top5;
};
// The struct crosses the pipe as raw bytes. A std::string or vector member would arrive as a
// pointer into the child's memory, so names and lists have to stay out of it.
static_assert(std::is_trivially_copyable_v<Figures>);

// `field` must include the colon, as in "VmRSS:". For a line such as "VmRSS:   5120 kB" the number
// is read from after the colon and one separator, giving 5120; atol stops at the unit. An absent
// field gives 0.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    }
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

double Median(std::vector<double> values) {
    return Percentile(std::move(values), 0.5);
}

struct Pair {
    std::string wrong, right;
};

using Words = std::vector<std::string>;

// A UTF-8 word in the engine's Windows-1252; a character that it cannot hold
// (or a malformed sequence) stays as it was, and the engine rejects the word.
std::string ToWindows1252(const std::string& word) {
    std::string out;
    for (size_t i = 0; i < word.size();) {
        auto byte = static_cast<unsigned char>(word[i]);
        size_t length = byte < 0x80    ? 1
                        : byte >= 0xF0 ? 4
                        : byte >= 0xE0 ? 3
                        : byte >= 0xC0 ? 2
                                       : 0;
        if (length == 0 || i + length > word.size()) return word;
        uint32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(word[i + k]);
            if ((next & 0xC0) != 0x80) return word;
            cp = (cp << 6) | (next & 0x3F);
        }
        int converted = orthchars::ByteOf(cp);
        if (converted < 0) return word;
        out.push_back(static_cast<char>(converted));
        i += length;
    }
    return out;
}

Words ToWindows1252(const Words& words) {
    Words out;
    out.reserve(words.size());
    for (const std::string& word : words) out.push_back(ToWindows1252(word));
    return out;
}

// What an engine reads on one list.
struct Work {
    Words prose, distinct;
    Words own;  // the list's own words, shuffled
    std::vector<Pair> pairs;
    int runs;
    bool suggestOnly;
};

// Orth takes its words in Windows-1252, the peers in UTF-8 (their dictionaries
// were made so): the conversion is done before any clock starts.
Work ForOrth(const Work& utf8) {
    Work work{ToWindows1252(utf8.prose),
              ToWindows1252(utf8.distinct),
              ToWindows1252(utf8.own),
              {},
              utf8.runs,
              utf8.suggestOnly};
    for (const Pair& pair : utf8.pairs)
        work.pairs.push_back({ToWindows1252(pair.wrong), ToWindows1252(pair.right)});
    return work;
}

// One pass over the words; the seconds it took and the words rejected.
std::pair<double, int64_t> CheckPass(Engine& engine, const Words& words) {
    int64_t rejected = 0;
    Clock::time_point start = Clock::now();
    for (const std::string& word : words) rejected += engine.Check(word) ? 0 : 1;
    return {Seconds(start), rejected};
}

CheckCost Cost(const std::vector<double>& seconds, int64_t rejected, size_t words) {
    return {Median(seconds) * 1e9 / static_cast<double>(std::max<size_t>(words, 1)), rejected};
}

// The prose: one engine for every run, so that from the second run on a
// cache holds what the first one left.
CheckCost CheckCached(Engine& engine, const Words& words, int runs) {
    std::vector<double> seconds;
    int64_t rejected = 0;
    for (int run = 0; run < runs; ++run) {
        auto [time, count] = CheckPass(engine, words);
        seconds.push_back(time);
        rejected = count;
    }
    return Cost(seconds, rejected, words.size());
}

// Words that never come back, each run on a freshly loaded engine, so that
// no run profits from another. The load is not timed.
CheckCost CheckFresh(const EngineSpec& spec, const Words& words, int runs) {
    std::vector<double> seconds;
    int64_t rejected = 0;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<Engine> engine = spec.make();
        if (!engine->Load()) return {0, 0};
        auto [time, count] = CheckPass(*engine, words);
        seconds.push_back(time);
        rejected = count;
        engine->Unload();
    }
    return Cost(seconds, rejected, words.size());
}

// Each run asks a freshly loaded engine for every pair once, so that no
// answer comes from a cache of an earlier run; a pair's latency is the median
// of its runs, and p50 and p90 are taken over the pairs. The load is not timed.
bool MeasureSuggest(const EngineSpec& spec, const std::vector<Pair>& pairs, int runs, Figures& f) {
    std::vector<std::vector<double>> times(pairs.size());
    std::vector<std::vector<std::string>> lists(pairs.size());
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<Engine> engine = spec.make();
        if (!engine->Load()) return false;
        for (size_t i = 0; i < pairs.size(); ++i) {
            Clock::time_point start = Clock::now();
            lists[i] = engine->Suggest(pairs[i].wrong);
            times[i].push_back(Seconds(start) * 1000);
        }
        engine->Unload();
    }
    std::vector<double> latencies;
    for (size_t i = 0; i < pairs.size(); ++i) {
        latencies.push_back(Median(times[i]));
        const std::vector<std::string>& list = lists[i];
        auto at = std::find(list.begin(), list.end(), pairs[i].right);
        if (at == list.begin() && !list.empty()) ++f.top1;
        if (at != list.end() && at - list.begin() < 5) ++f.top5;
    }
    f.pairs = static_cast<int32_t>(pairs.size());
    f.suggestP50Ms = Percentile(latencies, 0.50);
    f.suggestP90Ms = Percentile(latencies, 0.90);
    return true;
}

Figures Measure(const EngineSpec& spec, const Work& work) {
    Figures f{};
    if (work.suggestOnly) {
        f.ok = MeasureSuggest(spec, work.pairs, work.runs, f);
        return f;
    }
    for (const std::string& file : spec.files) {
        std::error_code ec;
        f.diskBytes += static_cast<int64_t>(std::filesystem::file_size(file, ec));
    }
    ResetPeak();
    long before = StatusKiB("VmRSS:");
    std::vector<double> loads;
    for (int run = 0; run < work.runs; ++run) {
        std::unique_ptr<Engine> engine = spec.make();
        Clock::time_point start = Clock::now();
        if (!engine->Load()) return f;
        loads.push_back(Seconds(start) * 1000);
        engine->Unload();
    }
    f.loadMs = Median(loads);

    std::unique_ptr<Engine> engine = spec.make();
    if (!engine->Load()) return f;
    f.prose = CheckCached(*engine, work.prose, work.runs);
    engine->Unload();
    if (!MeasureSuggest(spec, work.pairs, work.runs, f)) return f;
    f.distinct = CheckFresh(spec, work.distinct, work.runs);
    f.own = CheckFresh(spec, work.own, work.runs);
    f.peakKiB = static_cast<double>(StatusKiB("VmHWM:") - before);
    f.ok = true;
    return f;
}

// Measures in a child process and reads the figures back.
Figures MeasureApart(const EngineSpec& spec, const Work& work) {
    int fds[2];
    Figures f{};
    if (pipe(fds) != 0) return f;
    // Writes out pending text before the fork, so the child does not start with a copy of it in
    // its buffer.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Figures mine = Measure(spec, work);
        ssize_t written = write(fds[1], &mine, sizeof mine);
        // _exit skips exit handlers, static destructors and stdio flushing, which belong to the
        // parent.
        _exit(written == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
    }
    // The parent must drop its copy of the write end: if the child dies before writing, read then
    // sees end of file and returns 0 instead of blocking forever.
    close(fds[1]);
    // Blocks until the child has finished measuring. The struct is about a hundred bytes, small
    // enough for a pipe to pass in one piece, so a short read means failure and the figures are
    // reset.
    if (child > 0 && read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = Figures{};
    close(fds[0]);
    // Reaps the child so that no zombie remains, and ensures it has ended before the next engine
    // is measured.
    if (child > 0) waitpid(child, nullptr, 0);
    return f;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The corpus cut into words: letters with inner apostrophes, as every engine
// here reads them (and as prepare-data cut distinct.txt).
Words Tokens(const std::string& path) {
    std::string text = ReadAll(path);
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    Words tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (!letter(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() &&
               (letter(text[j]) || (text[j] == '\'' && j + 1 < text.size() && letter(text[j + 1]) &&
                                    j > i && letter(text[j - 1])))) {
            ++j;
        }
        tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

// A file of one word a line, in the file's order.
Words Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Words lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Every k-th pair, so that `most` of them spread over the whole dictionary.
std::vector<Pair> Pairs(const std::string& path, size_t most) {
    std::ifstream in(path);
    std::vector<Pair> all;
    // Fields are split at white space, so each entry must be one wrong word and one right word. An
    // incomplete last entry is dropped.
    for (Pair p; in >> p.wrong >> p.right;) all.push_back(p);
    // A limit of 0 means no limit.
    if (most == 0 || all.size() <= most) return all;
    std::vector<Pair> some;
    // Multiplying before dividing spreads the picks evenly: for 1000 of 2500 pairs the indices run
    // 0, 2, 5, 7 up to 2497. As there are more pairs than picks, no index repeats.
    for (size_t i = 0; i < most; ++i) some.push_back(all[i * all.size() / most]);
    return some;
}

// The format must hold exactly one conversion for a double. Output beyond 63 characters would be
// cut off, not overflow.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Share(int32_t part, int32_t whole) {
    return Format("%.1f %%", 100.0 * part / std::max(whole, 1));
}

// What the figures were taken with: the build of this program (and so of the
// engine, built in the same tree) and the peers' versions, as CMake found them.
void PrintHeader(const Work& work, const std::vector<std::string>& lists) {
    std::printf("- Build: %s, %s, flags `%s`.\n", ORTH_BENCH_BUILD_TYPE, ORTH_BENCH_COMPILER,
                ORTH_BENCH_FLAGS);
    std::printf("- Peers: %s.\n", ORTH_BENCH_PEER_VERSIONS);
    std::printf(
        "- Texts: prose %zu tokens (corpus.txt); distinct %zu words, each once (distinct.txt); "
        "own: each list's words, shuffled.\n",
        work.prose.size(), work.distinct.size());
    std::printf("- Suggestions: %zu codespell pairs, Orth at depth %d.\n", work.pairs.size(),
                static_cast<int>(kSuggestDepth));
    std::printf("- Times: medians of %d runs. Lists:", work.runs);
    for (const std::string& list : lists) std::printf(" %s", list.c_str());
    std::printf(".\n");
}

struct ListFigures {
    std::string list;
    size_t words;
    std::vector<EngineSpec> specs;
    std::vector<Figures> figures;
};

// The suggestion figures alone, with Orth's ratios to the peers beside them.
void PrintSuggestions(const std::vector<ListFigures>& all) {
    std::printf(
        "\n| list | engine | suggest p50 | p90 | top-1 | top-5 | p50 ÷ Aspell | p90 ÷ Aspell |\n"
        "|---|---|---|---|---|---|---|---|\n");
    for (const ListFigures& l : all) {
        const Figures* aspell = nullptr;
        for (size_t e = 0; e < l.specs.size(); ++e) {
            if (l.specs[e].name == "Aspell" && l.figures[e].ok) aspell = &l.figures[e];
        }
        auto ratio = [&](double a, double Figures::*field) {
            return aspell != nullptr && aspell->*field > 0 ? Format("%.2f", a / (aspell->*field))
                                                           : std::string("-");
        };
        for (size_t e = 0; e < l.specs.size(); ++e) {
            const Figures& f = l.figures[e];
            std::string list = l.list + " (" + std::to_string(l.words) + ")";
            if (!f.ok) {
                std::printf("| %s | %s | failed to load |\n", list.c_str(),
                            l.specs[e].name.c_str());
                continue;
            }
            std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", list.c_str(),
                        l.specs[e].name.c_str(), Format("%.3f ms", f.suggestP50Ms).c_str(),
                        Format("%.3f ms", f.suggestP90Ms).c_str(), Share(f.top1, f.pairs).c_str(),
                        Share(f.top5, f.pairs).c_str(),
                        ratio(f.suggestP50Ms, &Figures::suggestP50Ms).c_str(),
                        ratio(f.suggestP90Ms, &Figures::suggestP90Ms).c_str());
        }
    }
}

void PrintFigures(const std::vector<ListFigures>& all) {
    std::printf(
        "\n| list | engine | load | peak RSS | on disk | check prose | check distinct | "
        "check own | rejected: prose, distinct, own | suggest p50 | p90 | top-1 | top-5 |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const ListFigures& l : all) {
        for (size_t e = 0; e < l.specs.size(); ++e) {
            const Figures& f = l.figures[e];
            std::string list = l.list + " (" + std::to_string(l.words) + ")";
            if (!f.ok) {
                std::printf("| %s | %s | failed to load |\n", list.c_str(),
                            l.specs[e].name.c_str());
                continue;
            }
            std::printf(
                "| %s | %s | %s | %s | %s | %s | %s | %s | %lld, %lld, %lld | %s | %s | %s | %s "
                "|\n",
                list.c_str(), l.specs[e].name.c_str(), Format("%.2f ms", f.loadMs).c_str(),
                Format("%.1f MiB", f.peakKiB / 1024).c_str(),
                Format("%.0f KiB", static_cast<double>(f.diskBytes) / 1024).c_str(),
                Format("%.0f ns", f.prose.nsPerWord).c_str(),
                Format("%.0f ns", f.distinct.nsPerWord).c_str(),
                Format("%.0f ns", f.own.nsPerWord).c_str(),
                static_cast<long long>(f.prose.rejected),
                static_cast<long long>(f.distinct.rejected), static_cast<long long>(f.own.rejected),
                Format("%.3f ms", f.suggestP50Ms).c_str(),
                Format("%.3f ms", f.suggestP90Ms).c_str(), Share(f.top1, f.pairs).c_str(),
                Share(f.top5, f.pairs).c_str());
        }
    }
}

// Orth's cost divided by the peer's, from the same run: below 1 Orth is the
// faster (or the smaller).
void PrintRatios(const std::vector<ListFigures>& all) {
    std::printf(
        "\n| list | Orth ÷ peer | check prose | check distinct | check own | suggest p50 | p90 | "
        "peak RSS |\n|---|---|---|---|---|---|---|---|\n");
    auto ratio = [](double a, double b) {
        return b > 0 ? Format("%.2f", a / b) : std::string("-");
    };
    for (const ListFigures& l : all) {
        for (size_t o = 0; o < l.specs.size(); ++o) {
            if (!IsOrth(l.specs[o]) || !l.figures[o].ok) continue;
            for (size_t p = 0; p < l.specs.size(); ++p) {
                if (IsOrth(l.specs[p]) || !l.figures[p].ok) continue;
                const Figures& a = l.figures[o];
                const Figures& b = l.figures[p];
                std::printf("| %s | %s ÷ %s | %s | %s | %s | %s | %s | %s |\n", l.list.c_str(),
                            l.specs[o].name.c_str(), l.specs[p].name.c_str(),
                            ratio(a.prose.nsPerWord, b.prose.nsPerWord).c_str(),
                            ratio(a.distinct.nsPerWord, b.distinct.nsPerWord).c_str(),
                            ratio(a.own.nsPerWord, b.own.nsPerWord).c_str(),
                            ratio(a.suggestP50Ms, b.suggestP50Ms).c_str(),
                            ratio(a.suggestP90Ms, b.suggestP90Ms).c_str(),
                            ratio(a.peakKiB, b.peakKiB).c_str());
            }
        }
    }
}

// Empty parts between commas are kept, while a trailing comma adds none: "small,huge," gives two
// parts.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: orth_peers DATA_DIR [--runs N] [--pairs N] "
                     "[--lists small,medium,huge,insane] [--suggest-only]\n");
        return 2;
    }
    std::string dir = std::filesystem::absolute(argv[1]).string();  // aspell wants it whole
    size_t pairCount = 200;
    int runs = 5;
    std::vector<std::string> lists = {"small", "medium", "huge", "insane"};
    bool suggestOnly = false;
    for (int i = 2; i < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--suggest-only") {
            suggestOnly = true;
            --i;  // it takes no value
        } else if (i + 1 >= argc) {
            std::fprintf(stderr, "orth_peers: %s wants a value\n", flag.c_str());
            return 2;
        } else if (flag == "--pairs")
            pairCount = std::strtoul(argv[i + 1], nullptr, 10);
        else if (flag == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--lists")
            lists = Split(argv[i + 1]);
        else {
            std::fprintf(stderr, "orth_peers: unknown option %s\n", flag.c_str());
            return 2;
        }
    }

    Work work{Tokens(dir + "/corpus.txt"),
              Lines(dir + "/distinct.txt"),
              {},
              Pairs(dir + "/pairs.txt", pairCount),
              runs,
              suggestOnly};
    if (work.prose.empty() || work.distinct.empty() || work.pairs.empty()) {
        std::fprintf(stderr,
                     "orth_peers: %s lacks the corpus, its words or the pairs (run "
                     "prepare-data)\n",
                     dir.c_str());
        return 2;
    }
    PrintHeader(work, lists);

    std::vector<ListFigures> all;
    for (const std::string& list : lists) {
        work.own = Lines(dir + "/" + list + "-shuffled.txt");
        if (work.own.empty()) {
            std::fprintf(stderr, "orth_peers: no list %s in %s\n", list.c_str(), dir.c_str());
            return 2;
        }
        Work orthWork = ForOrth(work);
        ListFigures l{list, work.own.size(), Engines(dir, list), {}};
        if (suggestOnly) {
            std::erase_if(l.specs, [](const EngineSpec& spec) {
                return !IsOrth(spec) && spec.name != "Aspell";
            });
        }
        for (const EngineSpec& spec : l.specs)
            l.figures.push_back(MeasureApart(spec, IsOrth(spec) ? orthWork : work));
        all.push_back(std::move(l));
    }
    if (suggestOnly) {
        PrintSuggestions(all);
        return 0;
    }
    PrintFigures(all);
    PrintRatios(all);
    return 0;
}
