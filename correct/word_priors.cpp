#include "correct/word_priors.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

#include "correct/model_text.h"
#include "orth.h"

namespace orthcorrect {
namespace {

constexpr std::string_view kCountsMagic = "#orth-counts 1";
// The search keeps a row a character of a word.
constexpr size_t kMostCharacters = KODA_MAX_WORD;

}  // namespace

bool WordPriors::Parse(std::string_view text) {
    words_.clear();
    levels_.clear();
    nodes_.clear();
    bool ok = ForEachModelLine(text, kPriorsMagic, [&](std::string_view line) {
        std::string_view word;
        uint64_t level = 0;
        if (!ParseWordNumber(line, kMostCharacters, UINT8_MAX, &word, &level)) return;
        // Out-of-order or repeated lines are passed over: the trie needs a
        // sorted list.
        if (!words_.empty() && word <= words_.back()) return;
        words_.emplace_back(word);
        levels_.push_back(static_cast<uint8_t>(level));
    });
    if (ok) BuildTrie();
    return ok;
}

bool WordPriors::Load(const std::string& path) {
    std::string text;
    return ReadModelFile(path, &text) && Parse(text);
}

bool WordPriors::LoadCounts(const std::string& path) {
    std::string text;
    return ReadModelFile(path, &text) && ParseCounts(text);
}

bool WordPriors::ParseCounts(std::string_view text) {
    counts_.clear();
    totalCount_ = 0;
    return ForEachModelLine(text, kCountsMagic, [&](std::string_view line) {
        std::string_view word;
        uint64_t count = 0;
        if (!ParseWordNumber(line, kMostCharacters, UINT32_MAX, &word, &count)) return;
        counts_[std::string(word)] = static_cast<uint32_t>(count);
        totalCount_ += count;
    });
}

uint32_t WordPriors::Count(std::string_view lowerWord) const {
    auto found = counts_.find(std::string(lowerWord));
    return found == counts_.end() ? 0 : found->second;
}

// A walk down the trie, a child found by binary search at each character.
uint8_t WordPriors::Level(std::string_view lowerWord) const {
    if (nodes_.empty()) return 0;
    uint32_t node = 0;
    for (char c : lowerWord) {
        const Node& parent = nodes_[node];
        auto first = nodes_.begin() + parent.firstChild;
        auto last = first + parent.children;
        auto child =
            std::lower_bound(first, last, static_cast<unsigned char>(c),
                             [](const Node& n, unsigned char k) { return n.character < k; });
        if (child == last || child->character != static_cast<unsigned char>(c)) return 0;
        node = static_cast<uint32_t>(child - nodes_.begin());
    }
    uint32_t entry = nodes_[node].entry;
    return entry == kNoEntry ? 0 : levels_[entry];
}

// The trie is laid out breadth first from the sorted words: a node's
// children are the groups of words that share its prefix and one more
// character, and they are stored side by side.
void WordPriors::BuildTrie() {
    struct Pending {
        uint32_t node;
        uint32_t lo, hi;  // the words below the node
        uint32_t depth;
    };
    nodes_.push_back({0, kNoEntry, 0, 0, 255, 255, 0});
    std::vector<Pending> queue{{0, 0, static_cast<uint32_t>(words_.size()), 0}};
    for (size_t q = 0; q < queue.size(); ++q) {
        Pending p = queue[q];
        uint32_t lo = p.lo;
        if (lo < p.hi && words_[lo].size() == p.depth) nodes_[p.node].entry = lo++;
        nodes_[p.node].firstChild = static_cast<uint32_t>(nodes_.size());
        while (lo < p.hi) {
            unsigned char c = static_cast<unsigned char>(words_[lo][p.depth]);
            uint32_t hi = lo;
            while (hi < p.hi && static_cast<unsigned char>(words_[hi][p.depth]) == c) ++hi;
            uint32_t child = static_cast<uint32_t>(nodes_.size());
            nodes_.push_back({0, kNoEntry, 0, c, 255, 255, 0});
            ++nodes_[p.node].children;
            queue.push_back({child, lo, hi, p.depth + 1});
            lo = hi;
        }
    }
    // The bounds of a node's words, gathered from the leaves up: children
    // come after their parents in the breadth-first order.
    for (size_t k = nodes_.size(); k-- > 0;) {
        Node& node = nodes_[k];
        if (node.entry != kNoEntry) {
            node.minLevel = std::min(node.minLevel, levels_[node.entry]);
            auto length = static_cast<uint8_t>(words_[node.entry].size());
            node.shortest = std::min(node.shortest, length);
            node.longest = std::max(node.longest, length);
        }
        for (uint32_t c = node.firstChild; c < node.firstChild + node.children; ++c) {
            node.minLevel = std::min(node.minLevel, nodes_[c].minLevel);
            node.shortest = std::min(node.shortest, nodes_[c].shortest);
            node.longest = std::max(node.longest, nodes_[c].longest);
        }
    }
}

// The state of one distance search: rows[d] is the distance row after d
// characters of the trie path.
struct WordPriors::Search {
    std::string_view word;
    int nearDistance;
    int maxDistance;  // the far distance, for the words of at most maxLevel
    uint8_t maxLevel;
    int rows[kMostCharacters + 4][kMostCharacters + 1];
    char path[kMostCharacters + 4];
    std::vector<NearWord>* out;
};

void WordPriors::Near(std::string_view word, int nearDistance, int farDistance, uint8_t farLevel,
                      std::vector<NearWord>& out) const {
    if (nodes_.empty() || word.size() > kMostCharacters || nearDistance < 0 ||
        farDistance < nearDistance || farDistance > 3) {
        return;
    }
    auto search = std::make_unique<Search>();
    search->word = word;
    search->nearDistance = nearDistance;
    search->maxDistance = farDistance;
    search->maxLevel = farLevel;
    search->out = &out;
    for (size_t j = 0; j <= word.size(); ++j) search->rows[0][j] = static_cast<int>(j);
    Visit(*search, 0, 0);
}

void WordPriors::Visit(Search& s, uint32_t nodeIndex, size_t depth) const {
    const Node& node = nodes_[nodeIndex];
    const size_t n = s.word.size();
    int distance = s.rows[depth][n];
    if (node.entry != kNoEntry &&
        (distance <= s.nearDistance ||
         (distance <= s.maxDistance && levels_[node.entry] <= s.maxLevel))) {
        s.out->push_back({node.entry, static_cast<uint8_t>(s.rows[depth][n])});
    }
    if (depth + 1 >= kMostCharacters + 4) return;
    for (uint32_t k = 0; k < node.children; ++k) {
        uint32_t childIndex = node.firstChild + k;
        const Node& child = nodes_[childIndex];
        // Below a node of only rare words, the near distance is the limit.
        int limit = child.minLevel > s.maxLevel ? s.nearDistance : s.maxDistance;
        if (child.longest + limit < static_cast<int>(n) || child.shortest > n + limit) continue;
        char c = static_cast<char>(child.character);
        const int* prev = s.rows[depth];
        int* row = s.rows[depth + 1];
        row[0] = static_cast<int>(depth + 1);
        int best = row[0];
        for (size_t j = 1; j <= n; ++j) {
            int cost = s.word[j - 1] == c ? 0 : 1;
            int value = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
            if (depth >= 1 && j >= 2 && s.word[j - 1] == s.path[depth - 1] && s.word[j - 2] == c) {
                value = std::min(value, s.rows[depth - 1][j - 2] + 1);
            }
            row[j] = value;
            best = std::min(best, value);
        }
        // A row's smallest value grows by at most one a row, so a
        // transposition (one more than a value two rows back) cannot bring
        // a row above the limit back under it.
        if (best > limit) continue;
        s.path[depth] = c;
        Visit(s, childIndex, depth + 1);
    }
}

}  // namespace orthcorrect
