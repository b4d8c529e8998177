// Makes the word priors file (word_priors.h) at build time, and in tests.
#ifndef ORTH_CORRECT_PRIORS_BUILDER_H
#define ORTH_CORRECT_PRIORS_BUILDER_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace orthcorrect {

// Word counts of a language's prose: the count of each lower-case word, and the
// number of words counted in all.
struct WordCounts {
    std::map<std::string, uint32_t> counts;
    uint64_t total = 0;
};

// Reads the text form of the word counts: a first line "#orth-counts 1", then
// "word<TAB>count" lines, lower case, LF line ends. False when the text is
// not in that form.
bool ParseWordCounts(std::string_view text, WordCounts* counts);

// Reads the text form of the context counts: a first line "#orth-bigrams 1",
// then "word<TAB>count" and "word word<TAB>count" lines, lower case, and
// "Word<TAB>count" lines for the words that the prose often writes
// Capitalised after another word of a sentence (how often it does), LF line
// ends. False when the text is not in that form.
bool ParseContextCounts(std::string_view text, WordCounts* counts);

// The bytes of a priors file for lower-case words of at most KODA_MAX_WORD
// bytes, each with its level (1 to 255), the word counts and the context
// counts.
std::string BuildPriors(const std::map<std::string, uint8_t>& levels, const WordCounts& counts,
                        const WordCounts& context = {});

}  // namespace orthcorrect

#endif
