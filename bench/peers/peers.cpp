// Orth against the open spell checkers a user could pick instead, each through
// its public C or C++ interface, each given the same word list and measured one
// after another in one run:
//
//   orth_peers DATA_DIR [--pairs N] [--growth-pairs N] [--passes N] [--lists a,b,c]
//
// DATA_DIR is made by bench/peers/prepare-data. Every engine is measured in a
// child process of its own, so that one engine's heap does not count against
// the next: load time (median of several loads), resident memory after the
// load and at its peak, check throughput over the corpus tokens (best of
// several passes), suggestion latency and top-1 / top-5 on codespell pairs, and
// the size of its dictionary files. Then one table of Orth's ratios to each
// peer, and the growth of check and suggest cost with the lexicon's size.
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
#include <memory>
#include <nuspell/dictionary.hxx>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api.h"
#include "orth.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A spell checker as the benchmark sees it.
class Engine {
  public:
    virtual ~Engine() = default;
    virtual bool Load() = 0;
    virtual void Unload() = 0;
    virtual bool Check(const std::string& word) = 0;
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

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
        std::vector<std::string> out(list, list + std::max(n, 0));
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
        try {
            dictionary_ = std::make_unique<nuspell::Dictionary>();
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
        aspell_config_replace(config, "master", master_.c_str());
        aspell_config_replace(config, "encoding", "utf-8");
        AspellCanHaveError* made = new_aspell_speller(config);
        delete_aspell_config(config);
        if (aspell_error_number(made) != 0) {
            std::fprintf(stderr, "aspell: %s\n", aspell_error_message(made));
            delete_aspell_can_have_error(made);
            return false;
        }
        speller_ = to_aspell_speller(made);
        return true;
    }
    void Unload() override {
        delete_aspell_speller(speller_);
        speller_ = nullptr;
    }
    bool Check(const std::string& word) override {
        return aspell_speller_check(speller_, word.c_str(), static_cast<int>(word.size())) == 1;
    }
    std::vector<std::string> Suggest(const std::string& word) override {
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

// What one engine measured; trivially copyable, it travels through a pipe.
struct Figures {
    bool ok;
    double loadMs;
    double loadKiB;  // resident memory the load added
    double peakKiB;  // the largest resident memory above the start, work included
    double checkWordsPerSecond;
    int64_t flagged;  // corpus tokens reported as misspelled
    double suggestMeanMs, suggestP50Ms, suggestP90Ms, suggestP99Ms;
    int32_t pairs, top1, top5;
    int64_t diskBytes;
};
static_assert(std::is_trivially_copyable_v<Figures>);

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

double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

struct Pair {
    std::string wrong, right;
};

struct Work {
    const std::vector<std::string>* tokens;
    const std::vector<Pair>* pairs;
    int passes;
    bool measureLoad;  // repeated loads for a stable load time
};

Figures Measure(const EngineSpec& spec, const Work& work) {
    Figures f{};
    for (const std::string& file : spec.files) {
        std::error_code ec;
        f.diskBytes += static_cast<int64_t>(std::filesystem::file_size(file, ec));
    }
    ResetPeak();
    long before = StatusKiB("VmRSS:");
    std::unique_ptr<Engine> engine = spec.make();
    Clock::time_point start = Clock::now();
    if (!engine->Load()) return f;
    std::vector<double> loads{Seconds(start) * 1000};
    f.loadKiB = static_cast<double>(StatusKiB("VmRSS:") - before);

    double best = 1e300;
    for (int pass = 0; pass < work.passes; ++pass) {
        int64_t flagged = 0;
        start = Clock::now();
        for (const std::string& token : *work.tokens) flagged += engine->Check(token) ? 0 : 1;
        best = std::min(best, Seconds(start));
        f.flagged = flagged;
    }
    f.checkWordsPerSecond = static_cast<double>(work.tokens->size()) / best;

    std::vector<double> latencies;
    for (const Pair& pair : *work.pairs) {
        start = Clock::now();
        std::vector<std::string> list = engine->Suggest(pair.wrong);
        latencies.push_back(Seconds(start) * 1000);
        auto at = std::find(list.begin(), list.end(), pair.right);
        if (at == list.begin() && !list.empty()) ++f.top1;
        if (at != list.end() && at - list.begin() < 5) ++f.top5;
    }
    f.pairs = static_cast<int32_t>(work.pairs->size());
    if (!latencies.empty()) {
        double sum = 0;
        for (double l : latencies) sum += l;
        f.suggestMeanMs = sum / static_cast<double>(latencies.size());
        std::sort(latencies.begin(), latencies.end());
        f.suggestP50Ms = Percentile(latencies, 0.50);
        f.suggestP90Ms = Percentile(latencies, 0.90);
        f.suggestP99Ms = Percentile(latencies, 0.99);
    }
    f.peakKiB = static_cast<double>(StatusKiB("VmHWM:") - before);
    engine->Unload();

    for (int i = 0; work.measureLoad && i < 4; ++i) {
        std::unique_ptr<Engine> again = spec.make();
        start = Clock::now();
        if (!again->Load()) break;
        loads.push_back(Seconds(start) * 1000);
        again->Unload();
    }
    std::sort(loads.begin(), loads.end());
    f.loadMs = loads[loads.size() / 2];
    f.ok = true;
    return f;
}

// Measures in a child process and reads the figures back.
Figures MeasureApart(const EngineSpec& spec, const Work& work) {
    int fds[2];
    Figures f{};
    if (pipe(fds) != 0) return f;
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Figures mine = Measure(spec, work);
        ssize_t written = write(fds[1], &mine, sizeof mine);
        _exit(written == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
    }
    close(fds[1]);
    if (child > 0 && read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = Figures{};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return f;
}

// The corpus cut into words: letters with inner apostrophes, as every engine
// here reads them.
std::vector<std::string> Tokens(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::vector<std::string> tokens;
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

// Every k-th pair, so that `most` of them spread over the whole dictionary.
std::vector<Pair> Pairs(const std::string& path, size_t most) {
    std::ifstream in(path);
    std::vector<Pair> all;
    for (Pair p; in >> p.wrong >> p.right;) all.push_back(p);
    if (most == 0 || all.size() <= most) return all;
    std::vector<Pair> some;
    for (size_t i = 0; i < most; ++i) some.push_back(all[i * all.size() / most]);
    return some;
}

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string MiB(double kib) {
    return Format("%.1f MiB", kib / 1024);
}

void PrintMain(const std::vector<EngineSpec>& specs, const std::vector<Figures>& figures) {
    std::printf(
        "| engine | load | RSS after load | peak RSS | size on disk | check, words/s | flagged | "
        "suggest mean | p50 | p90 | p99 | top-1 | top-5 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < specs.size(); ++i) {
        const Figures& f = figures[i];
        if (!f.ok) {
            std::printf("| %s | failed to load |\n", specs[i].name.c_str());
            continue;
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %lld | %s | %s | %s | %s | %s | %s |\n",
                    specs[i].name.c_str(), Format("%.2f ms", f.loadMs).c_str(),
                    MiB(f.loadKiB).c_str(), MiB(f.peakKiB).c_str(),
                    Format("%.0f KiB", static_cast<double>(f.diskBytes) / 1024).c_str(),
                    Format("%.2f M", f.checkWordsPerSecond / 1e6).c_str(),
                    static_cast<long long>(f.flagged), Format("%.3f ms", f.suggestMeanMs).c_str(),
                    Format("%.3f ms", f.suggestP50Ms).c_str(),
                    Format("%.3f ms", f.suggestP90Ms).c_str(),
                    Format("%.3f ms", f.suggestP99Ms).c_str(),
                    Format("%.1f %%", 100.0 * f.top1 / std::max(f.pairs, 1)).c_str(),
                    Format("%.1f %%", 100.0 * f.top5 / std::max(f.pairs, 1)).c_str());
    }
}

// Orth's figure divided by the peer's: above 1 is better for check throughput,
// below 1 better for everything else.
void PrintRatios(const std::vector<EngineSpec>& specs, const std::vector<Figures>& figures) {
    std::printf(
        "\n| Orth ÷ peer | check throughput (higher is better) | suggest p50 | load | peak RSS "
        "| size on disk |\n|---|---|---|---|---|---|\n");
    auto ratio = [](double a, double b) {
        return b > 0 ? Format("%.2f", a / b) : std::string("-");
    };
    for (size_t o = 0; o < specs.size(); ++o) {
        if (specs[o].name.rfind("Orth", 0) != 0 || !figures[o].ok) continue;
        for (size_t p = 0; p < specs.size(); ++p) {
            if (specs[p].name.rfind("Orth", 0) == 0 || !figures[p].ok) continue;
            const Figures& a = figures[o];
            const Figures& b = figures[p];
            std::printf(
                "| %s ÷ %s | %s | %s | %s | %s | %s |\n", specs[o].name.c_str(),
                specs[p].name.c_str(), ratio(a.checkWordsPerSecond, b.checkWordsPerSecond).c_str(),
                ratio(a.suggestP50Ms, b.suggestP50Ms).c_str(), ratio(a.loadMs, b.loadMs).c_str(),
                ratio(a.peakKiB, b.peakKiB).c_str(),
                ratio(static_cast<double>(a.diskBytes), static_cast<double>(b.diskBytes)).c_str());
        }
    }
}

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
                     "usage: orth_peers DATA_DIR [--pairs N] [--growth-pairs N] [--passes N] "
                     "[--lists small,medium,huge]\n");
        return 2;
    }
    std::string dir = std::filesystem::absolute(argv[1]).string();  // aspell wants it whole
    size_t pairCount = 1000, growthPairs = 200;
    int passes = 3;
    std::vector<std::string> lists = {"small", "medium", "huge"};
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--pairs")
            pairCount = std::strtoul(argv[i + 1], nullptr, 10);
        else if (flag == "--growth-pairs")
            growthPairs = std::strtoul(argv[i + 1], nullptr, 10);
        else if (flag == "--passes")
            passes = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--lists")
            lists = Split(argv[i + 1]);
        else {
            std::fprintf(stderr, "orth_peers: unknown option %s\n", flag.c_str());
            return 2;
        }
    }

    std::vector<std::string> tokens = Tokens(dir + "/corpus.txt");
    std::vector<Pair> pairs = Pairs(dir + "/pairs.txt", pairCount);
    if (tokens.empty() || pairs.empty()) {
        std::fprintf(stderr, "orth_peers: %s holds no corpus or no pairs (run prepare-data)\n",
                     dir.c_str());
        return 2;
    }
    std::printf("Corpus: %zu tokens; %zu codespell pairs; suggestions at depth %d for Orth.\n\n",
                tokens.size(), pairs.size(), static_cast<int>(kSuggestDepth));

    std::string mainList =
        std::find(lists.begin(), lists.end(), "medium") != lists.end() ? "medium" : lists[0];
    std::vector<EngineSpec> specs = Engines(dir, mainList);
    std::vector<Figures> figures;
    Work work{&tokens, &pairs, passes, true};
    for (const EngineSpec& spec : specs) figures.push_back(MeasureApart(spec, work));
    std::printf("Word list `%s` (%s.txt):\n\n", mainList.c_str(), mainList.c_str());
    PrintMain(specs, figures);
    PrintRatios(specs, figures);

    if (lists.size() > 1) {
        std::vector<Pair> fewer = Pairs(dir + "/pairs.txt", growthPairs);
        Work light{&tokens, &fewer, 1, false};
        std::printf("\nGrowth with the lexicon (check words/s, suggest p50 over %zu pairs):\n\n",
                    fewer.size());
        std::printf("| engine |");
        for (const std::string& list : lists)
            std::printf(" %s: check | %s: p50 |", list.c_str(), list.c_str());
        std::printf("\n|---|");
        for (size_t i = 0; i < lists.size(); ++i) std::printf("---|---|");
        std::printf("\n");
        for (size_t e = 0; e < specs.size(); ++e) {
            std::printf("| %s |", specs[e].name.c_str());
            for (const std::string& list : lists) {
                Figures f = MeasureApart(Engines(dir, list)[e], light);
                std::printf(" %s | %s |", Format("%.2f M", f.checkWordsPerSecond / 1e6).c_str(),
                            Format("%.3f ms", f.suggestP50Ms).c_str());
            }
            std::printf("\n");
        }
    }
    return 0;
}
