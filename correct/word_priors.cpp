#include "correct/word_priors.h"

#include <algorithm>
#include <memory>

#include "orth.h"

namespace orthcorrect {
namespace {

// The search keeps a row a character of a word.
constexpr size_t kMostCharacters = KODA_MAX_WORD;

}  // namespace

ModelStatus WordPriors::Open(const std::string& path) {
    ModelStatus status = file_.Open(path, kPriorsKind);
    if (status != ModelStatus::kOk) return status;
    trie_ = file_.Section(kTrieTag);
    std::string_view levels = file_.Section(kLevelsTag);
    std::string_view total = file_.Section(kTotalTag);
    std::string_view contextTotal = file_.Section(kContextTotalTag);
    std::string_view unlisted = file_.Section(kUnlistedTag);
    if (trie_.empty() || trie_.size() % kNodeSize != 0 || levels.size() != 4 * 256 ||
        total.size() != 8 || contextTotal.size() != 8 ||
        (!unlisted.empty() && unlisted.size() != 8) || !counts_.Open(file_, kCountTags) ||
        !context_.Open(file_, kContextTags)) {
        file_ = ModelFile();
        return ModelStatus::kBadFormat;
    }
    nodeCount_ = static_cast<uint32_t>(trie_.size() / kNodeSize);
    for (size_t level = 0; level < 256; ++level) {
        wordsAtLevel_[level] = LoadU32(levels.data() + 4 * level);
    }
    totalCount_ = LoadU64(total.data());
    contextTotal_ = LoadU64(contextTotal.data());
    unlistedCount_ = unlisted.empty() ? 0 : std::min(LoadU64(unlisted.data()), totalCount_);
    return ModelStatus::kOk;
}

double WordPriors::UnlistedShare() const {
    if (totalCount_ == 0) return 0;
    return static_cast<double>(unlistedCount_) / static_cast<double>(totalCount_);
}

// A walk down the trie, a child found by binary search at each character.
uint8_t WordPriors::Level(std::string_view lowerWord) const {
    if (nodeCount_ == 0) return 0;
    Node node = NodeAt(0);
    for (char c : lowerWord) {
        auto key = static_cast<unsigned char>(c);
        uint32_t lo = node.firstChild, hi = node.firstChild + node.children;
        while (lo < hi) {
            uint32_t mid = lo + (hi - lo) / 2;
            if (NodeAt(mid).character < key) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo == node.firstChild + node.children) return 0;
        node = NodeAt(lo);
        if (node.character != key) return 0;
    }
    return node.level;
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
    if (nodeCount_ == 0 || word.size() > kMostCharacters || nearDistance < 0 ||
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
    Visit(*search, NodeAt(0), 0);
}

void WordPriors::Visit(Search& s, const Node& node, size_t depth) const {
    const size_t n = s.word.size();
    int distance = s.rows[depth][n];
    if (node.level != 0 &&
        (distance <= s.nearDistance || (distance <= s.maxDistance && node.level <= s.maxLevel))) {
        s.out->push_back({std::string(s.path, depth), node.level, static_cast<uint8_t>(distance)});
    }
    if (depth + 1 >= kMostCharacters + 4) return;
    for (uint32_t k = 0; k < node.children; ++k) {
        Node child = NodeAt(node.firstChild + k);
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
        Visit(s, child, depth + 1);
    }
}

}  // namespace orthcorrect
