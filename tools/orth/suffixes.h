// Derives the suffix tables of a compressed lexicon from its words.
#ifndef ORTH_TOOLS_SUFFIXES_H
#define ORTH_TOOLS_SUFFIXES_H

#include <string>
#include <vector>

#include "orth_internal.h"

namespace orthtool {

inline constexpr size_t kSimpleSuffixes = CLEX_MAX_SIMPLE_SUFFIXES;
inline constexpr size_t kExtendedSuffixes = CLEX_MAX_EXT_SUFFIXES;
inline constexpr size_t kLongestSuffix = CLEX_MAX_SUFFIX_LENGTH;

struct SuffixTables {
    std::vector<std::string> simple;    // at most 30
    std::vector<std::string> extended;  // at most 255
};

// The endings that save the most bytes when the words (sorted, in engine
// bytes) are front-coded as the compressor codes them. Greedy: the simple
// table first, each suffix the one that saves most on top of those chosen
// before, then the extended table the same way.
SuffixTables DeriveSuffixes(const std::vector<std::string>& sortedWords);

}  // namespace orthtool

#endif
