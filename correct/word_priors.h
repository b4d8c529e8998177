// The word priors of the correction layer: every word of the English word
// lists with the smallest list size that holds it (its level, 1 to 255,
// smaller: more common), searchable by edit distance, and how often words
// occur in English prose.
//
// They are a model file (model_file.h) of kind "PRIO", made at build time by
// make_priors (priors_builder.h), with the sections
//   TRIE  the words' trie, breadth first, kNodeSize bytes a node: u32 first
//         child, u16 number of children, u8 character, u8 level of the word
//         ending here (0: none), u8 smallest level, u8 shortest and u8
//         longest length of the words below, u8 zero. The root is node 0;
//         a node's children are side by side, ordered by character, after it.
//   LEVS  256 u32: how many words each level holds
//   TOTL  u64: the number of words of the counted prose
//   UNLS  u64: how many of them are words that no list holds (optional:
//         none when it is missing)
//   CKEY, COFF, CVAL  the words counted and their counts (a KeyTable)
//   XTOT  u64: the number of words of the context counts' prose
//   XKEY, XOFF, XVAL  the context counts: words ("word") and pairs of words
//         ("word word") of other prose, and how often each occurs, and the
//         words that prose often writes Capitalised inside a sentence
//         ("Word": how often it does) (a KeyTable)
#ifndef ORTH_CORRECT_WORD_PRIORS_H
#define ORTH_CORRECT_WORD_PRIORS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "correct/model_file.h"

namespace orthcorrect {

inline constexpr uint32_t kPriorsKind = ModelTag("PRIO");
inline constexpr uint32_t kTrieTag = ModelTag("TRIE");
inline constexpr uint32_t kLevelsTag = ModelTag("LEVS");
inline constexpr uint32_t kTotalTag = ModelTag("TOTL");
inline constexpr uint32_t kUnlistedTag = ModelTag("UNLS");
inline constexpr KeyTable::Tags kCountTags{ModelTag("CKEY"), ModelTag("COFF"), ModelTag("CVAL")};
inline constexpr uint32_t kContextTotalTag = ModelTag("XTOT");
inline constexpr KeyTable::Tags kContextTags{ModelTag("XKEY"), ModelTag("XOFF"), ModelTag("XVAL")};
inline constexpr size_t kNodeSize = 12;

// A word of the priors near a searched word.
struct NearWord {
    std::string word;
    uint8_t level;
    uint8_t distance;  // optimal-string-alignment distance to the searched word
};

class WordPriors {
  public:
    // Opens a priors file; the status tells why it could not be.
    ModelStatus Open(const std::string& path);

    // How many words have a level.
    uint32_t WordsAtLevel(uint8_t level) const { return wordsAtLevel_[level]; }
    // The level of a lower-case word, 0 when the priors do not hold it.
    uint8_t Level(std::string_view lowerWord) const;

    // How often a lower-case word occurs in the counted prose, and in all.
    uint32_t Count(std::string_view lowerWord) const { return counts_.Find(lowerWord); }
    uint64_t TotalCount() const { return totalCount_; }
    // The share of the counted prose whose words no list holds: how poorly
    // the lists cover the language's prose.
    double UnlistedShare() const;

    // How often a lower-case word, or two words with a blank between, occur
    // in the context counts' prose (a Capitalised word: how often it is
    // written so inside a sentence, where that is often), and how many words
    // it has.
    uint32_t ContextCount(std::string_view key) const { return context_.Find(key); }
    uint64_t ContextTotal() const { return contextTotal_; }

    // Appends every word within `nearDistance` edits (insertion, deletion,
    // substitution, transposition of neighbours) of a lower-case word, and
    // the words of at most `farLevel` within `farDistance` edits, in the
    // order of the trie.
    void Near(std::string_view lowerWord, int nearDistance, int farDistance, uint8_t farLevel,
              std::vector<NearWord>& out) const;

  private:
    struct Node {
        uint32_t firstChild;
        uint16_t children;
        unsigned char character;
        uint8_t level;
        uint8_t minLevel;
        uint8_t shortest;
        uint8_t longest;
    };
    struct Search;
    struct Reach;

    // A node of the file; the children of a node whose links leave the
    // trie, or point back, read as none.
    Node NodeAt(uint32_t index) const;
    // Reports a node's word and searches below it, none of whose words is
    // reported at more than `limit` edits.
    void Visit(Search& search, const Node& node, size_t depth, int limit) const;
    // The child at `index` of the node after `depth` characters: its row,
    // and the search below it unless no word there can come within its
    // limit.
    void Descend(Search& search, uint32_t index, size_t depth, int limit) const;

    ModelFile file_;
    std::string_view trie_;
    uint32_t nodeCount_ = 0;
    uint32_t wordsAtLevel_[256] = {};
    uint64_t totalCount_ = 0;
    uint64_t unlistedCount_ = 0;
    KeyTable counts_;
    uint64_t contextTotal_ = 0;
    KeyTable context_;
};

// Decoded in place on every step of a search: kept inline.
inline WordPriors::Node WordPriors::NodeAt(uint32_t index) const {
    const char* p = trie_.data() + static_cast<size_t>(index) * kNodeSize;
    Node node{LoadU32(p),
              LoadU16(p + 4),
              static_cast<unsigned char>(p[6]),
              static_cast<uint8_t>(p[7]),
              static_cast<uint8_t>(p[8]),
              static_cast<uint8_t>(p[9]),
              static_cast<uint8_t>(p[10])};
    if (node.firstChild <= index || node.firstChild > nodeCount_ ||
        node.children > nodeCount_ - node.firstChild) {
        node.children = 0;
    }
    return node;
}

}  // namespace orthcorrect

#endif
