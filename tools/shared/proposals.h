// What the command shows of a finding: its kind, and what it proposes. The
// engine's replacement buffer always holds something (the word itself when
// there is nothing to propose); it is a proposal only when the result says
// so. Suggestions are shown in the order of their scores.
#ifndef ORTH_TOOLS_SHARED_PROPOSALS_H
#define ORTH_TOOLS_SHARED_PROPOSALS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orth.h"

namespace orthtool {

struct Suggestion {
    std::string word;  // engine bytes
    // The engine's similarity to the checked word, 0 to 100; for the
    // correction layer's candidates its confidence in per cent, 1 to 100.
    uint16_t score;
};

struct KindName {
    int16_t bit;
    const char* name;
};

// A finding's kinds, in the order in which a report names the first one.
inline constexpr KindName kFindingKinds[] = {
    {KODA_CHECK_CAPITALIZATION, "capitalization"},
    {KODA_CHECK_AUTO_CHANGE, "auto-change"},
    {KODA_CHECK_CONDITIONAL_CHANGE, "conditional-change"},
    {KODA_CHECK_MIXED_CASE, "mixed-case"},
    {KODA_CHECK_MIXED_DIGITS, "mixed-digits"},
    {KODA_CHECK_MISSPELLED, "misspelled"},
    {KODA_CHECK_DOUBLED_WORD, "doubled-word"},
};

// The kind a report names for a check result.
const char* PrimaryKind(int16_t result);

// Whether the replacement that the engine left with a check result is a
// proposal: the result has an auto-change, conditional-change,
// capitalisation, mixed-case or mixed-digits bit, or it is a misspelling
// for accented capitals alone (accented capitals not allowed, and the
// replacement is the word with those capitals unaccented). `options` is the
// session's option word.
bool ReplacementIsProposal(int16_t result, uint32_t options, const std::string& word,
                           const std::string& replacement);

// Orders suggestions by falling score, keeping the engine's order among
// equal scores, and drops those with score 0: they share nothing with the
// word.
void RankSuggestions(std::vector<Suggestion>& suggestions);

// The word (engine bytes) with each accented letter put to its plain one
// (café -> cafe), or nothing when it holds none. A letter without a plain
// form (œ) stays.
std::optional<std::string> PlainForm(const std::string& word);

// How many accented letters (those with a plain form) a text in engine
// bytes holds.
size_t AccentedLetters(std::string_view text);

// Moves each accented suggestion to just before its plain form when that
// comes first (cliché before cliche), the rest keeping their order: for a
// text that writes accents elsewhere, the accented form is the likelier.
void PutAccentedFormsFirst(std::vector<Suggestion>& suggestions);

}  // namespace orthtool

#endif
