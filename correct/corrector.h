// The correction layer: ranked corrections for a word, and the corrections
// to apply to a text, over an engine session reached only through the
// exported ORTH_ functions.
//
// A candidate is ranked by a noisy-channel score, ln P(word) - cost, where
// P(word) comes from the word priors (the size of the smallest word list
// that holds the word, raised for words read correctly elsewhere in the
// text) and the cost is -ln P(observed | word) under a mixture of the OCR
// model and the typing model. Every candidate passes ORTH_CheckWord in the
// caller's session before it is offered, so the caller's lexicons,
// exclusions and auto-changes hold.
#ifndef ORTH_CORRECT_CORRECTOR_H
#define ORTH_CORRECT_CORRECTOR_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "correct/channel_model.h"
#include "correct/real_words.h"
#include "correct/word_priors.h"

namespace orthcorrect {

// Where a correction comes from. The values are those of the C interface.
enum class Source : uint16_t {
    kAutoChange = 1,  // an auto-change entry of the caller's lexicons
    kOcr = 2,         // a reading error of the OCR model
    kTyping = 3,      // a typing slip
    kEngine = 4,      // the engine's own suggestions
    kSplit = 5,       // words run together
    kStrayMark = 6,   // a stray ' or - between two words
    kRealWord = 7,    // a word read for another word
    kCase = 8,        // a small letter read as a capital
};
const char* SourceName(Source source);

struct Candidate {
    std::string word;   // Windows-1252, in the case of the observed word
    double confidence;  // 0 to 1
    Source source;
    double score;  // the noisy-channel score, ln P(word) - cost
};

struct TextCorrection {
    size_t offset;  // of the token in the text
    size_t length;
    std::string original;
    std::string replacement;
    double confidence;
    Source source;
};

// Ranking only reads a corrector; correcting a text rewrites what it learned
// of the text (the words read correctly, the tokens reported), which the
// ranking of later words uses too. A corrector is used from one thread at a
// time.
class Corrector {
  public:
    Corrector(int16_t session, WordPriors priors, OcrModel ocr);

    // Where the words ranked and the texts corrected come from: read from
    // print (the default) or typed. Each has its own weights of the error
    // models.
    void SetSource(TextSource source) { weights_ = &WeightsFor(source); }

    // The ranked candidates for a word, at most `most`, best first; the
    // confidences of a word's candidates add up to at most 1 (the rest is
    // the chance that the word is right as it is).
    std::vector<Candidate> Rank(std::string_view word, size_t most) const;

    // The corrections of a text whose confidence is at least minConfidence,
    // in text order; auto-changes always.
    std::vector<TextCorrection> CorrectText(std::string_view text, double minConfidence);

    // Weighs typing slips only: for a language that has no OCR model (the
    // corrector's OcrModel is then an empty one).
    void WeighTypingSlipsOnly() { typingOnly_ = true; }

    // The word priors of English, for a corrector of another language: a
    // reported token that is a common English word (a loan word, an English
    // phrase in the text) is changed only on overwhelming evidence.
    void KeepEnglishWords(WordPriors english) { english_ = std::move(english); }

    // A corrector of another language than English: the capital I of an
    // English sentence's first word (If, In, It) is no rule of its texts.
    void ReadAnotherLanguage() { englishText_ = false; }

  private:
    struct RankingContext;
    struct Scored;
    std::vector<Candidate> Rank(std::string_view word, size_t most,
                                const RankingContext& context) const;
    void Gather(const std::string& lower, bool capital,
                std::unordered_map<std::string, Scored>& found) const;
    void AddEngineSuggestions(const std::string& word,
                              std::unordered_map<std::string, Scored>& found) const;
    void AddConfusionVariants(const std::string& lower,
                              std::unordered_map<std::string, Scored>& found) const;
    void AddSplits(const std::string& lower, bool capital,
                   std::unordered_map<std::string, Scored>& found) const;
    double Prior(std::string_view lowerWord) const;
    double WordPrior(std::string_view lowerWord) const;
    // P(word) by the word lists and the counted prose alone.
    double ListedChance(std::string_view lowerWord) const;
    void Score(const std::string& lower, const RankingContext& context, Scored& candidate) const;
    double Association(std::string_view first, std::string_view second) const;
    double ContextBonus(std::string_view key, const RankingContext& context) const;
    // The form of a candidate that the session accepts, or nothing.
    bool Accepted(const std::string& form, std::string* accepted, bool* caseChanged) const;
    double KeepScore(std::string_view lower, const RankingContext& context) const;
    // The chance that a token the language's prose uses is right as it is.
    double CountedKeepScore(std::string_view lower) const;
    double OcrShare(const RankingContext& context) const;
    // Two words joined by a stray ' or -, split, when the join is far less
    // likely than the two words: the split and its confidence.
    bool StrayMarkSplit(std::string_view word, std::string* split, double* confidence) const;
    bool CommonEnglishWord(const std::string& lower) const;
    // Whether the session holds a hyphenated word whole, not only its parts.
    bool HeldWhole(const std::string& word) const;

    // Whether a change of a reported token is safe enough to make.
    bool SafeChange(std::string_view text, size_t offset, size_t length, const Candidate& best,
                    double minConfidence);
    // Words read correctly raise the prior of the same word elsewhere.
    void NoteCorrectWord(std::string_view word);
    void ForgetText() {
        seen_.clear();
        seenTotal_ = 0;
        flagged_.clear();
    }

    int16_t session_;
    WordPriors priors_;
    OcrModel ocr_;
    const ChannelWeights* weights_ = &WeightsFor(TextSource::kRead);
    // For a reported token: more likely right as it is where the lists miss
    // many words of the language's prose.
    bool poorCoverage_ = false;
    double poorCoverageKeepBonus_ = 0;
    double levelChance_[256] = {};               // P(word) of a word of each list size
    std::unordered_map<std::string, int> seen_;  // lower-case words read correctly
    uint64_t seenTotal_ = 0;
    bool textPrior_ = true;  // whether the words read in the text raise priors
    std::unordered_map<std::string, int> flagged_;  // lower-case tokens reported in the text
    // No OCR model of the language: every error is a typing slip.
    bool typingOnly_ = false;
    WordPriors english_;  // empty: none
    bool englishText_ = true;
    RealWordCache realWordCandidates_;
};

// Lower-case Windows-1252.
std::string ToLower(std::string_view word);

}  // namespace orthcorrect

#endif
