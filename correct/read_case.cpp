#include "correct/read_case.h"

#include <algorithm>
#include <string>

#include "orth.h"
#include "orth_chars.h"

namespace orthcorrect {
namespace {

constexpr std::string_view kShapeAlikeCapitals = "COPSUVWXZ";
// With the small form seen in prose after the word before it and before the
// word after it, or after the word before it only.
constexpr double kBothSidesConfidence = 0.97;
constexpr double kBeforeConfidence = 0.9;

// Words that often begin a sentence with a capital I.
constexpr std::string_view kCapitalIWords[] = {"if", "in", "it", "its", "instead", "indeed"};
// Abbreviations whose period ends no sentence.
constexpr std::string_view kAbbreviations[] = {"etc", "eg",     "ie", "vs", "cf",
                                               "al",  "approx", "no", "fig"};
constexpr double kCapitalIConfidence = 0.9;
// The shortest word before a sentence's end (not a single letter of an
// abbreviation such as e.g.).
constexpr size_t kShortestLastWord = 2;

bool PairSeen(const WordPriors& priors, std::string_view first, std::string_view second) {
    if (first.empty() || second.empty()) return false;
    return priors.ContextCount(std::string(first) + " " + std::string(second)) > 0;
}

}  // namespace

double SmallLetterConfidence(int16_t session, const WordPriors& priors, std::string_view token,
                             const CaseContext& context) {
    if (!context.lineStart || token.size() < 2 || token.size() > KODA_MAX_WORD ||
        context.left.empty() || context.rightCapitalised || context.capitalisedElsewhere > 0 ||
        kShapeAlikeCapitals.find(token[0]) == std::string_view::npos) {
        return 0;
    }
    std::string lower(token);
    for (size_t k = 0; k < lower.size(); ++k) {
        auto c = static_cast<unsigned char>(lower[k]);
        if (!orthchars::IsLetter(c) || (k > 0 && orthchars::IsUpper(c))) return 0;
        lower[k] = static_cast<char>(orthchars::PairLower(c));
    }
    if (ORTH_CheckWord(session, lower.c_str(), nullptr, 0) != KODA_CHECK_OK) return 0;
    // Prose that often writes the word Capitalised inside a sentence (a
    // German noun) means the capital.
    if (priors.ContextCount(token) > 0) return 0;
    // The line may begin a sentence after a heading with no mark at its
    // end: the word before must want the small form.
    if (!PairSeen(priors, context.left, lower)) return 0;
    return PairSeen(priors, lower, context.right) ? kBothSidesConfidence : kBeforeConfidence;
}

double CapitalIConfidence(std::string_view token, std::string_view previous) {
    if (std::find(std::begin(kCapitalIWords), std::end(kCapitalIWords), token) ==
        std::end(kCapitalIWords)) {
        return 0;
    }
    size_t end = previous.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return 0;  // the text's first word: a heading, a list
    char mark = previous[end];
    if (mark != '.' && mark != '!' && mark != '?') return 0;
    size_t start = end;
    while (start > 0 && orthchars::IsLetter(static_cast<unsigned char>(previous[start - 1]))) {
        --start;
    }
    std::string last(previous.substr(start, end - start));
    for (char& c : last) c = static_cast<char>(orthchars::PairLower(static_cast<unsigned char>(c)));
    // A word of letters that stands alone before the mark: not a file name,
    // a version or an abbreviation.
    bool alone = start == 0 || previous[start - 1] == ' ' || previous[start - 1] == '\n' ||
                 previous[start - 1] == '\t' || previous[start - 1] == '(';
    if (!alone || last.size() < kShortestLastWord ||
        std::find(std::begin(kAbbreviations), std::end(kAbbreviations), last) !=
            std::end(kAbbreviations)) {
        return 0;
    }
    return kCapitalIConfidence;
}

}  // namespace orthcorrect
