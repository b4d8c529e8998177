// Real-word errors: a token read from print that is a word, but not the
// word that was printed (of for or, wil for will, fie for file).
//
// The candidates for a token are the words that the learned OCR confusions
// make of it in one substitution (and in two on a short token, the second a
// dropped letter: fe for file), and the words one edit away. Each
// word w, the token t among them, is scored by the words read next to it, L
// and R, and by the chance that w was read as t:
//   ln P(w | L) + ln P(R | w) - cost(t | w)
// where P(w | L) is the share of L's pairs in the context counts that go on
// with w, backed off to P(w) (the context counts, the word lists and the
// counted prose, raised for the words read elsewhere in the same text), and
// cost is the OCR model's. A word is not offered for its own inflection
// (image for images, tattooed for tattoo): whether prose wants one or the
// other is grammar, which pairs of words tell badly. A token is
// changed only when its best candidate holds nearly all of the chance; the
// threshold is strict, for a word that is a word is far more often right.
#ifndef ORTH_CORRECT_REAL_WORDS_H
#define ORTH_CORRECT_REAL_WORDS_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "correct/channel_model.h"
#include "correct/word_priors.h"

namespace orthcorrect {

// The least confidence of a real-word change, whatever the caller asks:
// chosen on the learning texts so that fewer than 1 in 1,000 of the words
// read correctly change, on prose and on technical pages.
inline constexpr double kRealWordLeastConfidence = 0.996;

// A word that a token may have been read for, and -ln P(token | word)
// under the OCR model.
struct RealWordCandidate {
    std::string word;
    double cost;
};
// The candidates of the tokens met so far (they depend on the models alone).
using RealWordCache = std::unordered_map<std::string, std::vector<RealWordCandidate>>;

class RealWords {
  public:
    // The words read correctly in the text (lower case) and how many there
    // are, which make the same words more likely elsewhere in it.
    // listedChance: P(word) of a lower-case word by the word lists and the
    // counted prose.
    RealWords(int16_t session, const WordPriors& priors, const OcrModel& ocr,
              std::function<double(std::string_view)> listedChance,
              const std::unordered_map<std::string, int>& seen, uint64_t seenTotal,
              RealWordCache& cache);

    // The word most likely printed where a lower-case token was read between
    // the lower-case words left and right (empty: none), and its share of
    // the chance beside the token's; false when no other word is likelier
    // than the token.
    bool Best(const std::string& token, std::string_view left, std::string_view right,
              std::string* word, double* confidence);

  private:
    struct Decision {
        std::string word;  // empty: the token stays
        double confidence = 0;
    };
    Decision Decide(const std::string& token, std::string_view left, std::string_view right);
    const std::vector<RealWordCandidate>& CandidatesOf(const std::string& token);
    void AddVariants(const std::string& from, double cost, double budget, int edits,
                     std::unordered_set<std::string>& variants);
    bool Usable(const std::string& word) const;
    // ln P(second | first) by the context counts, backed off to the share
    // of second; ln of second's share when first is empty.
    double Follows(std::string_view first, std::string_view second) const;
    double Share(std::string_view word) const;

    int16_t session_;
    const WordPriors& priors_;
    const OcrModel& ocr_;
    std::function<double(std::string_view)> listedChance_;
    const std::unordered_map<std::string, int>& seen_;
    uint64_t seenTotal_;
    std::string_view current_;  // the token being scored
    std::vector<const Confusion*> cheapestFirst_;
    std::unordered_set<std::string> tried_;  // the variants of a token made so far
    RealWordCache& candidates_;
    // What was decided for a token between two words, in this text.
    std::unordered_map<std::string, Decision> decided_;
    std::vector<double> scores_;
};

}  // namespace orthcorrect

#endif
