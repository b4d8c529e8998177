/*
 * Decides what a report says of a check result and in which order it lists suggestions. Words are
 * engine bytes, one per letter, so they can be compared and changed byte by byte. RankSuggestions
 * sorts by score alone, so PutAccentedFormsFirst has to run after it for its moves to last.
 */
#include "proposals.h"

#include <algorithm>

#include "orth.h"
#include "orth_chars.h"

namespace orthtool {
namespace {

constexpr int16_t kProposingBits = KODA_CHECK_AUTO_CHANGE | KODA_CHECK_CONDITIONAL_CHANGE |
                                   KODA_CHECK_CAPITALIZATION | KODA_CHECK_MIXED_CASE |
                                   KODA_CHECK_MIXED_DIGITS;

bool IsAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

// The replacement is the word with some of its accented capitals (bytes of
// Windows-1252's upper half) replaced by plain ones, and nothing else changed.
bool OnlyCapitalsUnaccented(const std::string& word, const std::string& replacement) {
    // For example, "ÉCOLE" to "ECOLE" passes; a change of length or of a plain letter does not.
    if (word.size() != replacement.size() || word == replacement) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        auto w = static_cast<unsigned char>(word[i]);
        auto r = static_cast<unsigned char>(replacement[i]);
        if (w != r && (w < 0x80 || !IsAsciiUpper(r))) return false;
    }
    return true;
}

}  // namespace

const char* PrimaryKind(int16_t result) {
    // The table's order decides when several bits are set; a result with none of them falls
    // through to "misspelled".
    for (const KindName& kind : kFindingKinds) {
        if ((result & kind.bit) != 0) return kind.name;
    }
    return "misspelled";
}

bool ReplacementIsProposal(int16_t result, uint32_t options, const std::string& word,
                           const std::string& replacement) {
    if (replacement.empty() || replacement == word) return false;
    if ((result & kProposingBits) != 0) return true;
    return (result & KODA_CHECK_MISSPELLED) != 0 && (options & KODA_OPT_ACCENTED_CAPITALS) == 0 &&
           OnlyCapitalsUnaccented(word, replacement);
}

void RankSuggestions(std::vector<Suggestion>& suggestions) {
    // Zero scores go first, and the stable sort then keeps equal scores in the order they came.
    std::erase_if(suggestions, [](const Suggestion& s) { return s.score == 0; });
    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [](const Suggestion& a, const Suggestion& b) { return a.score > b.score; });
}

std::optional<std::string> PlainForm(const std::string& word) {
    std::string plain = word;
    for (char& c : plain) {
        unsigned char letter = orthchars::PlainLetter(static_cast<unsigned char>(c));
        if (letter != 0) c = static_cast<char>(letter);
    }
    if (plain == word) return std::nullopt;
    return plain;
}

size_t AccentedLetters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        auto letter = static_cast<unsigned char>(c);
        unsigned char plain = orthchars::PlainLetter(letter);
        // A letter that is its own plain form carries no accent and is not counted.
        return plain != 0 && plain != letter;
    }));
}

void PutAccentedFormsFirst(std::vector<Suggestion>& suggestions) {
    for (auto accented = suggestions.begin(); accented != suggestions.end(); ++accented) {
        std::optional<std::string> plain = PlainForm(accented->word);
        if (!plain) continue;
        // Searches just the entries ahead of the accented one, so a pair already in the right
        // order stays put.
        auto plainAt = std::find_if(suggestions.begin(), accented,
                                    [&](const Suggestion& s) { return s.word == *plain; });
        // Turns cliche, clique, cliché into cliché, cliche, clique. The vector keeps its size, so
        // the iterators stay valid, and the entry now at this position has already been visited.
        if (plainAt != accented) std::rotate(plainAt, accented, accented + 1);
    }
}

}  // namespace orthtool
