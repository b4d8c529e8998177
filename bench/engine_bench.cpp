// Speed of the engine's main paths over the bundled English word list:
// opening a compressed lexicon, checking known and misspelled words, and
// suggesting at the usual depths.
//
//   cmake -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORTH_BUILD_BENCH=ON
//   cmake --build build-bench --target orth_bench && build-bench/bench/orth_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/api.h"
#include "engine/lexsq.h"

namespace {

struct EnglishLexicon {
    std::string folder;
    std::string path;
    std::vector<std::string> words;

    EnglishLexicon() {
        char pattern[] = "/tmp/orth-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/en_US.clx";
        std::ifstream in(ORTH_SOURCE_DIR "/data/en_US/words.txt");
        std::ofstream list(folder + "/words.txt", std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            bool ascii = !line.empty();
            for (unsigned char c : line) ascii = ascii && c >= 0x20 && c < 0x80;
            if (!ascii) continue;  // the benchmark keeps to plain ASCII words
            words.push_back(line);
            list << line << "\r\n";
        }
        list.close();
        std::ofstream(folder + "/suffixes.txt", std::ios::binary) << "s\r\ned\r\ning\r\nly\r\n";
        int16_t session = KODA_OpenSession();
        int32_t errLine = 0;
        KODA_CompressLexInit(session, path.c_str(), (folder + "/suffixes.txt").c_str(), 24941,
                             &errLine);
        KODA_CompressLexFile(session, (folder + "/words.txt").c_str(), &errLine);
        KODA_CompressLexEnd(session);
        KODA_CloseSession(session);
    }
    ~EnglishLexicon() {
        std::remove(path.c_str());
        std::remove((folder + "/words.txt").c_str());
        std::remove((folder + "/suffixes.txt").c_str());
        rmdir(folder.c_str());
    }
};

EnglishLexicon& English() {
    static EnglishLexicon lexicon;
    return lexicon;
}

class Session {
public:
    explicit Session(int32_t memoryLimit) : id_(KODA_OpenSession()) {
        KODA_OpenLex(id_, English().path.c_str(), memoryLimit);
    }
    ~Session() { KODA_CloseSession(id_); }
    int16_t id() const { return id_; }

private:
    int16_t id_;
};

void BM_OpenCompressedLexicon(benchmark::State& state) {
    const std::string& path = English().path;
    int16_t session = KODA_OpenSession();
    for (auto _ : state) {
        int16_t lex = KODA_OpenLex(session, path.c_str(), static_cast<int32_t>(state.range(0)));
        KODA_CloseLex(session, lex);
    }
    KODA_CloseSession(session);
}
BENCHMARK(BM_OpenCompressedLexicon)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_CheckKnownWords(benchmark::State& state) {
    Session session(static_cast<int32_t>(state.range(0)));
    const auto& words = English().words;
    size_t i = 0;
    char replacement[81];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            KODA_CheckWord(session.id(), words[i].c_str(), replacement, sizeof replacement));
        i = (i + 7919) % words.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckKnownWords)->Arg(0)->Arg(-1);

void BM_CheckMisspelledWords(benchmark::State& state) {
    Session session(0);
    const char* misspelled[] = {"teh", "recieve", "wierd", "accomodate", "seperate", "definately"};
    size_t i = 0;
    char replacement[81];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            KODA_CheckWord(session.id(), misspelled[i], replacement, sizeof replacement));
        i = (i + 1) % 6;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckMisspelledWords);

void BM_Suggest(benchmark::State& state) {
    Session session(0);
    const char* misspelled[] = {"teh", "recieve", "wierd", "accomodate", "seperate", "definately"};
    size_t i = 0;
    char buffer[512];
    uint16_t scores[5];
    for (auto _ : state) {
        benchmark::DoNotOptimize(KODA_Suggest(session.id(), misspelled[i],
                                              static_cast<int16_t>(state.range(0)), buffer,
                                              sizeof buffer, scores, 5));
        i = (i + 1) % 6;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Suggest)->Arg(0)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
