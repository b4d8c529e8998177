#include "suffixes.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace orthtool {
namespace {

constexpr size_t kKeyLength = CLEX_KEY_LENGTH;

// What the front coding leaves of each word to be written as literals: the
// part of its tail (the characters after the three-byte key) beyond the
// characters it shares with the tail of the word before it in its segment.
// Only the end of that part can be replaced by a suffix code.
std::vector<std::string> LiteralParts(const std::vector<std::string>& words) {
    std::vector<std::string> parts;
    parts.reserve(words.size());
    std::string previousKey;
    std::string previousTail;
    for (const std::string& word : words) {
        std::string key = word.substr(0, kKeyLength);
        std::string tail = word.size() > kKeyLength ? word.substr(kKeyLength) : "";
        if (key != previousKey) previousTail.clear();
        auto shared = static_cast<size_t>(ClexKeptPrefix(tail.c_str(), previousTail.c_str()));
        parts.push_back(tail.substr(shared));
        previousKey = std::move(key);
        previousTail = std::move(tail);
    }
    return parts;
}

struct Candidate {
    std::string suffix;
    std::vector<int32_t> words;  // the literal parts that end with it
    bool chosen = false;
};

// Every ending of at most 8 characters of every literal part, with the
// parts it ends. An ending that begins with '#' would read as a comment line
// of the suffix file and is left out.
std::vector<Candidate> CollectCandidates(const std::vector<std::string>& parts) {
    std::vector<Candidate> candidates;
    std::unordered_map<std::string, size_t> index;
    for (size_t w = 0; w < parts.size(); ++w) {
        const std::string& part = parts[w];
        for (size_t length = 1; length <= kLongestSuffix && length <= part.size(); ++length) {
            std::string ending = part.substr(part.size() - length);
            if (ending[0] == '#') continue;
            auto [slot, added] = index.emplace(ending, candidates.size());
            if (added) candidates.push_back({ending, {}, false});
            candidates[slot->second].words.push_back(static_cast<int32_t>(w));
        }
    }
    return candidates;
}

// Chooses up to `count` suffixes for one table. A simple suffix of length L
// replaces L literals and the end byte by one code byte, an extended one by
// two; a word saves what its best suffix saves (the compressor takes the
// longest suffix that ends the part, which is always the best one), so a
// candidate gains what it saves beyond the words' current savings. Gains
// only shrink as suffixes are chosen, so a candidate whose gain, made
// current, still leads the queue is the best choice (lazy greedy).
std::vector<std::string> ChooseTable(std::vector<Candidate>& candidates,
                                     std::vector<int32_t>& saved, size_t count, int32_t codeBytes) {
    auto gainOf = [&](const Candidate& c) {
        int64_t perWord = static_cast<int64_t>(c.suffix.size()) + 1 - codeBytes;
        int64_t gain = 0;
        for (int32_t w : c.words) gain += std::max<int64_t>(0, perWord - saved[w]);
        return gain;
    };
    using Entry = std::pair<int64_t, size_t>;  // gain, candidate
    // Ties go to the lower candidate number, so the choice is the same on
    // every run.
    auto less = [](const Entry& a, const Entry& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(less)> queue(less);
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!candidates[i].chosen) queue.push({gainOf(candidates[i]), i});
    }

    std::vector<std::string> table;
    while (table.size() < count && !queue.empty()) {
        Entry top = queue.top();
        queue.pop();
        int64_t gain = gainOf(candidates[top.second]);
        if (gain <= 0) continue;
        if (!queue.empty() && less({gain, top.second}, queue.top())) {
            queue.push({gain, top.second});
            continue;
        }
        Candidate& chosen = candidates[top.second];
        chosen.chosen = true;
        int32_t perWord = static_cast<int32_t>(chosen.suffix.size()) + 1 - codeBytes;
        for (int32_t w : chosen.words) saved[w] = std::max(saved[w], perWord);
        table.push_back(chosen.suffix);
    }
    return table;
}

}  // namespace

SuffixTables DeriveSuffixes(const std::vector<std::string>& sortedWords) {
    std::vector<std::string> parts = LiteralParts(sortedWords);
    std::vector<Candidate> candidates = CollectCandidates(parts);
    std::vector<int32_t> saved(parts.size(), 0);
    SuffixTables tables;
    tables.simple = ChooseTable(candidates, saved, kSimpleSuffixes, 1);
    tables.extended = ChooseTable(candidates, saved, kExtendedSuffixes, 2);
    return tables;
}

}  // namespace orthtool
