// The word priors of the correction layer: every word of the English word
// lists with the smallest list size that holds it, searchable by edit
// distance.
//
// File format (text, Windows-1252, LF line ends): a first line
// "#orth-priors 1", then one entry a line, "word<TAB>level", with the word in
// lower case and the level a number from 1 to 255 (smaller: more common).
// Entries are sorted by byte value and unique. Example:
//   #orth-priors 1
//   the	35
//   thee	50
//
// A counts file adds how often words occur in English prose: a first line
// "#orth-counts 1", then "word<TAB>count" lines, lower case.
#ifndef ORTH_CORRECT_WORD_PRIORS_H
#define ORTH_CORRECT_WORD_PRIORS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orthcorrect {

// The first line of a priors file.
inline constexpr std::string_view kPriorsMagic = "#orth-priors 1";

// A word of the priors near a searched word.
struct NearWord {
    uint32_t entry;    // index of the entry
    uint8_t distance;  // optimal-string-alignment distance to the searched word
};

class WordPriors {
  public:
    // Reads the priors from the text of a priors file; false (and empty
    // priors) when it is not one.
    bool Parse(std::string_view text);
    // Reads a priors file; false when it cannot be read or is not one.
    bool Load(const std::string& path);

    size_t size() const { return words_.size(); }
    const std::string& Word(uint32_t entry) const { return words_[entry]; }
    uint8_t EntryLevel(uint32_t entry) const { return levels_[entry]; }
    // The level of a lower-case word, 0 when the priors do not hold it.
    uint8_t Level(std::string_view lowerWord) const;

    // Reads the word counts; false when the text is not a counts file.
    bool ParseCounts(std::string_view text);
    bool LoadCounts(const std::string& path);
    // How often a lower-case word occurs in the counted prose, and in all.
    uint32_t Count(std::string_view lowerWord) const;
    uint64_t TotalCount() const { return totalCount_; }

    // Appends every entry within `nearDistance` edits (insertion, deletion,
    // substitution, transposition of neighbours) of a lower-case word, and
    // the entries of at most `farLevel` within `farDistance` edits.
    void Near(std::string_view lowerWord, int nearDistance, int farDistance, uint8_t farLevel,
              std::vector<NearWord>& out) const;

  private:
    // A trie node: its children are nodes [firstChild, firstChild + children),
    // ordered by character. entry is the word ending here, or kNoEntry. The
    // words below the node have at least the level minLevel and from
    // shortest to longest characters, so a search passes over what cannot
    // match.
    struct Node {
        uint32_t firstChild;
        uint32_t entry;
        uint16_t children;
        unsigned char character;
        uint8_t minLevel;
        uint8_t shortest;
        uint8_t longest;
    };
    struct Search;
    static constexpr uint32_t kNoEntry = UINT32_MAX;

    void BuildTrie();
    void Visit(Search& search, uint32_t node, size_t depth) const;

    std::vector<std::string> words_;
    std::vector<uint8_t> levels_;
    std::vector<Node> nodes_;
    std::unordered_map<std::string, uint32_t> counts_;
    uint64_t totalCount_ = 0;
};

}  // namespace orthcorrect

#endif
