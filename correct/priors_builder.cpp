/*
 * Turns word levels and counts into the bytes of a priors model file. The two parsers fill
 * WordCounts from text; BuildPriors then flattens the listed words into a trie of 12-byte nodes
 * and hands it to a ModelWriter with the level sizes, the totals and two key tables. The byte
 * order of the words matters throughout: BuildTrie groups neighbouring words by it, and KeyTable
 * searches by it.
 */
#include "correct/priors_builder.h"

#include <algorithm>
#include <vector>

#include "correct/model_text.h"
#include "correct/word_priors.h"
#include "orth.h"
#include "orth_chars.h"

namespace orthcorrect {
namespace {

constexpr std::string_view kCountsMagic = "#orth-counts 1";
constexpr std::string_view kContextMagic = "#orth-bigrams 1";

// Starts from empty counts, so a wrong first line leaves none behind. Lines that ParseWordNumber
// refuses are skipped without an error, and the limit of UINT32_MAX lets the count be narrowed
// without loss.
bool ParseCounts(std::string_view text, std::string_view magic, size_t longest,
                 WordCounts* counts) {
    counts->counts.clear();
    counts->total = 0;
    return ForEachModelLine(text, magic, [&](std::string_view line) {
        std::string_view word;
        uint64_t count = 0;
        if (!ParseWordNumber(line, longest, UINT32_MAX, &word, &count)) return;
        counts->counts[std::string(word)] = static_cast<uint32_t>(count);
        counts->total += count;
    });
}

// Level 0 means that no word ends at the node. The starting bounds are the neutral values for min
// and max, so that the first real value replaces them.
struct BuiltNode {
    uint32_t firstChild = 0;
    uint16_t children = 0;
    unsigned char character = 0;
    uint8_t level = 0;
    uint8_t minLevel = 255;
    uint8_t shortest = 255;
    uint8_t longest = 0;
};

// The trie is laid out breadth first from the sorted words: a node's
// children are the groups of words that share its prefix and one more
// character, and they are stored side by side.
std::vector<BuiltNode> BuildTrie(const std::vector<std::pair<std::string, uint8_t>>& words) {
    struct Pending {
        uint32_t node;
        uint32_t lo, hi;  // the words below the node
        uint32_t depth;
    };
    std::vector<BuiltNode> nodes(1);
    std::vector<uint32_t> lengthOf(1, 0);
    std::vector<Pending> queue{{0, 0, static_cast<uint32_t>(words.size()), 0}};
    for (size_t q = 0; q < queue.size(); ++q) {
        // Taken as a copy because push_back below may move the queue's storage; nodes are reached
        // by index for the same reason.
        Pending p = queue[q];
        uint32_t lo = p.lo;
        // The words below a node share its prefix, so one that ends here is the shortest and sorts
        // first. For a, ab, b the root gets nodes 1 (a) and 2 (b); node 1 takes a's level and gets
        // node 3 for ab.
        if (lo < p.hi && words[lo].first.size() == p.depth)
            nodes[p.node].level = words[lo++].second;
        nodes[p.node].firstChild = static_cast<uint32_t>(nodes.size());
        while (lo < p.hi) {
            auto c = static_cast<unsigned char>(words[lo].first[p.depth]);
            uint32_t hi = lo;
            while (hi < p.hi && static_cast<unsigned char>(words[hi].first[p.depth]) == c) ++hi;
            uint32_t child = static_cast<uint32_t>(nodes.size());
            nodes.emplace_back();
            nodes.back().character = c;
            ++nodes[p.node].children;
            queue.push_back({child, lo, hi, p.depth + 1});
            lo = hi;
        }
    }
    std::vector<uint8_t> depth(nodes.size(), 0);
    for (const Pending& p : queue) depth[p.node] = static_cast<uint8_t>(p.depth);
    // The bounds of a node's words, gathered from the leaves up: children
    // come after their parents in the breadth-first order.
    for (size_t k = nodes.size(); k-- > 0;) {
        BuiltNode& node = nodes[k];
        // Lengths are of whole words, counted from the root. With a at level 3 and ab at level 7,
        // the node of a ends with minLevel 3, shortest 1 and longest 2.
        if (node.level != 0) {
            node.minLevel = std::min(node.minLevel, node.level);
            node.shortest = std::min(node.shortest, depth[k]);
            node.longest = std::max(node.longest, depth[k]);
        }
        for (uint32_t c = node.firstChild; c < node.firstChild + node.children; ++c) {
            node.minLevel = std::min(node.minLevel, nodes[c].minLevel);
            node.shortest = std::min(node.shortest, nodes[c].shortest);
            node.longest = std::max(node.longest, nodes[c].longest);
        }
    }
    return nodes;
}

}  // namespace

bool ParseWordCounts(std::string_view text, WordCounts* counts) {
    return ParseCounts(text, kCountsMagic, KODA_MAX_WORD, counts);
}

bool ParseContextCounts(std::string_view text, WordCounts* counts) {
    // The limit allows two words of the greatest length and the space between them.
    if (!ParseCounts(text, kContextMagic, 2 * KODA_MAX_WORD + 1, counts)) return false;
    // The total is of the words in lower case: a pair is counted with its
    // two words, and a Capitalised word's uses are among its lower-case one's.
    counts->total = 0;
    for (const auto& [key, count] : counts->counts) {
        if (key.find(' ') == std::string::npos &&
            !orthchars::IsUpper(static_cast<unsigned char>(key[0]))) {
            counts->total += count;
        }
    }
    return true;
}

std::string BuildPriors(const std::map<std::string, uint8_t>& levels, const WordCounts& counts,
                        const WordCounts& context) {
    std::vector<std::pair<std::string, uint8_t>> words;
    uint32_t wordsAtLevel[256] = {};
    for (const auto& [word, level] : levels) {
        // Level 0 is dropped because the trie uses it for a node without a word; an empty word
        // would put its level on the root.
        if (word.empty() || word.size() > KODA_MAX_WORD || level == 0) continue;
        words.emplace_back(word, level);
        ++wordsAtLevel[level];
    }
    std::string trie;
    for (const BuiltNode& node : BuildTrie(words)) {
        AppendU32(trie, node.firstChild);
        AppendU16(trie, node.children);
        trie.push_back(static_cast<char>(node.character));
        trie.push_back(static_cast<char>(node.level));
        trie.push_back(static_cast<char>(node.minLevel));
        trie.push_back(static_cast<char>(node.shortest));
        trie.push_back(static_cast<char>(node.longest));
        trie.push_back('\0');
    }
    std::string perLevel;
    for (uint32_t n : wordsAtLevel) AppendU32(perLevel, n);
    std::string total;
    AppendU64(total, counts.total);
    // Sums the uses of counted words that have no level: with cat 5 and zog 2 counted and cat
    // alone listed, it is 2.
    uint64_t unlistedCount = 0;
    for (const auto& [word, count] : counts.counts) {
        auto listed = levels.find(word);
        if (listed == levels.end() || listed->second == 0) unlistedCount += count;
    }
    std::string unlisted;
    AppendU64(unlisted, unlistedCount);
    ModelWriter writer(kPriorsKind);
    writer.Add(kTrieTag, std::move(trie));
    writer.Add(kLevelsTag, std::move(perLevel));
    writer.Add(kTotalTag, std::move(total));
    writer.Add(kUnlistedTag, std::move(unlisted));
    KeyTable::Write({counts.counts.begin(), counts.counts.end()}, kCountTags, writer);
    // Without context counts the total is 0 and the table below is empty, yet it is still written
    // with its one offset, so that KeyTable::Open accepts it.
    std::string contextTotal;
    AppendU64(contextTotal, context.total);
    writer.Add(kContextTotalTag, std::move(contextTotal));
    KeyTable::Write({context.counts.begin(), context.counts.end()}, kContextTags, writer);
    return writer.Bytes();
}

}  // namespace orthcorrect
