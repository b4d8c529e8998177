#include "correct/real_words.h"

#include <algorithm>
#include <cmath>

#include "orth.h"

namespace orthcorrect {
namespace {

// Candidates that cost more than this to be read as the token are left out:
// no context of two words makes up for them.
constexpr double kMostCost = 13.0;
// Two edits are tried on short tokens only (fe for file), while their costs
// add up to at most this: on longer ones the pairs of edits are too many to
// try and seldom make a word.
constexpr double kMostTwoEditCost = 11.0;
constexpr size_t kLongestTwoEditToken = 3;
// The weight of a word's share among all words beside the pairs counted
// after a word (how readily the context counts back off).
constexpr double kBackoff = 20.0;
// The count given to a word that the context counts lack.
constexpr double kUnseenCount = 0.5;
// The weight of the words read in the same text in a word's share.
constexpr double kTextWeight = 0.3;
// The tokens whose candidates are kept from text to text.
constexpr size_t kMostCachedTokens = 20000;

// The endings of inflections (and of an adjective made of a noun).
constexpr std::string_view kInflections[] = {"s",   "es", "'s", "d",  "ed",
                                             "ing", "y",  "ly", "er", "r"};

// Whether one word is the other with an inflection's ending, or a plural
// and a possessive (administrators, administrator's).
bool Inflected(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() == a.size() + 1 && b.size() >= 3 && b.substr(b.size() - 2) == "'s" &&
        a.back() == 's' && a.substr(0, a.size() - 1) == b.substr(0, b.size() - 2)) {
        return true;
    }
    if (b.substr(0, a.size()) != a) return false;
    std::string_view ending = b.substr(a.size());
    return std::find(std::begin(kInflections), std::end(kInflections), ending) !=
           std::end(kInflections);
}

}  // namespace

RealWords::RealWords(int16_t session, const WordPriors& priors, const OcrModel& ocr,
                     std::function<double(std::string_view)> listedChance,
                     const std::unordered_map<std::string, int>& seen, uint64_t seenTotal,
                     RealWordCache& cache)
    : session_(session),
      priors_(priors),
      ocr_(ocr),
      listedChance_(std::move(listedChance)),
      seen_(seen),
      seenTotal_(seenTotal),
      candidates_(cache) {
    for (const Confusion& c : ocr_.confusions()) cheapestFirst_.push_back(&c);
    std::stable_sort(cheapestFirst_.begin(), cheapestFirst_.end(),
                     [](const Confusion* a, const Confusion* b) { return a->cost < b->cost; });
}

// Candidates must be words of the lists that the context counts know.
bool RealWords::Usable(const std::string& word) const {
    return !word.empty() && word.size() <= KODA_MAX_WORD && priors_.ContextCount(word) > 0 &&
           priors_.Level(word) != 0;
}

// Learned substitutions applied to a string, and again to what they make,
// cheapest first, while the sum of their costs stays within bounds.
void RealWords::AddVariants(const std::string& from, double cost, double budget, int edits,
                            std::unordered_set<std::string>& variants) {
    for (const Confusion* c : cheapestFirst_) {
        double total = cost + c->cost;
        if (total > budget) break;
        // The words one edit of a letter away from the token come from the
        // priors' search; a second edit is a letter dropped (fe for file).
        if (cost == 0 && edits == 1 && c->read.size() <= 1 && c->meant.size() <= 1) continue;
        if (cost > 0 && !c->read.empty()) continue;
        for (size_t j = 0; j + c->read.size() <= from.size(); ++j) {
            if (from.compare(j, c->read.size(), c->read) != 0) continue;
            std::string variant = from.substr(0, j) + c->meant + from.substr(j + c->read.size());
            if (variant.size() > KODA_MAX_WORD) continue;
            auto [tried, added] = tried_.insert(variant);
            if (added && Usable(variant)) variants.insert(variant);
            if (edits > 1 && total < kMostTwoEditCost) {
                AddVariants(variant, total, kMostTwoEditCost, edits - 1, variants);
            }
        }
    }
}

const std::vector<RealWordCandidate>& RealWords::CandidatesOf(const std::string& token) {
    auto known = candidates_.find(token);
    if (known != candidates_.end()) return known->second;
    if (candidates_.size() >= kMostCachedTokens) candidates_.clear();
    std::unordered_set<std::string> variants;
    tried_.clear();
    AddVariants(token, 0, kMostCost, token.size() <= kLongestTwoEditToken ? 2 : 1, variants);
    std::vector<NearWord> near;
    priors_.Near(token, 1, 1, 255, near);
    for (const NearWord& w : near) {
        if (Usable(w.word)) variants.insert(w.word);
    }
    std::vector<RealWordCandidate> list;
    for (const std::string& word : variants) {
        if (word == token || Inflected(token, word)) continue;
        double cost = ocr_.Cost(token, word);
        if (cost <= kMostCost) list.push_back({word, cost});
    }
    // Cheapest first: the dearer ones often need no scoring.
    std::sort(list.begin(), list.end(), [](const RealWordCandidate& a, const RealWordCandidate& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.word < b.word;
    });
    return candidates_.emplace(token, std::move(list)).first->second;
}

double RealWords::Share(std::string_view word) const {
    uint64_t total = priors_.ContextTotal();
    if (total == 0) return 0;
    double counted = (std::max(static_cast<double>(priors_.ContextCount(word)), kUnseenCount) /
                          static_cast<double>(total) +
                      listedChance_(word)) /
                     2;
    if (seenTotal_ == 0) return counted;
    auto seen = seen_.find(std::string(word));
    double inText = seen == seen_.end() ? 0 : seen->second;
    // The token's own reading is no evidence for it.
    if (word == current_ && inText > 0) inText -= 1;
    return (1 - kTextWeight) * counted + kTextWeight * inText / static_cast<double>(seenTotal_);
}

double RealWords::Follows(std::string_view first, std::string_view second) const {
    if (first.empty()) return std::log(Share(second));
    double firstCount = priors_.ContextCount(first);
    std::string pair = std::string(first) + " " + std::string(second);
    double pairCount = priors_.ContextCount(pair);
    return std::log((pairCount + kBackoff * Share(second)) / (firstCount + kBackoff));
}

bool RealWords::Best(const std::string& token, std::string_view left, std::string_view right,
                     std::string* word, double* confidence) {
    if (priors_.ContextTotal() == 0 || (left.empty() && right.empty())) return false;
    std::string key = std::string(left) + "\n" + token + "\n" + std::string(right);
    auto known = decided_.find(key);
    if (known == decided_.end()) known = decided_.emplace(key, Decide(token, left, right)).first;
    const Decision& decision = known->second;
    if (decision.word.empty()) return false;
    *word = decision.word;
    *confidence = decision.confidence;
    return true;
}

RealWords::Decision RealWords::Decide(const std::string& token, std::string_view left,
                                      std::string_view right) {
    const std::vector<RealWordCandidate>& candidates = CandidatesOf(token);
    if (candidates.empty()) return {};
    current_ = token;
    auto score = [&](const std::string& w, double cost) {
        double s = Follows(left, w) - cost;
        if (!right.empty()) s += Follows(w, right);
        return s;
    };
    double keep = score(token, ocr_.Cost(token, token));
    // A candidate scores at most -cost (no context is likelier than
    // certain); one that cannot win by the least margin of a change is
    // counted at that bound, which only lowers the winner's confidence.
    const double leastMargin = std::log(kRealWordLeastConfidence / (1 - kRealWordLeastConfidence));
    double best = keep, bounded = 0;
    size_t winner = candidates.size();
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (-candidates[k].cost < keep + leastMargin) {
            for (size_t j = k; j < candidates.size(); ++j)
                bounded += std::exp(-candidates[j].cost - keep);
            break;
        }
        double s = score(candidates[k].word, candidates[k].cost);
        scores_.push_back(s);
        if (s > best) {
            best = s;
            winner = k;
        }
    }
    current_ = {};
    Decision decision;
    if (winner < candidates.size() &&
        ORTH_CheckWord(session_, candidates[winner].word.c_str(), nullptr, 0) == KODA_CHECK_OK) {
        double total = std::exp(keep - best) + bounded * std::exp(keep - best);
        for (double s : scores_) total += std::exp(s - best);
        decision = {candidates[winner].word, 1 / total};
    }
    scores_.clear();
    return decision;
}

}  // namespace orthcorrect
