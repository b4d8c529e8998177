// Checking from several threads at once, each with its own session over the
// bundled English word list: the words checked per second (real time) with
// 1, 2 and 4 threads. Sessions do not wait for one another, so 4 threads on
// 4 free cores should check at least 3 times as many words as one.
//
//   cmake -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORTH_BUILD_BENCH=ON
//   cmake --build build-bench --target orth_threads_bench
//   build-bench/bench/orth_threads_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/lexsq.h"
#include "orth.h"

namespace {

// The English word list compressed once into a temporary folder, and the
// words to check: every 7th word of the list, half of them misspelled.
struct Lexicon {
    std::string folder;
    std::string path;
    std::vector<std::string> probes;

    Lexicon() {
        char pattern[] = "/tmp/orth-threads-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/en_US.clx";
        std::ifstream in(ORTH_SOURCE_DIR "/data/en_US/words.txt");
        std::ofstream list(folder + "/words.txt", std::ios::binary);
        int n = 0;
        for (std::string line; std::getline(in, line); ++n) {
            bool ascii = line.size() > 3;
            for (unsigned char c : line) ascii = ascii && c >= 0x20 && c < 0x80;
            if (!ascii) continue;
            list << line << "\r\n";
            if (n % 7 != 0) continue;
            if (n % 2 == 0) std::swap(line[1], line[2]);
            probes.push_back(line);
        }
        list.close();
        std::ofstream(folder + "/suffixes.txt", std::ios::binary) << "s\r\ned\r\ning\r\nly\r\n";
        int16_t session = ORTH_OpenSession();
        int32_t errLine = 0;
        KODA_CompressLexInit(session, path.c_str(), (folder + "/suffixes.txt").c_str(), 24941,
                             &errLine);
        KODA_CompressLexFile(session, (folder + "/words.txt").c_str(), &errLine);
        KODA_CompressLexEnd(session);
        ORTH_CloseSession(session);
    }
    ~Lexicon() {
        std::remove(path.c_str());
        std::remove((folder + "/words.txt").c_str());
        std::remove((folder + "/suffixes.txt").c_str());
        rmdir(folder.c_str());
    }
};

Lexicon& English() {
    static Lexicon lexicon;
    return lexicon;
}

// Each thread checks with a session of its own.
void BM_CheckWithOwnSession(benchmark::State& state) {
    const Lexicon& english = English();
    int16_t session = ORTH_OpenSession();
    if (session < 0 || ORTH_OpenLex(session, english.path.c_str()) < 0) {
        state.SkipWithError("cannot open the lexicon");
        return;
    }
    size_t next = static_cast<size_t>(state.thread_index()) * 997;
    char replacement[81];
    for (auto _ : state) {
        const std::string& word = english.probes[next++ % english.probes.size()];
        benchmark::DoNotOptimize(
            ORTH_CheckWord(session, word.c_str(), replacement, sizeof replacement));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    ORTH_CloseSession(session);
}
BENCHMARK(BM_CheckWithOwnSession)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

// Every thread checks with one shared session: its calls wait for one
// another, so this shows what sharing a session costs.
int16_t sharedSession = -1;

void BM_CheckWithSharedSession(benchmark::State& state) {
    const Lexicon& english = English();
    if (state.thread_index() == 0) {
        sharedSession = ORTH_OpenSession();
        ORTH_OpenLex(sharedSession, english.path.c_str());
    }
    size_t next = static_cast<size_t>(state.thread_index()) * 997;
    char replacement[81];
    for (auto _ : state) {
        const std::string& word = english.probes[next++ % english.probes.size()];
        benchmark::DoNotOptimize(
            ORTH_CheckWord(sharedSession, word.c_str(), replacement, sizeof replacement));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    if (state.thread_index() == 0) ORTH_CloseSession(sharedSession);
}
BENCHMARK(BM_CheckWithSharedSession)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
