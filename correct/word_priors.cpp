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

namespace {

// Beyond every limit, and small enough to add to.
constexpr int kFar = 1 << 10;

// The fewest insertions or deletions that make a length of `length` one
// from `shortest` to `longest`.
int LengthGap(int length, int shortest, int longest) {
    if (length < shortest) return shortest - length;
    if (length > longest) return length - longest;
    return 0;
}

}  // namespace

// The characters that can follow a node, for its children of common
// words (searched to the far distance) and of rare ones.
struct WordPriors::Reach {
    // A set of byte values.
    struct Characters {
        uint64_t bits[4] = {};

        void Add(unsigned char c) { bits[c >> 6] |= uint64_t{1} << (c & 63); }
        void AddAll() { bits[0] = bits[1] = bits[2] = bits[3] = ~uint64_t{0}; }
        bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63) & 1) != 0; }
    };
    Characters common, rare;

    bool Allows(unsigned char c, bool rareBelow) const {
        return (rareBelow ? rare : common).Has(c);
    }
};

// The state of one distance search: rows[d] is the distance row after d
// characters of the trie path. A row searched under a limit holds only the
// cells within the limit of its diagonal (a cell further off is more than
// the limit from the start), with kFar on either side of them; every cell
// it holds is exact where its distance is within the limit, and over the
// limit where it is not. The limit never grows down the trie, so a row's
// cells are computed from cells of the rows above that are held.
struct WordPriors::Search {
    std::string_view word;
    int nearDistance;
    int maxDistance;  // the far distance, for the words of at most maxLevel
    uint8_t maxLevel;
    int rows[kMostCharacters + 4][kMostCharacters + 2];
    char path[kMostCharacters + 4];
    std::vector<NearWord>* out;

    int Length() const { return static_cast<int>(word.size()); }

    // The smallest cell of the row after `depth` characters, held under
    // `limit`.
    int Smallest(size_t depth, int limit) const {
        const int d = static_cast<int>(depth);
        const int* row = rows[depth];
        int smallest = row[0];
        for (int j = std::max(1, d - limit); j <= std::min(Length(), d + limit); ++j) {
            smallest = std::min(smallest, row[j]);
        }
        return smallest;
    }

    // The characters whose next row can come within `limit` of the row
    // after `depth` characters, whose smallest cell is `smallest`. Under
    // the limit every character can; at it, a cell that adds an edit is
    // over it, so only a character that matches the word after a cell at
    // the limit can. A transposition ending in the next row adds one edit
    // to a cell of the row above whose cell below (one deletion away) is
    // then within the limit, so its character is among those.
    Reach::Characters Reaching(size_t depth, int smallest, int limit) const {
        Reach::Characters reaching;
        if (smallest < limit) {
            reaching.AddAll();
            return reaching;
        }
        const int d = static_cast<int>(depth), n = Length();
        const int* row = rows[depth];
        for (int m = std::max(0, d - limit); m <= std::min(n - 1, d + limit); ++m) {
            if (row[m] <= limit) reaching.Add(static_cast<unsigned char>(word[m]));
        }
        return reaching;
    }
};

void WordPriors::Near(std::string_view word, int nearDistance, int farDistance, uint8_t farLevel,
                      std::vector<NearWord>& out) const {
    if (nodeCount_ == 0 || word.size() > kMostCharacters || nearDistance < 0 ||
        farDistance < nearDistance || farDistance > 3) {
        return;
    }
    // Not value-initialised: a search reads only the cells it has written.
    std::unique_ptr<Search> search(new Search);
    search->word = word;
    search->nearDistance = nearDistance;
    search->maxDistance = farDistance;
    search->maxLevel = farLevel;
    search->out = &out;
    for (size_t j = 0; j <= word.size(); ++j) search->rows[0][j] = static_cast<int>(j);
    search->rows[0][word.size() + 1] = kFar;
    Visit(*search, NodeAt(0), 0, farDistance);
}

void WordPriors::Visit(Search& s, const Node& node, size_t depth, int limit) const {
    const int n = s.Length();
    const int d = static_cast<int>(depth);
    // The row holds the last cell only when it lies within the limit.
    int distance = n <= d + limit && d <= n + limit ? s.rows[depth][n] : kFar;
    if (node.level != 0 && distance <= limit &&
        (distance <= s.nearDistance || (distance <= s.maxDistance && node.level <= s.maxLevel))) {
        s.out->push_back({std::string(s.path, depth), node.level, static_cast<uint8_t>(distance)});
    }
    if (depth + 1 >= kMostCharacters + 4 || node.children == 0) return;
    // Below a node of only rare words, the near distance is the limit.
    const int smallest = s.Smallest(depth, limit);
    Reach reach{s.Reaching(depth, smallest, limit), {}};
    reach.rare =
        s.nearDistance < limit ? s.Reaching(depth, smallest, s.nearDistance) : reach.common;
    const uint32_t end = node.firstChild + node.children;
    for (uint32_t index = node.firstChild; index < end; ++index) {
        const char* bytes = trie_.data() + static_cast<size_t>(index) * kNodeSize;
        // The character, and whether the node holds only words rarer than
        // the far distance's level: most children end there.
        bool rare = static_cast<uint8_t>(bytes[8]) > s.maxLevel;
        if (reach.Allows(static_cast<unsigned char>(bytes[6]), rare)) {
            Descend(s, index, depth, limit);
        }
    }
}

void WordPriors::Descend(Search& s, uint32_t index, size_t depth, int limit) const {
    const int n = s.Length();
    Node child = NodeAt(index);
    const int childLimit = child.minLevel > s.maxLevel ? s.nearDistance : limit;
    if (child.longest + childLimit < n || child.shortest > n + childLimit) return;
    const int i = static_cast<int>(depth) + 1;  // the child's row
    const int* prev = s.rows[depth];
    const int* before = depth >= 1 ? s.rows[depth - 1] : nullptr;
    const char last = depth >= 1 ? s.path[depth - 1] : '\0';
    int* row = s.rows[depth + 1];
    const char c = static_cast<char>(child.character);
    const int lo = std::max(1, i - childLimit), hi = std::min(n, i + childLimit);
    // The fewest edits of any word below: a path to a cell of this row, then
    // at least the difference of what is left of the two words. A
    // transposition that steps over the row costs no less than the path
    // through the cell beside it.
    const int shortestLeft = child.shortest - i, longestLeft = child.longest - i;
    int fewest = i + LengthGap(n, shortestLeft, longestLeft);
    row[0] = i;
    if (lo > 1 && lo <= n + 1) row[lo - 1] = kFar;
    for (int j = lo; j <= hi; ++j) {
        int cost = s.word[j - 1] == c ? 0 : 1;
        int value = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
        if (before != nullptr && j >= 2 && s.word[j - 1] == last && s.word[j - 2] == c) {
            value = std::min(value, before[j - 2] + 1);
        }
        row[j] = value;
        fewest = std::min(fewest, value + LengthGap(n - j, shortestLeft, longestLeft));
    }
    if (hi < n) row[hi + 1] = kFar;
    if (fewest > childLimit) return;
    s.path[depth] = c;
    Visit(s, child, depth + 1, childLimit);
}

}  // namespace orthcorrect
