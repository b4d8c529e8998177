// Speed of the correction layer's search for the words near a token
// (WordPriors::Near) over the built English priors, with the distances that
// the ranking asks for: one edit for every word, two (three from nine
// letters) for the common ones. The tokens are words of the host's
// `american-english` list with one or two random edits (seed fixed): the
// usual case asks the same 64 tokens again and again, the each-once case a
// new token every time, so that none finds its part of the trie in the
// caches.
//
//   cmake -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORTH_BUILD_BENCH=ON
//   cmake --build build-bench --target orth_layer_bench && build-bench/bench/orth_layer_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "correct/word_priors.h"

namespace {

constexpr const char* kWordList = "/usr/share/dict/american-english";
constexpr size_t kEachOnceTokens = 4000;
constexpr size_t kUsualTokens = 64;
// The ranking's own settings: a far distance of three from this length,
// and the level of the common words.
constexpr size_t kThreeEditLetters = 9;
constexpr uint8_t kCommonLevel = 70;

// Lower-case words of letters a-z only.
std::vector<std::string> ListWords() {
    std::vector<std::string> words;
    std::ifstream in(kWordList);
    for (std::string line; std::getline(in, line);) {
        bool plain = !line.empty();
        for (char c : line) plain = plain && c >= 'a' && c <= 'z';
        if (plain) words.push_back(line);
    }
    return words;
}

std::string Edited(std::string word, std::mt19937& random) {
    int edits = 1 + static_cast<int>(random() % 2);
    for (int k = 0; k < edits && word.size() > 1; ++k) {
        size_t at = random() % word.size();
        auto letter = static_cast<char>('a' + random() % 26);
        switch (random() % 4) {
            case 0:
                word.insert(word.begin() + static_cast<long>(at), letter);
                break;
            case 1:
                word.erase(at, 1);
                break;
            case 2:
                word[at] = letter;
                break;
            default:
                if (at + 1 < word.size()) std::swap(word[at], word[at + 1]);
        }
    }
    return word;
}

struct Fixture {
    orthcorrect::WordPriors priors;
    std::vector<std::string> tokens;
    bool ready = false;
};

Fixture& Shared() {
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        std::string path = std::string(ORTH_MODELS) + "/en_US.priors";
        std::vector<std::string> words = ListWords();
        if (f->priors.Open(path) != orthcorrect::ModelStatus::kOk || words.empty()) return f;
        std::mt19937 random(23);
        for (size_t k = 0; k < kEachOnceTokens; ++k) {
            f->tokens.push_back(Edited(words[random() % words.size()], random));
        }
        f->ready = true;
        return f;
    }();
    return *fixture;
}

void BM_Near(benchmark::State& state, size_t tokens) {
    Fixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("no en_US.priors in the build, or no american-english list");
        return;
    }
    size_t next = 0, found = 0;
    std::vector<orthcorrect::NearWord> near;
    for (auto _ : state) {
        const std::string& token = f.tokens[next];
        next = (next + 1) % tokens;
        near.clear();
        int far = token.size() >= kThreeEditLetters ? 3 : 2;
        f.priors.Near(token, 1, far, kCommonLevel, near);
        found += near.size();
        benchmark::DoNotOptimize(near.data());
    }
    state.counters["words"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_Near, usual, kUsualTokens)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Near, each_once, kEachOnceTokens)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kEachOnceTokens);

}  // namespace

BENCHMARK_MAIN();
