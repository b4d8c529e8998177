#include "correct/corrector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "correct/read_case.h"
#include "orth.h"
#include "orth_chars.h"
#include "orth_text.h"

namespace orthcorrect {

struct Corrector::RankingContext {
    double ocrShare;          // of the OCR model in the mixture of error models
    double keepBonus;         // for the word being ranked: more likely right as it is
    std::string left, right;  // the lower-case words read next to it, or empty
};

struct Corrector::Scored {
    std::string form;  // lower case, or the engine's own form
    Source source = Source::kOcr;
    bool fromEngine = false;
    uint8_t distance = 3;
    double score = -1e9;
};

namespace {

// Suggestion depths asked of the engine: the edit stages, and every lexicon.
constexpr int16_t kEngineDepths[] = {10, 30};
// Candidates one edit away come from all the word priors, two edits away
// from the words of the lists up to this size.
constexpr uint8_t kCommonLevel = 70;
// A long word read badly is often three edits from its original (ii for ll
// and a letter lost): from this many letters on, the common words three
// edits away are candidates too. Shorter words have so many of them that
// the search and the alignments cost more than they find.
constexpr size_t kThreeEditLetters = 9;
// How many candidates get the full alignment, and how many are checked.
constexpr size_t kMostAligned = 80;
constexpr size_t kMostChecked = 40;
// Confusion variants outside the priors that are checked with the engine.
constexpr size_t kMostUnlistedVariants = 12;

// The share of running text that the words of each word list size cover
// (the words of a list that no smaller list holds); a word of a size gets
// an equal part of its share.
struct LevelShare {
    uint8_t level;
    double share;
};
constexpr LevelShare kLevelShares[] = {
    {35, 0.90}, {50, 0.05}, {70, 0.025}, {80, 0.015}, {95, 0.01},
};
constexpr double kOtherLevelShare = 0.01;
// P(word) for a word that no list holds, such as a word of the caller's own.
constexpr double kUnlistedChance = 2e-9;
// The share of the words read correctly in the same text (when there is
// one) in the mixture of the priors; the counted prose and the word list
// sizes share the rest as the source's weights say.
constexpr double kTextWeight = 0.3;
// The chance that a reported word is right as it is (a name, a term): an
// unknown word of that many letters.
constexpr double kKeepBase = -11.0;
constexpr double kKeepPerLetter = -1.0;
constexpr double kRepeatedKeepBonus = 4.0;
// That chance was set for lists that hold nearly all the words of their
// language's prose (English's miss about one counted word in 100). Where
// the lists miss more, a reported token is more often a word they lack:
// its chance grows with the share they miss, and a token that the prose
// uses has its own prior. (Where they miss few, the counted words that they
// lack are mostly names and the prose's own misspellings: the lists decide.)
constexpr double kWellCoveredShare = 0.02;
// A word that the session accepts only Capitalised or in capitals, offered
// for a word in lower case.
constexpr double kCaseChangePenalty = 4.0;
// A Capitalised word inside a sentence is more likely a name than a misread.
constexpr double kCapitalisedKeepBonus = 3.0;

// The context model: the weight of the association of a candidate with the
// words next to it, its bounds, and the smoothing of a pair's count (in
// words) toward the share of its second word.
constexpr double kContextWeight = 2.0;
constexpr double kMostContextBonus = 4.0;
constexpr double kMostContextPenalty = 1.0;
constexpr double kContextSmoothing = 20.0;
constexpr double kUnseenContextCount = 0.5;
constexpr double kUnseenPairPenalty = 4.0;

// Windows-1252, its cases paired letter by letter (Š and š, Ÿ and ÿ).
bool IsLetter(unsigned char c) {
    return orthchars::IsLetter(c);
}
bool IsUpper(unsigned char c) {
    return orthchars::IsUpper(c);
}
bool IsWordCharacter(unsigned char c) {
    return IsLetter(c) || orthchars::IsDigit(c);
}
bool IsJoiner(unsigned char c) {
    return orthchars::IsApostrophe(c) || c == '-';
}
unsigned char Lower(unsigned char c) {
    return orthchars::PairLower(c);
}
unsigned char Upper(unsigned char c) {
    return orthchars::PairUpper(c);
}

enum class CasePattern { kAsIs, kCapital, kCapitals };

CasePattern PatternOf(std::string_view word) {
    size_t letters = 0, upper = 0;
    for (char c : word) {
        auto u = static_cast<unsigned char>(c);
        if (!IsLetter(u)) continue;
        ++letters;
        if (IsUpper(u)) ++upper;
    }
    if (letters >= 2 && upper == letters) return CasePattern::kCapitals;
    if (!word.empty() && IsUpper(static_cast<unsigned char>(word[0])) && upper == 1) {
        return CasePattern::kCapital;
    }
    return CasePattern::kAsIs;
}

std::string ApplyPattern(CasePattern pattern, std::string word) {
    if (pattern == CasePattern::kCapitals) {
        for (char& c : word) c = static_cast<char>(Upper(static_cast<unsigned char>(c)));
    } else if (pattern == CasePattern::kCapital && !word.empty()) {
        word[0] = static_cast<char>(Upper(static_cast<unsigned char>(word[0])));
    }
    return word;
}

// A score that stands for no chance at all.
constexpr double kNoChance = 1e9;

// ln(e^a + e^b), stable for scores far apart.
double LogAdd(double a, double b) {
    double high = std::max(a, b);
    return high + std::log1p(std::exp(std::min(a, b) - high));
}

// ln(e^-a * share + e^-b * (1 - share)), stable for large costs.
double MixtureCost(double ocr, double typing, double ocrShare) {
    double a = ocr - std::log(ocrShare);
    double b = typing - std::log(1 - ocrShare);
    double low = std::min(a, b);
    if (!std::isfinite(low)) return low;
    return low - std::log(std::exp(low - a) + std::exp(low - b));
}

// Parts of a split that may have one letter: a, and I where the token has
// a capital.
bool OneLetterWord(std::string_view part, bool capital) {
    return part == "a" || (part == "i" && capital);
}

// Words run together by a lost blank are mostly short ones (inthe, itis);
// two long words together are more often a compound the lists lack.
constexpr double kCompoundPenaltyPerLetter = 2.0;
constexpr size_t kShortPart = 3;

double CompoundPenalty(std::string_view joined) {
    size_t space = joined.find(' ');
    if (space == std::string_view::npos) return 0;
    size_t shorter = std::min(space, joined.size() - space - 1);
    return shorter > kShortPart
               ? kCompoundPenaltyPerLetter * static_cast<double>(shorter - kShortPart)
               : 0;
}

// Closed-class words (articles, pronouns, prepositions, conjunctions,
// auxiliaries) that a hyphenated compound seldom has as a part, while two
// words joined by a stray mark often do (to-your, The-GNU, of-the). Left out
// are he and she (she-bear) and what, if and then (what-if, then-current).
constexpr std::string_view kClosedClassWords[] = {
    "a",    "an",    "the",   "this", "that",  "these", "those", "i",     "you",    "we",  "they",
    "him",  "us",    "them",  "my",   "your",  "his",   "its",   "our",   "their",  "of",  "to",
    "in",   "on",    "at",    "by",   "for",   "with",  "from",  "into",  "about",  "and", "or",
    "but",  "than",  "nor",   "is",   "are",   "was",   "were",  "be",    "been",   "has", "have",
    "had",  "do",    "does",  "did",  "will",  "would", "can",   "could", "should", "may", "might",
    "must", "shall", "which", "who",  "where", "there",
};
// Those that do begin compounds (in-place, on-line, by-product, at-risk) or
// end them (built-in, set-up, add-on, check-out).
constexpr std::string_view kCompoundFirstParts[] = {"in", "on", "by", "at"};
constexpr std::string_view kCompoundLastParts[] = {"in", "on", "by", "to"};
// Compounds of closed-class words beyond those (and a- before a word in
// -ing: a-hunting).
constexpr std::string_view kClosedClassCompounds[] = {
    "to-do",    "for-profit", "would-be", "must-have", "can-do", "do-nothing", "has-been",
    "have-not", "have-nots",  "may-day",  "a-ha",      "is-a",   "has-a",
};
// What follows the apostrophe of a contraction or a possessive.
constexpr std::string_view kApostropheEndings[] = {"s",  "t", "d",  "ll", "re",
                                                   "ve", "m", "em", "st"};
// The confidence of a stray-mark split: a hyphen with a closed-class word on
// one side or on both, an apostrophe with no contraction's ending after it.
constexpr double kStrayHyphenOneSide = 0.9;
constexpr double kStrayHyphenBothSides = 0.97;
constexpr double kStrayApostrophe = 0.9;

// Whether one word is the other with letters added at its start or end
// (mlocate and locate, uncompress and uncompressed): the shape of a term
// made from a common word, which a misreading seldom has.
constexpr size_t kShortestStem = 4;
constexpr size_t kLongestAffix = 3;
bool EdgeAffixed(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (a.size() < kShortestStem || b.size() - a.size() > kLongestAffix || a.size() == b.size()) {
        return false;
    }
    return b.substr(0, a.size()) == a || b.substr(b.size() - a.size()) == a;
}

// A change of a token that looks technical, or of a term the text repeats,
// needs a confidence of at least this.
constexpr double kOverwhelming = 0.9999;
// The English words that a text of another language keeps: those of the
// lists of common words, of four letters or more (a shorter one, yon or
// cin, is one misread letter from words of any language: von, ein).
constexpr uint8_t kCommonEnglishLevel = 50;
constexpr size_t kShortestEnglishWord = 4;

// Characters next to a token that make it part of a path, an option, a
// file or program name, an identifier or an address.
bool TechnicalNeighbour(unsigned char c) {
    return c == '_' || c == '/' || c == '\\' || c == '.' || c == '-' || c == '=' || c == '@' ||
           c == '~' || c == '$' || c == '<' || c == '>' || c == '(' || c == '[' || c == '{' ||
           c == '#' || c == '%' || c == '+' || c == ':' || orthchars::IsDigit(c);
}

template <size_t N>
bool Listed(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool AllLetters(std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
        return IsLetter(static_cast<unsigned char>(c));
    });
}

}  // namespace

const char* SourceName(Source source) {
    switch (source) {
        case Source::kAutoChange:
            return "auto-change";
        case Source::kOcr:
            return "ocr";
        case Source::kTyping:
            return "typing";
        case Source::kEngine:
            return "engine";
        case Source::kSplit:
            return "split";
        case Source::kStrayMark:
            return "stray-mark";
        case Source::kRealWord:
            return "real-word";
        case Source::kCase:
            return "case";
    }
    return "unknown";
}

std::string ToLower(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    return lower;
}

Corrector::Corrector(int16_t session, WordPriors priors, OcrModel ocr)
    : session_(session), priors_(std::move(priors)), ocr_(std::move(ocr)) {
    for (size_t level = 0; level < 256; ++level) {
        uint32_t words = priors_.WordsAtLevel(static_cast<uint8_t>(level));
        double share = kOtherLevelShare;
        for (const LevelShare& s : kLevelShares) {
            if (s.level == level) share = s.share;
        }
        levelChance_[level] = words == 0 ? 0 : share / static_cast<double>(words);
    }
    double unlisted = priors_.UnlistedShare();
    poorCoverage_ = unlisted > kWellCoveredShare;
    if (poorCoverage_) poorCoverageKeepBonus_ = std::log(unlisted / kWellCoveredShare);
}

void Corrector::NoteCorrectWord(std::string_view word) {
    ++seen_[ToLower(word)];
    ++seenTotal_;
}

double Corrector::ListedChance(std::string_view lowerWord) const {
    uint8_t level = priors_.Level(lowerWord);
    double listed = level == 0 ? kUnlistedChance : levelChance_[level];
    double counted = priors_.TotalCount() == 0 ? listed
                                               : static_cast<double>(priors_.Count(lowerWord)) /
                                                     static_cast<double>(priors_.TotalCount());
    return weights_->countedShare * counted + (1 - weights_->countedShare) * listed;
}

double Corrector::WordPrior(std::string_view lowerWord) const {
    double chance = ListedChance(lowerWord);
    if (seenTotal_ > 0 && textPrior_) {
        auto seen = seen_.find(std::string(lowerWord));
        double inText = seen == seen_.end() ? 0 : seen->second / static_cast<double>(seenTotal_);
        chance = (1 - kTextWeight) * chance + kTextWeight * inText;
    }
    return std::log(chance);
}

// Two words have the product of their priors.
double Corrector::Prior(std::string_view lowerWord) const {
    size_t space = lowerWord.find(' ');
    if (space == std::string_view::npos) return WordPrior(lowerWord);
    return WordPrior(lowerWord.substr(0, space)) + WordPrior(lowerWord.substr(space + 1));
}

double Corrector::KeepScore(std::string_view lower, const RankingContext& context) const {
    double score =
        kKeepBase + kKeepPerLetter * static_cast<double>(lower.size()) + context.keepBonus;
    auto repeated = flagged_.find(std::string(lower));
    if (repeated != flagged_.end() && repeated->second > 1) {
        score += kRepeatedKeepBonus * std::log2(static_cast<double>(repeated->second));
    }
    return LogAdd(score, CountedKeepScore(lower)) + poorCoverageKeepBonus_;
}

// Where the lists cover the prose poorly, a token that the prose uses though
// no list holds it (an inflection or a compound the list lacks, a loan
// word) is most likely right as it stands: it has its own prior, as a
// candidate has.
double Corrector::CountedKeepScore(std::string_view lower) const {
    if (!poorCoverage_ || priors_.Count(lower) == 0) return -kNoChance;
    return WordPrior(lower);
}

// ln P(second | first) / P(second) under the context counts, the pair's
// count smoothed toward the second word's share, within bounds: how much
// likelier the pair is than the two words apart.
double Corrector::Association(std::string_view first, std::string_view second) const {
    uint64_t total = priors_.ContextTotal();
    if (first.empty() || second.empty() || total == 0) return 0;
    double firstCount = priors_.ContextCount(first);
    double secondShare =
        std::max(static_cast<double>(priors_.ContextCount(second)), kUnseenContextCount) /
        static_cast<double>(total);
    std::string pair = std::string(first) + " " + std::string(second);
    double pairCount = priors_.ContextCount(pair);
    double value = std::log((pairCount + kContextSmoothing * secondShare) /
                            ((firstCount + kContextSmoothing) * secondShare));
    return std::clamp(value, -kMostContextPenalty, kMostContextBonus);
}

// The words next to a candidate, and between the two words of a split.
double Corrector::ContextBonus(std::string_view key, const RankingContext& context) const {
    size_t space = key.find(' ');
    std::string_view first = key.substr(0, space);
    std::string_view last = space == std::string_view::npos ? key : key.substr(space + 1);
    double bonus = Association(context.left, first) + Association(last, context.right);
    if (space == std::string_view::npos) return kContextWeight * bonus;
    bonus += Association(first, last);
    // Two words that the prose never has side by side are more likely one
    // word the lists lack (maintainership) than two run together.
    bool unseen = priors_.ContextTotal() != 0 && priors_.ContextCount(key) == 0;
    return kContextWeight * bonus - (unseen ? kUnseenPairPenalty : 0);
}

// Without a reading-error model of the language, every error is a typing
// slip.
double Corrector::OcrShare(const RankingContext& context) const {
    return typingOnly_ ? 0.0 : context.ocrShare;
}

void Corrector::Score(const std::string& lower, const RankingContext& context,
                      Scored& candidate) const {
    std::string key = ToLower(candidate.form);
    double ocr = ocr_.Cost(lower, key);
    double typing = TypingCost(lower, key, weights_->typing);
    double ocrShare = OcrShare(context);
    candidate.score = Prior(key) - MixtureCost(ocr, typing, ocrShare) - CompoundPenalty(key) +
                      ContextBonus(key, context);
    if (candidate.source == Source::kOcr || candidate.source == Source::kEngine) {
        bool typed = typing + std::log(ocrShare / (1 - ocrShare)) < ocr;
        if (!candidate.fromEngine || candidate.distance <= 2) {
            candidate.source = typed ? Source::kTyping : Source::kOcr;
        }
    }
}

bool Corrector::Accepted(const std::string& form, std::string* accepted, bool* caseChanged) const {
    char replacement[KODA_WORD_BUFFER];
    size_t start = 0;
    accepted->clear();
    *caseChanged = false;
    // A candidate of two words is accepted when each word is.
    while (start <= form.size()) {
        size_t space = form.find(' ', start);
        if (space == std::string::npos) space = form.size();
        std::string part = form.substr(start, space - start);
        if (part.empty() || part.size() > KODA_MAX_WORD) return false;
        if (part == "i" && space < form.size()) part = "I";  // the pronoun, split from a token
        replacement[0] = '\0';
        int16_t result = ORTH_CheckWord(session_, part.c_str(), replacement,
                                        static_cast<int16_t>(sizeof replacement));
        if (result == (KODA_CHECK_MISSPELLED | KODA_CHECK_CAPITALIZATION) &&
            replacement[0] != '\0') {
            part = replacement;  // the word exists Capitalised or in capitals
            *caseChanged = true;
        } else if (result != KODA_CHECK_OK) {
            return false;
        }
        if (!accepted->empty()) accepted->push_back(' ');
        *accepted += part;
        start = space + 1;
    }
    return true;
}

bool Corrector::HeldWhole(const std::string& word) const {
    if (ORTH_GetOption(session_, KODA_OPT_SPLIT_HYPHENATED) != 1) {
        return ORTH_CheckWord(session_, word.c_str(), nullptr, 0) == KODA_CHECK_OK;
    }
    ORTH_SetOption(session_, KODA_OPT_SPLIT_HYPHENATED, 0);
    bool held = ORTH_CheckWord(session_, word.c_str(), nullptr, 0) == KODA_CHECK_OK;
    ORTH_SetOption(session_, KODA_OPT_SPLIT_HYPHENATED, 1);
    return held;
}

bool Corrector::StrayMarkSplit(std::string_view word, std::string* split,
                               double* confidence) const {
    size_t mark = std::string_view::npos;
    for (size_t k = 0; k < word.size(); ++k) {
        if (!IsJoiner(static_cast<unsigned char>(word[k]))) continue;
        if (mark != std::string_view::npos) return false;  // one mark, two parts
        mark = k;
    }
    if (mark == std::string_view::npos) return false;
    std::string_view left = word.substr(0, mark), right = word.substr(mark + 1);
    if (!AllLetters(left) || !AllLetters(right)) return false;
    std::string lowerLeft = ToLower(left), lowerRight = ToLower(right);
    bool capital = IsUpper(static_cast<unsigned char>(word[0]));
    if ((left.size() == 1 && !OneLetterWord(lowerLeft, capital)) ||
        (right.size() == 1 && !OneLetterWord(lowerRight, false))) {
        return false;
    }
    if (word[mark] == '-') {
        std::string lowerWord = ToLower(word);
        if (Listed(kClosedClassCompounds, lowerWord) ||
            (lowerLeft == "a" && lowerRight.size() > 3 &&
             lowerRight.compare(lowerRight.size() - 3, 3, "ing") == 0)) {
            return false;
        }
        bool closedLeft =
            Listed(kClosedClassWords, lowerLeft) && !Listed(kCompoundFirstParts, lowerLeft);
        bool closedRight =
            Listed(kClosedClassWords, lowerRight) && !Listed(kCompoundLastParts, lowerRight);
        if (HeldWhole(std::string(word))) return false;
        // Two other words are left joined: prose writes many compounds both
        // ways (hard disk, lower-case), so that the words are seen apart
        // tells little.
        if (!closedLeft && !closedRight) return false;
        *confidence = closedLeft && closedRight ? kStrayHyphenBothSides : kStrayHyphenOneSide;
    } else {
        if (Listed(kApostropheEndings, lowerRight)) return false;
        *confidence = kStrayApostrophe;
    }
    bool caseChanged = false;
    std::string parts = std::string(left) + " " + std::string(right);
    return Accepted(parts, split, &caseChanged) && !caseChanged;
}

void Corrector::AddEngineSuggestions(const std::string& word,
                                     std::unordered_map<std::string, Scored>& found) const {
    char list[KODA_SUGGESTION_BUFFER];
    for (int16_t depth : kEngineDepths) {
        int16_t count = 0;
        uint16_t scores[KODA_MAX_SUGGESTIONS] = {};
        list[0] = '\0';
        ORTH_Suggest(session_, word.c_str(), list, static_cast<int32_t>(sizeof list), depth, &count,
                     scores);
        const char* entry = list;
        for (int16_t i = 0; i < count; ++i) {
            std::string suggestion = entry;
            entry += suggestion.size() + 1;
            std::string key = ToLower(suggestion);
            auto [it, added] = found.try_emplace(key);
            if (added) {
                it->second.form = suggestion;
                it->second.source =
                    suggestion.find(' ') != std::string::npos ? Source::kSplit : Source::kEngine;
            }
            it->second.fromEngine = true;
        }
    }
}

// Learned substitutions applied once to the observed token: the variants
// that the priors hold, and the cheapest of the others, which may be words of
// the caller's own lexicons.
void Corrector::AddConfusionVariants(const std::string& lower,
                                     std::unordered_map<std::string, Scored>& found) const {
    std::vector<std::pair<double, std::string>> unlisted;
    for (size_t j = 0; j <= lower.size(); ++j) {
        for (const Confusion& c : ocr_.confusions()) {
            if (j + c.read.size() > lower.size() || lower.compare(j, c.read.size(), c.read) != 0) {
                continue;
            }
            std::string variant = lower.substr(0, j) + c.meant + lower.substr(j + c.read.size());
            if (variant.empty() || variant.size() > KODA_MAX_WORD) continue;
            if (found.count(variant) != 0) continue;
            if (priors_.Level(variant) != 0) {
                found.try_emplace(variant).first->second.form = variant;
            } else {
                unlisted.emplace_back(c.cost, std::move(variant));
            }
        }
    }
    std::sort(unlisted.begin(), unlisted.end());
    for (size_t k = 0; k < unlisted.size() && k < kMostUnlistedVariants; ++k) {
        auto [it, added] = found.try_emplace(unlisted[k].second);
        if (added) it->second.form = unlisted[k].second;
    }
}

// Words run together, and two words joined by a stray ' or -.
void Corrector::AddSplits(const std::string& lower, bool capital,
                          std::unordered_map<std::string, Scored>& found) const {
    for (size_t cut = 1; cut < lower.size(); ++cut) {
        std::string left = lower.substr(0, cut);
        bool stray = IsJoiner(static_cast<unsigned char>(lower[cut]));
        std::string right = lower.substr(stray ? cut + 1 : cut);
        if (right.empty()) continue;
        auto usable = [&](const std::string& part) {
            if (part.size() == 1 && !OneLetterWord(part, &part == &left && capital)) return false;
            return priors_.Level(part) != 0;
        };
        if (!usable(left) || !usable(right)) continue;
        std::string joined = left + " " + right;
        Scored& candidate = found[joined];
        candidate.form = joined;
        candidate.source = stray ? Source::kStrayMark : Source::kSplit;
    }
}

void Corrector::Gather(const std::string& lower, bool capital,
                       std::unordered_map<std::string, Scored>& found) const {
    std::vector<NearWord> near;
    int farDistance = lower.size() >= kThreeEditLetters ? 3 : 2;
    priors_.Near(lower, 1, farDistance, kCommonLevel, near);
    // The full alignment is dear: the nearest and most common words get it.
    auto bound = [&](const NearWord& w) { return WordPrior(w.word) - 3.0 * w.distance; };
    if (near.size() > kMostAligned) {
        // Each bound is computed once and kept as a double: recomputed inside
        // the comparison, x87 code (32-bit x86) may give one word two values
        // of different precision, and nth_element then runs off the range.
        std::vector<std::pair<double, NearWord>> keyed;
        keyed.reserve(near.size());
        for (const NearWord& w : near) keyed.emplace_back(bound(w), w);
        std::nth_element(keyed.begin(), keyed.begin() + kMostAligned, keyed.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        near.clear();
        for (size_t i = 0; i < kMostAligned; ++i) near.push_back(keyed[i].second);
    }
    for (const NearWord& w : near) {
        const std::string& word = w.word;
        if (word == lower) continue;
        auto [it, added] = found.try_emplace(word);
        if (added) it->second.form = word;
        it->second.distance = std::min(it->second.distance, w.distance);
    }
    AddConfusionVariants(lower, found);
    AddSplits(lower, capital, found);
}

// A word asked about may have been typed or read, whatever the text's
// source: its mixture leaves room for the other model.
std::vector<Candidate> Corrector::Rank(std::string_view word, size_t most) const {
    return Rank(word, most, RankingContext{weights_->wordOcrShare, 0, {}, {}});
}

std::vector<Candidate> Corrector::Rank(std::string_view word, size_t most,
                                       const RankingContext& context) const {
    std::vector<Candidate> ranked;
    if (word.empty() || word.size() > KODA_MAX_WORD || most == 0) return ranked;
    std::string given(word);
    char replacement[KODA_WORD_BUFFER] = {};
    int16_t result = ORTH_CheckWord(session_, given.c_str(), replacement,
                                    static_cast<int16_t>(sizeof replacement));
    if (result < 0) return ranked;
    if ((result & KODA_CHECK_AUTO_CHANGE) != 0 && replacement[0] != '\0') {
        ranked.push_back({replacement, 1.0, Source::kAutoChange, 0.0});
        if (ranked.size() >= most) return ranked;
    }

    std::string lower = ToLower(given);
    std::unordered_map<std::string, Scored> found;
    Gather(lower, IsUpper(static_cast<unsigned char>(given[0])), found);
    AddEngineSuggestions(given, found);
    std::vector<Scored> list;
    list.reserve(found.size());
    for (auto& [key, candidate] : found) {
        if (key == lower) continue;
        Score(lower, context, candidate);
        list.push_back(std::move(candidate));
    }
    std::sort(list.begin(), list.end(), [](const Scored& a, const Scored& b) {
        return a.score != b.score ? a.score > b.score : a.form < b.form;
    });

    CasePattern pattern = PatternOf(given);
    double keep = KeepScore(lower, context);
    std::vector<Scored> accepted;
    // The engine's own suggestions are checked whatever the budget: in a
    // session with small lexicons most words of the priors fail the check.
    size_t checks = 0;
    for (size_t k = 0; k < list.size() && accepted.size() < most; ++k) {
        if (!list[k].fromEngine && checks++ >= kMostChecked) continue;
        std::string form = ApplyPattern(pattern, list[k].form);
        std::string checked;
        bool caseChanged = false;
        if (!Accepted(form, &checked, &caseChanged) || checked == given) continue;
        if (caseChanged) list[k].score -= kCaseChangePenalty;
        bool repeated = false;
        for (const Candidate& c : ranked) repeated = repeated || c.word == checked;
        if (repeated) continue;
        list[k].form = checked;
        accepted.push_back(list[k]);
        ranked.push_back({checked, 0.0, list[k].source, list[k].score});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
        if ((a.source == Source::kAutoChange) != (b.source == Source::kAutoChange)) {
            return a.source == Source::kAutoChange;
        }
        return a.score > b.score;
    });
    // Confidences: each candidate's share of the chance, beside the chance
    // that the word is right as it is.
    double top = keep;
    for (const Scored& c : accepted) top = std::max(top, c.score);
    double total = std::exp(keep - top);
    for (const Scored& c : accepted) total += std::exp(c.score - top);
    for (Candidate& c : ranked) {
        if (c.source != Source::kAutoChange) c.confidence = std::exp(c.score - top) / total;
    }
    // A stray mark between two words outranks what the scores say: the
    // others share the chance that is left.
    std::string split;
    double splitConfidence = 0;
    if (StrayMarkSplit(given, &split, &splitConfidence)) {
        std::erase_if(ranked, [&](const Candidate& c) { return c.word == split; });
        for (Candidate& c : ranked) {
            if (c.source != Source::kAutoChange) c.confidence *= 1 - splitConfidence;
        }
        auto at = std::find_if(ranked.begin(), ranked.end(),
                               [](const Candidate& c) { return c.source != Source::kAutoChange; });
        ranked.insert(at, {split, splitConfidence, Source::kStrayMark, 0.0});
        if (ranked.size() > most) ranked.resize(most);
    }
    return ranked;
}

namespace {

struct Token {
    size_t offset, length;
    int16_t result;
    std::string replacement;
    bool capitalisedInSentence;  // Capitalised, and not the first word of a sentence
    size_t index;                // among all the words of the text
};

// A word of the text, and whether the session accepts it.
struct TextWord {
    size_t offset, length;
    bool accepted;
};

// The lower-case word next to words[index] (before it or after it) when the
// session accepts it and only blanks, or one line end, stand between them.
std::string Neighbour(std::string_view text, const std::vector<TextWord>& words, size_t index,
                      bool before) {
    if (before ? index == 0 : index + 1 >= words.size()) return {};
    const TextWord& here = words[index];
    const TextWord& other = words[before ? index - 1 : index + 1];
    if (!other.accepted) return {};
    size_t from = before ? other.offset + other.length : here.offset + here.length;
    size_t to = before ? here.offset : other.offset;
    int lineEnds = 0;
    for (size_t k = from; k < to; ++k) {
        char c = text[k];
        if (c == '\n') ++lineEnds;
        if ((c != ' ' && c != '\t' && c != '\r' && c != '\n') || lineEnds > 1) return {};
    }
    return ToLower(text.substr(other.offset, other.length));
}

bool StartsSentence(std::string_view text, size_t offset) {
    while (offset > 0) {
        auto c = static_cast<unsigned char>(text[--offset]);
        if (c == '.' || c == '!' || c == '?' || c == ':') return true;
        if (IsWordCharacter(c) || c == ',' || c == ';') return false;
    }
    return true;
}

// Names written with capitals inside (McDonald, PostScript): left alone.
bool HasInnerCapital(std::string_view word) {
    for (size_t k = 1; k < word.size(); ++k) {
        if (IsUpper(static_cast<unsigned char>(word[k])) &&
            !IsUpper(static_cast<unsigned char>(word[k - 1]))) {
            return true;
        }
    }
    return false;
}

// Whether a token looks technical: digits or a mark inside, or a path,
// option or file name around it.
bool TechnicalSpot(std::string_view text, size_t offset, size_t length) {
    std::string_view word = text.substr(offset, length);
    bool technical = std::any_of(word.begin(), word.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return orthchars::IsDigit(u) || IsJoiner(u);
    });
    if (offset > 0 && TechnicalNeighbour(static_cast<unsigned char>(text[offset - 1]))) {
        technical = true;
    }
    // After a token, a period, colon or hyphen is technical only inside a
    // name (file.txt, host:port); before a blank it ends a sentence or clause.
    size_t end = offset + length;
    if (end < text.size()) {
        auto next = static_cast<unsigned char>(text[end]);
        bool followed =
            end + 1 < text.size() && IsWordCharacter(static_cast<unsigned char>(text[end + 1]));
        if (next == '_' || next == '/' || next == '\\' || next == '=' || next == '@' ||
            next == '(' || next == '[' ||
            ((next == '.' || next == ':' || next == '-') && followed)) {
            technical = true;
        }
    }
    return technical;
}

// A first part of compounds that share their last (Ein- und Ausgabe), or a
// word broken at a line's end: a token with a hyphen and then a blank after
// it, which is no whole word to correct.
bool HangingPart(std::string_view text, size_t offset, size_t length) {
    size_t end = offset + length;
    if (end >= text.size() || text[end] != '-') return false;
    if (end + 1 == text.size()) return true;
    char next = text[end + 1];
    return next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

// Words that the session accepts but that were read for others: a word that
// the OCR confusions make of another which its neighbours want far more, and
// a small letter read as a capital inside a sentence.
void AddReadWordCorrections(std::string_view text, const std::vector<TextWord>& words,
                            RealWords& realWords, int16_t session, const WordPriors& priors,
                            bool englishText, double minConfidence,
                            std::vector<TextCorrection>& corrections) {
    auto capitalisedInSentence = [&](const TextWord& w) {
        return PatternOf(text.substr(w.offset, w.length)) == CasePattern::kCapital &&
               !StartsSentence(text, w.offset);
    };
    std::unordered_map<std::string, int> capitalised;  // by the lower-case form
    for (const TextWord& w : words) {
        if (capitalisedInSentence(w)) ++capitalised[ToLower(text.substr(w.offset, w.length))];
    }
    double leastRealWord = std::max(minConfidence, kRealWordLeastConfidence);
    for (size_t k = 0; k < words.size(); ++k) {
        const TextWord& w = words[k];
        std::string word(text.substr(w.offset, w.length));
        if (!w.accepted || !AllLetters(word) || TechnicalSpot(text, w.offset, w.length)) continue;
        std::string left = Neighbour(text, words, k, true);
        std::string right = Neighbour(text, words, k, false);
        std::string replacement;
        double confidence = 0;
        if (std::none_of(word.begin(), word.end(),
                         [](char c) { return IsUpper(static_cast<unsigned char>(c)); })) {
            if (englishText) confidence = CapitalIConfidence(word, text.substr(0, w.offset));
            if (confidence > 0) {
                if (confidence >= minConfidence) {
                    corrections.push_back({w.offset, w.length, word,
                                           ApplyPattern(CasePattern::kCapital, word), confidence,
                                           Source::kCase});
                }
                continue;
            }
            if (realWords.Best(word, left, right, &replacement, &confidence) &&
                confidence >= leastRealWord) {
                corrections.push_back(
                    {w.offset, w.length, word, replacement, confidence, Source::kRealWord});
            }
            continue;
        }
        if (!capitalisedInSentence(w)) continue;
        bool leftSmall =
            !left.empty() && !IsUpper(static_cast<unsigned char>(text[words[k - 1].offset]));
        bool rightCapitalised = k + 1 < words.size() && capitalisedInSentence(words[k + 1]);
        size_t lineStart = text.find_last_not_of(" \t", w.offset == 0 ? 0 : w.offset - 1);
        bool firstOfLine =
            w.offset == 0 || lineStart == std::string_view::npos || text[lineStart] == '\n';
        CaseContext context{firstOfLine, leftSmall ? std::string_view(left) : std::string_view(),
                            right, rightCapitalised, capitalised[ToLower(word)] - 1};
        confidence = SmallLetterConfidence(session, priors, word, context);
        if (confidence > 0 && confidence >= minConfidence) {
            corrections.push_back(
                {w.offset, w.length, word, ToLower(word), confidence, Source::kCase});
        }
    }
}

}  // namespace

// A token that looks technical (digits, a mark inside, a path, option or
// file name around it), or that the text repeats, is changed only on
// overwhelming evidence; and a change onto a word read elsewhere in the
// text that only adds or drops letters at an end must hold without the
// prior of the words read in the text, which would otherwise pull a rare
// term onto a common word nearby (mlocate -> locate).
bool Corrector::SafeChange(std::string_view text, size_t offset, size_t length,
                           const Candidate& best, double minConfidence) {
    std::string_view word = text.substr(offset, length);
    bool technical = TechnicalSpot(text, offset, length);
    auto repeated = flagged_.find(ToLower(word));
    if (repeated != flagged_.end() && repeated->second > 1) technical = true;
    if ((technical || CommonEnglishWord(ToLower(word))) && best.confidence < kOverwhelming) {
        return false;
    }

    std::string lowerBest = ToLower(best.word);
    if (seenTotal_ == 0 || seen_.count(lowerBest) == 0) return true;
    if (!EdgeAffixed(ToLower(word), lowerBest)) return true;
    textPrior_ = false;
    std::vector<Candidate> without =
        Rank(word, 1, RankingContext{weights_->textOcrShare, 0, {}, {}});
    textPrior_ = true;
    return !without.empty() && without[0].word == best.word &&
           without[0].confidence >= minConfidence;
}

bool Corrector::CommonEnglishWord(const std::string& lower) const {
    uint8_t level = english_.Level(lower);
    return level != 0 && level <= kCommonEnglishLevel && lower.size() >= kShortestEnglishWord;
}

std::vector<TextCorrection> Corrector::CorrectText(std::string_view text, double minConfidence) {
    ForgetText();
    std::vector<Token> tokens;
    // Tokens that the session accepts part by part, but two words joined by
    // a stray hyphen.
    std::vector<TextCorrection> strays;
    std::vector<TextWord> words;
    // The words by the engine's rule for text read from print: letters and
    // digits, with single apostrophes or hyphens between them.
    const auto size = static_cast<int32_t>(text.size());
    int32_t length = 0;
    for (int32_t offset = OrthTextJoinedWord(text.data(), size, 0, &length); offset >= 0;
         offset = OrthTextJoinedWord(text.data(), size, offset + length, &length)) {
        if (static_cast<size_t>(length) > KODA_MAX_WORD) continue;
        Token token{
            static_cast<size_t>(offset), static_cast<size_t>(length), 0, {}, false, words.size()};
        words.push_back({token.offset, token.length, false});
        std::string word(text.substr(token.offset, token.length));
        char replacement[KODA_WORD_BUFFER] = {};
        token.result = ORTH_CheckWord(session_, word.c_str(), replacement,
                                      static_cast<int16_t>(sizeof replacement));
        if (token.result == KODA_CHECK_MISSPELLED && word.find('\x92') != std::string::npos) {
            std::string plain = word;
            std::replace(plain.begin(), plain.end(), '\x92', '\'');
            if (ORTH_CheckWord(session_, plain.c_str(), nullptr, 0) == KODA_CHECK_OK) {
                token.result = KODA_CHECK_OK;
            }
        }
        if (token.result == KODA_CHECK_OK) {
            words.back().accepted = true;
            std::string split;
            double confidence = 0;
            if (word.find('-') != std::string::npos && StrayMarkSplit(word, &split, &confidence)) {
                strays.push_back(
                    {token.offset, token.length, word, split, confidence, Source::kStrayMark});
                continue;
            }
            NoteCorrectWord(word);
            continue;
        }
        if (token.result < 0) continue;
        token.replacement = replacement;
        token.capitalisedInSentence =
            PatternOf(word) == CasePattern::kCapital && !StartsSentence(text, token.offset);
        if ((token.result & KODA_CHECK_MISSPELLED) != 0) ++flagged_[ToLower(word)];
        tokens.push_back(std::move(token));
    }

    std::vector<TextCorrection> corrections;
    std::unordered_map<std::string, std::vector<Candidate>> ranked;
    for (const Token& token : tokens) {
        std::string word(text.substr(token.offset, token.length));
        if ((token.result & KODA_CHECK_AUTO_CHANGE) != 0 && !token.replacement.empty()) {
            corrections.push_back(
                {token.offset, token.length, word, token.replacement, 1.0, Source::kAutoChange});
            continue;
        }
        if (token.result != KODA_CHECK_MISSPELLED || HasInnerCapital(word) ||
            HangingPart(text, token.offset, token.length)) {
            continue;
        }
        // The errors of a text come mostly from its source's model.
        RankingContext context{
            weights_->textOcrShare, token.capitalisedInSentence ? kCapitalisedKeepBonus : 0,
            Neighbour(text, words, token.index, true), Neighbour(text, words, token.index, false)};
        std::string key = word + (token.capitalisedInSentence ? "\n1\n" : "\n0\n") + context.left +
                          "\n" + context.right;
        auto it = ranked.find(key);
        if (it == ranked.end()) it = ranked.emplace(key, Rank(word, 1, context)).first;
        if (it->second.empty() || it->second[0].confidence < minConfidence) continue;
        const Candidate& best = it->second[0];
        if (best.source != Source::kStrayMark &&
            !SafeChange(text, token.offset, token.length, best, minConfidence)) {
            continue;
        }
        corrections.push_back(
            {token.offset, token.length, word, best.word, best.confidence, best.source});
    }
    RealWords realWords(
        session_, priors_, ocr_, [this](std::string_view word) { return ListedChance(word); },
        seen_, seenTotal_, realWordCandidates_);
    AddReadWordCorrections(text, words, realWords, session_, priors_, englishText_, minConfidence,
                           corrections);
    for (TextCorrection& stray : strays) {
        if (stray.confidence >= minConfidence) corrections.push_back(std::move(stray));
    }
    std::sort(corrections.begin(), corrections.end(),
              [](const TextCorrection& a, const TextCorrection& b) { return a.offset < b.offset; });
    return corrections;
}

}  // namespace orthcorrect
