// The error models of the correction layer: how likely an observed token is
// when a word was meant, P(observed | word), as a cost in nats (-ln P).
//
// The OCR model is learned: substitutions of strings of up to two characters
// (rn -> m, li -> h, l -> 1, an empty string for a dropped or an added
// letter), each with its cost. Its file (text, LF line ends) has a first line
// "#orth-confusions 1", then lines "@NAME<TAB>COST" for the costs of the
// generic operations (match, substitute, insert, delete, transpose, accent,
// split) and lines "MEANT<TAB>READ<TAB>COST" for the learned substitutions.
// Bytes of 0x80 and above are written \xHH; an empty MEANT or READ is an
// inserted or a dropped string. Example:
//   #orth-confusions 1
//   @match	0.004
//   rn	m	3.2
//   i		4.9
//
// The typing model has a few costs, tuned by hand and by search rather than
// learned edit by edit: keyboard neighbours, doubled letters, vowels, swapped
// neighbours and letters of the same sound (c and k, ph and f) cost less than
// other edits. Each source of text (read from print, typed) has its own
// weights: how much of the mixture the OCR model gets, and the typing
// model's costs.
#ifndef ORTH_CORRECT_CHANNEL_MODEL_H
#define ORTH_CORRECT_CHANNEL_MODEL_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orthcorrect {

// The costs of the operations that every alignment may use.
struct GenericCosts {
    double match = 0.01;
    double substitute = 7.0;
    double insert = 7.5;
    double remove = 7.5;
    double transpose = 8.0;
    double accent = 3.0;  // a letter read with another accent, or without one
    double split = 4.0;   // two words read as one
};

// One learned substitution: `meant` was read as `read`.
struct Confusion {
    std::string meant;
    std::string read;
    double cost;
};

class OcrModel {
  public:
    // Reads a model from the text of a confusions file; false when it is not
    // one.
    bool Parse(std::string_view text);
    bool Load(const std::string& path);

    // -ln P(observed | word) under the cheapest alignment.
    double Cost(std::string_view observed, std::string_view word) const;
    const GenericCosts& generic() const { return generic_; }
    // The learned substitutions whose read side starts at `pos` of the
    // observed token, for generating candidates.
    const std::vector<Confusion>& confusions() const { return confusions_; }

  private:
    GenericCosts generic_;
    std::vector<Confusion> confusions_;
    // The confusions by the first bytes of their read and meant sides (256
    // for an empty side): those of key read * 257 + meant are
    // order_[start_[key] .. start_[key + 1]).
    static constexpr size_t kKeys = 257 * 257;
    std::vector<uint32_t> start_;
    std::vector<uint32_t> order_;
};

// The costs of the typing model's edits, in nats.
struct TypingCosts {
    double match;
    double transpose;    // two neighbouring letters swapped
    double vowel;        // a vowel for another, or a letter with another accent
    double neighbour;    // the key next to the one meant
    double sound;        // letters of the same sound (c for k, f for ph)
    double substitute;   // any other letter
    double doubled;      // a doubled letter typed once, or a letter doubled
    double strayKey;     // a key next to the letter before or after it, pressed too
    double insert;       // a letter too many
    double remove;       // a letter left out
    double firstLetter;  // more for an edit of the first letter, which writers seldom miss
};

// Where the text that is corrected comes from.
enum class TextSource { kRead, kTyped };

// The weights of the error models for one source of text, and of the two
// priors of a word: the counted prose and the word lists.
struct ChannelWeights {
    double wordOcrShare;  // of the OCR model in the mixture, for a word asked about
    double textOcrShare;  // and for the words of a text
    double countedShare;  // of the counted prose in a word's prior; the lists have the rest
    TypingCosts typing;
};
const ChannelWeights& WeightsFor(TextSource source);

// -ln P(observed | word) for a typing error: one or two slips of the keys.
double TypingCost(std::string_view observed, std::string_view word, const TypingCosts& costs);

// The base letter of a Windows-1252 character, its case kept (é -> e, Ð -> D),
// the character itself when it has none.
unsigned char BaseLetter(unsigned char c);

}  // namespace orthcorrect

#endif
