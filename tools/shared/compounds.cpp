#include "compounds.h"

#include <algorithm>
#include <bitset>
#include <filesystem>
#include <fstream>

#include "encoding.h"
#include "orth.h"
#include "orth_chars.h"

namespace orthtool {
namespace {

enum class Shape { kLower, kCapitalised, kAllCaps, kOther };

// How a word is written: every letter small, the first a capital, every
// letter a capital, or capitals inside (which no compound has).
Shape ShapeOf(const std::string& word) {
    size_t capitals = 0;
    for (char c : word) {
        if (orthchars::IsUpper(static_cast<unsigned char>(c))) ++capitals;
    }
    if (capitals == 0) return Shape::kLower;
    if (capitals == word.size() && word.size() > 1) return Shape::kAllCaps;
    bool firstOnly = capitals == 1 && orthchars::IsUpper(static_cast<unsigned char>(word[0]));
    return firstOnly ? Shape::kCapitalised : Shape::kOther;
}

std::string Lowered(std::string word) {
    for (char& c : word) c = static_cast<char>(orthchars::PairLower(static_cast<unsigned char>(c)));
    return word;
}

std::string Capitalised(std::string word) {
    word[0] = static_cast<char>(orthchars::PairUpper(static_cast<unsigned char>(word[0])));
    return word;
}

bool OnlyLetters(const std::string& word) {
    for (char c : word) {
        if (!orthchars::IsLetter(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The search for one split of a word written small or capitalised: part by
// part from the start, each part's end tried from the shortest. A place that
// a part index could not go on from is remembered, so that no split is
// tried twice.
class Splitter {
  public:
    Splitter(const std::string& word, const CompoundRules& rules, const WordAccepted& accepted)
        : word_(word),
          rules_(rules),
          accepted_(accepted),
          capitalised_(ShapeOf(word) == Shape::kCapitalised) {}

    bool Splits() { return RestSplits(0, 0); }

    // The splits into two parts.
    std::vector<CompoundSplit> TwoPartSplits() {
        std::vector<CompoundSplit> splits;
        ForEachNext(0, 0, [&](size_t next) {
            if (IsLastPart(next, 1)) splits.push_back({word_.substr(0, next), word_.substr(next)});
            return false;
        });
        return splits;
    }

  private:
    static constexpr size_t kPlaces = KODA_MAX_WORD + 1;

    bool Accepted(const std::string& part) const { return accepted_(part); }

    // A noun of the lexicon: listed capitalised and not small.
    bool IsNoun(const std::string& part) const {
        return Accepted(Capitalised(part)) && !Accepted(Lowered(part));
    }

    // Whether word_[from, to) is a part: as written where nouns are not
    // capitalised. Where they are, the first part of a capitalised compound
    // is any word as written (Schnellzug), each later one a noun written
    // small (Haus + Tür is Haustür); the parts of a small compound are
    // nouns written small or small words, the last a small word (the dicht
    // of wasserdicht).
    bool IsPart(size_t from, size_t to, int index, bool last) const {
        std::string part = word_.substr(from, to - from);
        if (!rules_.nounCase || (index == 0 && capitalised_)) return Accepted(part);
        if (capitalised_) return IsNoun(part);
        if (last) return Accepted(part);
        return Accepted(Capitalised(part));
    }

    // Whether word_[from, to) ends in `ending`.
    bool EndsIn(size_t from, size_t to, const std::string& ending) const {
        return to - from >= ending.size() &&
               word_.compare(to - ending.size(), ending.size(), ending) == 0;
    }

    // Whether word_[from, to), a part, needs a linking element before the
    // next part.
    bool NeedsLink(size_t from, size_t to) const {
        for (const std::string& ending : rules_.linkedEndings) {
            if (EndsIn(from, to, ending)) return true;
        }
        return false;
    }

    // Whether word_[from, to), a part that could be followed by `link`, may
    // be: where nouns are capitalised, only a noun takes one (Arbeit + s +
    // Zimmer).
    bool TakesLink(size_t from, size_t to, const CompoundLink& link) const {
        if (link.letters.empty() || to + link.letters.size() > word_.size() ||
            word_.compare(to, link.letters.size(), link.letters) != 0) {
            return false;
        }
        // A link never doubles the part's last letter (Hausstür is a typing
        // error, Haustür the word).
        if (!EndsIn(from, to, link.after) || word_[to - 1] == link.letters[0]) return false;
        return !rules_.nounCase || IsNoun(word_.substr(from, to - from));
    }

    // Whether word_[from, end) is the last part, part number `index`: one
    // of the ends of the lexicon's compounds, where they are listed.
    bool IsLastPart(size_t from, int index) const {
        if (word_.size() - from < static_cast<size_t>(rules_.minLast)) return false;
        if (rules_.parts && rules_.endUses > 0 &&
            rules_.parts->ends.count(word_.substr(from)) == 0) {
            return false;
        }
        return IsPart(from, word_.size(), index, true);
    }

    // Calls onNext with each place where the part after part number `index`
    // (which begins at `from`) may begin, past a linking element or none,
    // until it returns true; whether one did. The first part with its link
    // must be a start of the lexicon's compounds, where they are known.
    bool ForEachNext(size_t from, int index, const std::function<bool(size_t)>& onNext) const {
        const size_t size = word_.size();
        const auto minLast = static_cast<size_t>(rules_.minLast);
        auto known = [&](size_t next) {
            return index > 0 || !rules_.parts ||
                   rules_.parts->starts.count(word_.substr(0, next)) > 0;
        };
        for (size_t to = from + static_cast<size_t>(rules_.minPart); to + minLast <= size; ++to) {
            if (!IsPart(from, to, index, false)) continue;
            if (!NeedsLink(from, to) && known(to) && onNext(to)) return true;
            for (const CompoundLink& link : rules_.links) {
                size_t next = to + link.letters.size();
                if (next + minLast <= size && TakesLink(from, to, link) && known(next) &&
                    onNext(next)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Whether word_[from, end) splits into parts, the first of them part
    // number `index`.
    bool RestSplits(size_t from, int index) {
        if (failed_[index].test(from)) return false;
        if (index > 0 && IsLastPart(from, index)) return true;
        if (index + 1 < std::min(rules_.mostParts, kMostCompoundParts) &&
            ForEachNext(from, index, [&](size_t next) { return RestSplits(next, index + 1); })) {
            return true;
        }
        failed_[index].set(from);
        return false;
    }

    const std::string& word_;
    const CompoundRules& rules_;
    const WordAccepted& accepted_;
    bool capitalised_;
    std::bitset<kPlaces> failed_[kMostCompoundParts];
};

// Whether the word is one that compounds may be: letters alone, long enough
// for two parts.
bool MayBeCompound(const std::string& word, const CompoundRules& rules) {
    return rules.Forms() && word.size() <= KODA_MAX_WORD &&
           word.size() >= static_cast<size_t>(rules.minPart + rules.minLast) && OnlyLetters(word);
}

}  // namespace

bool IsCompound(const std::string& word, const CompoundRules& rules, const WordAccepted& accepted) {
    if (!MayBeCompound(word, rules)) return false;
    switch (ShapeOf(word)) {
        case Shape::kLower:
            return Splitter(word, rules, accepted).Splits();
        case Shape::kCapitalised: {
            // As written, or a small compound capitalised at the start of a
            // sentence (Stadsplan). Where nouns are capitalised, a capital
            // makes a noun: read otherwise, typing errors pass as small
            // compounds (Hausspielen).
            if (Splitter(word, rules, accepted).Splits()) return true;
            std::string small = Lowered(word);
            return !rules.nounCase && Splitter(small, rules, accepted).Splits();
        }
        case Shape::kAllCaps: {
            // Capitals hide whether the word is a noun: either reading will do.
            std::string small = Lowered(word);
            std::string capitalised = Capitalised(small);
            return Splitter(capitalised, rules, accepted).Splits() ||
                   Splitter(small, rules, accepted).Splits();
        }
        case Shape::kOther:
            break;
    }
    return false;
}

bool IsCompound(int16_t session, const std::string& word, const CompoundRules& rules) {
    return IsCompound(word, rules, [session](const std::string& part) {
        return ORTH_CheckWord(session, part.c_str(), nullptr, 0) == KODA_CHECK_OK;
    });
}

std::vector<CompoundSplit> CompoundSplitsOf(const std::string& word, const CompoundRules& rules,
                                            const WordAccepted& accepted) {
    Shape shape = ShapeOf(word);
    if (!MayBeCompound(word, rules) || (shape != Shape::kLower && shape != Shape::kCapitalised)) {
        return {};
    }
    return Splitter(word, rules, accepted).TwoPartSplits();
}

std::string CompoundPartsFileOf(const std::string& lexiconPath) {
    return std::filesystem::path(lexiconPath).replace_extension(".parts").string();
}

std::optional<std::shared_ptr<const CompoundParts>> ReadCompoundParts(const std::string& path,
                                                                      std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::shared_ptr<const CompoundParts>();
    auto parts = std::make_shared<CompoundParts>();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::optional<std::string> part = WordToEngine(line, Encoding::kUtf8);
        bool start = part && part->size() > 1 && part->back() == '-';
        bool end = part && part->size() > 1 && part->front() == '-';
        std::string letters = start ? part->substr(0, part->size() - 1)
                              : end ? part->substr(1)
                                    : "";
        if (letters.empty() || !OnlyLetters(letters)) {
            *error = path + ":" + std::to_string(number) + ": not a part of a compound";
            return std::nullopt;
        }
        (start ? parts->starts : parts->ends).insert(std::move(letters));
    }
    if (in.bad()) {
        *error = path + ": cannot read the parts of compounds";
        return std::nullopt;
    }
    return parts;
}

}  // namespace orthtool
