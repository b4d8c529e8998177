#include "correct/channel_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "correct/model_text.h"
#include "orth_chars.h"

namespace orthcorrect {
namespace {

constexpr std::string_view kMagic = "#orth-confusions 1";
constexpr double kInfinite = std::numeric_limits<double>::infinity();
// The longest string the models align, their own bound on the size of an
// alignment table: room for a word of the engine (KODA_MAX_WORD characters)
// and for a candidate of two words with the blank between them.
constexpr size_t kMostCharacters = 96;

// Ties a name in the file to a member of GenericCosts, so that Parse can set any cost through one
// loop.
struct GenericName {
    const char* name;
    double GenericCosts::*cost;
};

constexpr GenericName kGenericNames[] = {
    {"match", &GenericCosts::match},         {"substitute", &GenericCosts::substitute},
    {"insert", &GenericCosts::insert},       {"delete", &GenericCosts::remove},
    {"transpose", &GenericCosts::transpose}, {"accent", &GenericCosts::accent},
    {"split", &GenericCosts::split},
};

// Undoes the \xHH escapes of a confusions file.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // All four characters of an escape must be present. An incomplete or non-hex one is copied
        // as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            std::string hex(text.substr(i + 2, 2));
            char* end = nullptr;
            long value = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(value));
                // Three here and one from the loop step over the four characters of the escape.
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Keeps empty fields, which the format needs: "i", tab, tab, "4.9" gives three fields with an
// empty middle one. The views point into `line` and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Leaves `cost` untouched on failure. The copy gives strtod the terminating zero that a
// string_view lacks; text after a valid number is ignored.
bool ParseCost(std::string_view text, double* cost) {
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || !std::isfinite(value) || value < 0) return false;
    *cost = value;
    return true;
}

// The keys next to each letter's on a US keyboard (QWERTY, rows staggered).
struct KeyNeighbourRow {
    char key;
    const char* neighbours;
};

// clang-format off
constexpr KeyNeighbourRow kKeyNeighbours[] = {
    {'a', "qwsz"},
    {'b', "vngh"},
    {'c', "xvdf"},
    {'d', "sfercx"},
    {'e', "wrsd"},
    {'f', "dgrtcv"},
    {'g', "fhtyvb"},
    {'h', "gjyubn"},
    {'i', "uojk"},
    {'j', "hkuinm"},
    {'k', "jliom"},
    {'l', "kop"},
    {'m', "njk"},
    {'n', "bmhj"},
    {'o', "ipkl"},
    {'p', "ol"},
    {'q', "wa"},
    {'r', "etdf"},
    {'s', "adwezx"},
    {'t', "ryfg"},
    {'u', "yihj"},
    {'v', "cbfg"},
    {'w', "qeas"},
    {'x', "zcsd"},
    {'y', "tugh"},
    {'z', "asx"},
};
// clang-format on

bool KeyNeighbours(char a, char b) {
    for (const KeyNeighbourRow& row : kKeyNeighbours) {
        if (row.key == a) return std::string_view(row.neighbours).find(b) != std::string_view::npos;
    }
    return false;
}

bool Vowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// Spellings of the same sound that a writer may take for each other, either
// way round.
struct SoundPair {
    std::string_view one;
    std::string_view other;
};

constexpr SoundPair kSoundPairs[] = {
    {"c", "k"},    // klunky
    {"c", "s"},    // cetting
    {"s", "z"},    // realise, realize
    {"ph", "f"},   // fysical
    {"ck", "k"},   // chek
    {"ck", "c"},   // chec
    {"wh", "w"},   // wich
    {"g", "j"},    // jenerate
    {"x", "cs"},   // sintacs
    {"qu", "kw"},  // kwality
};

// The weights of each source. Read text keeps the typing model to the slips
// of any text: letters of the same sound cost two substitutions, a stray key
// any insertion and the first letter nothing more, so those never beat the
// other edits. For typed text the OCR model keeps a small share (a word may
// still come from print), and the typing costs are tuned on the learning
// half of a list of common misspellings (bench/ocr/slips.py).
constexpr ChannelWeights kReadWeights{
    .wordOcrShare = 0.99,
    .textOcrShare = 0.98,
    .countedShare = 0.95,
    .typing = {.match = 0.01,
               .transpose = 4.0,
               .vowel = 4.2,
               .neighbour = 4.6,
               .sound = 12.0,
               .substitute = 6.0,
               .doubled = 3.8,
               .strayKey = 5.8,
               .insert = 5.8,
               .remove = 5.5,
               .firstLetter = 0.0},
};
constexpr ChannelWeights kTypedWeights{
    .wordOcrShare = 0.02,
    .textOcrShare = 0.02,
    .countedShare = 0.5,
    .typing = {.match = 0.01,
               .transpose = 4.2,
               .vowel = 6.17,
               .neighbour = 7.77,
               .sound = 5.72,
               .substitute = 10.1,
               .doubled = 2.92,
               .strayKey = 6.5,
               .insert = 7.54,
               .remove = 4.23,
               .firstLetter = 2.0},
};

double TypeSubstituteCost(char read, char meant, const TypingCosts& costs) {
    if (BaseLetter(static_cast<unsigned char>(read)) ==
        BaseLetter(static_cast<unsigned char>(meant))) {
        return costs.vowel;
    }
    if (Vowel(read) && Vowel(meant)) return costs.vowel;
    if (KeyNeighbours(read, meant)) return costs.neighbour;
    return costs.substitute;
}

// The cost of the letter observed[at] typed too many: a key pressed twice, a
// key next to the one before or after it pressed with it, or any other.
double InsertCost(std::string_view observed, size_t at, const TypingCosts& costs) {
    char c = observed[at];
    if (at > 0 && observed[at - 1] == c) return costs.doubled;
    if ((at > 0 && KeyNeighbours(c, observed[at - 1])) ||
        (at + 1 < observed.size() && KeyNeighbours(c, observed[at + 1]))) {
        return costs.strayKey;
    }
    return costs.insert;
}

// Whether `text` ends at `end` with `part`.
bool EndsWith(std::string_view text, size_t end, std::string_view part) {
    return end >= part.size() && text.substr(end - part.size(), part.size()) == part;
}

}  // namespace

unsigned char BaseLetter(unsigned char c) {
    // The signs × and ÷ stand for the ASCII * and / they look like.
    if (c == 0xD7) return '*';
    if (c == 0xF7) return '/';
    unsigned char plain = orthchars::PlainLetter(c);
    return plain != 0 ? plain : c;
}

bool OcrModel::Parse(std::string_view text) {
    generic_ = GenericCosts{};
    confusions_.clear();
    bool ok = ForEachModelLine(text, kMagic, [&](std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        std::vector<std::string_view> fields = Fields(line);
        double cost = 0;
        // An unknown name after '@' changes nothing, and a repeated name takes the last cost.
        if (line[0] == '@' && fields.size() == 2 && ParseCost(fields[1], &cost)) {
            for (const GenericName& g : kGenericNames) {
                if (fields[0].substr(1) == g.name) generic_.*g.cost = cost;
            }
            return;
        }
        if (fields.size() != 3 || !ParseCost(fields[2], &cost)) return;
        Confusion c{Unescape(fields[0]), Unescape(fields[1]), cost};
        // Sizes are measured in bytes after unescaping. Dropping equal sides also drops the pair
        // of two empty strings, which would consume nothing in an alignment.
        if (c.meant.size() > 2 || c.read.size() > 2 || c.meant == c.read) return;
        confusions_.push_back(std::move(c));
    });
    if (!ok) return false;
    // An empty side counts as 256, beyond any byte value, so keys stay below kKeys. For rn read as
    // m the key is 109 * 257 + 114 = 28127.
    auto keyOf = [](const Confusion& c) {
        size_t read = c.read.empty() ? 256 : static_cast<unsigned char>(c.read[0]);
        size_t meant = c.meant.empty() ? 256 : static_cast<unsigned char>(c.meant[0]);
        return read * 257 + meant;
    };
    // A counting sort: counts go one slot up, so that the running sums turn start_[key] into the
    // number of entries with smaller keys. Counts 2, 0, 1 become starts 0, 2, 2, 3.
    start_.assign(kKeys + 1, 0);
    for (const Confusion& c : confusions_) ++start_[keyOf(c) + 1];
    for (size_t k = 0; k < kKeys; ++k) start_[k + 1] += start_[k];
    order_.assign(confusions_.size(), 0);
    // The fill advances a copy of the starts, because Cost still needs start_ unchanged. Entries
    // of one key keep their file order.
    std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
    for (uint32_t i = 0; i < confusions_.size(); ++i) order_[next[keyOf(confusions_[i])]++] = i;
    return true;
}

// When the file can't be read, Parse is not called and the current model stays.
bool OcrModel::Load(const std::string& path) {
    std::string text;
    return ReadModelFile(path, &text) && Parse(text);
}

// A weighted alignment of the word (rows) with the observed token (columns):
// every cell takes the cheapest of a match, a generic edit and the learned
// substitutions that start there. Alignments stray at most kBand cells from
// the diagonal: a candidate is a few edits from the token.
double OcrModel::Cost(std::string_view observed, std::string_view word) const {
    const size_t n = observed.size(), m = word.size();
    if (n > kMostCharacters || m > kMostCharacters || start_.empty()) return kInfinite;
    constexpr size_t kBand = 6;
    // The last cell lies outside the band when the lengths differ by more than kBand.
    if (n > m + kBand || m > n + kBand) return kInfinite;
    std::vector<double> cost((m + 1) * (n + 1), kInfinite);
    auto at = [&](size_t i, size_t j) -> double& { return cost[i * (n + 1) + j]; };
    at(0, 0) = 0;
    auto relax = [&](size_t i, size_t j, double value) {
        if (value < at(i, j)) at(i, j) = value;
    };
    // Every move raises i, j or both, so a cell already has its final cost when this row by row
    // pass reaches it.
    for (size_t i = 0; i <= m; ++i) {
        // The test before the subtraction keeps the unsigned value from wrapping. Row 9 covers
        // columns 3 to 15, or to n if that is less.
        size_t low = i > kBand ? i - kBand : 0, high = std::min(n, i + kBand);
        for (size_t j = low; j <= high; ++j) {
            double here = at(i, j);
            if (here == kInfinite) continue;
            if (i < m && j < n) {
                unsigned char w = static_cast<unsigned char>(word[i]);
                unsigned char o = static_cast<unsigned char>(observed[j]);
                double step = w == o                           ? generic_.match
                              : BaseLetter(w) == BaseLetter(o) ? generic_.accent
                                                               : generic_.substitute;
                relax(i + 1, j + 1, here + step);
            }
            // A blank missing from the token has its own price: with the default costs, "in the"
            // read as "inthe" is five matches and a split, 4.05.
            if (i < m) relax(i + 1, j, here + (word[i] == ' ' ? generic_.split : generic_.remove));
            if (j < n) relax(i, j + 1, here + generic_.insert);
            if (i + 1 < m && j + 1 < n && word[i] == observed[j + 1] &&
                word[i + 1] == observed[j]) {
                relax(i + 2, j + 2, here + generic_.transpose);
            }
            // The key settles only the first byte of each side, so both strings are compared in
            // full before the move is allowed.
            auto tryConfusions = [&](size_t read, size_t meant) {
                size_t key = read * 257 + meant;
                for (uint32_t k = start_[key]; k < start_[key + 1]; ++k) {
                    const Confusion& c = confusions_[order_[k]];
                    if (j + c.read.size() > n || observed.compare(j, c.read.size(), c.read) != 0) {
                        continue;
                    }
                    if (i + c.meant.size() > m || word.compare(i, c.meant.size(), c.meant) != 0) {
                        continue;
                    }
                    relax(i + c.meant.size(), j + c.read.size(), here + c.cost);
                }
            };
            // Three lookups cover the substitutions that can start here: both sides filled, an
            // empty meant side (added text) and an empty read side (dropped text). At the end of
            // either string, 256 rules out the lookups that need a byte from it.
            size_t read = j < n ? static_cast<unsigned char>(observed[j]) : 256;
            size_t meant = i < m ? static_cast<unsigned char>(word[i]) : 256;
            if (read != 256 && meant != 256) tryConfusions(read, meant);
            if (read != 256) tryConfusions(read, 256);
            if (meant != 256) tryConfusions(256, meant);
        }
    }
    return at(m, n);
}

const ChannelWeights& WeightsFor(TextSource source) {
    return source == TextSource::kTyped ? kTypedWeights : kReadWeights;
}

double TypingCost(std::string_view observed, std::string_view word, const TypingCosts& costs) {
    const size_t n = observed.size(), m = word.size();
    if (n > kMostCharacters || m > kMostCharacters) return kInfinite;
    std::vector<double> cost((m + 1) * (n + 1), kInfinite);
    auto at = [&](size_t i, size_t j) -> double& { return cost[i * (n + 1) + j]; };
    at(0, 0) = 0;
    for (size_t i = 0; i <= m; ++i) {
        for (size_t j = 0; j <= n; ++j) {
            double best = at(i, j);
            // An edit from cell (i0, j0) to this one; a slip of the keys at
            // the word's first letter costs more.
            auto edit = [&](size_t i0, size_t j0, double step) {
                best = std::min(best, at(i0, j0) + step + (i0 == 0 ? costs.firstLetter : 0));
            };
            if (i > 0 && j > 0) {
                char w = word[i - 1], o = observed[j - 1];
                if (w == o) {
                    best = std::min(best, at(i - 1, j - 1) + costs.match);
                } else {
                    edit(i - 1, j - 1, TypeSubstituteCost(o, w, costs));
                }
            }
            if (i > 0) {
                bool doubled = i >= 2 && word[i - 1] == word[i - 2];
                edit(i - 1, j, doubled ? costs.doubled : costs.remove);
            }
            if (j > 0) edit(i, j - 1, InsertCost(observed, j - 1, costs));
            if (i > 1 && j > 1 && word[i - 1] == observed[j - 2] &&
                word[i - 2] == observed[j - 1]) {
                edit(i - 2, j - 2, costs.transpose);
            }
            // The first sound is as often spelt otherwise as any: no
            // first-letter cost. The last letters are compared first, as most
            // cells end no pair.
            for (const SoundPair& pair : kSoundPairs) {
                for (auto [meant, typed] :
                     {std::pair{pair.one, pair.other}, std::pair{pair.other, pair.one}}) {
                    if (i == 0 || j == 0 || meant.back() != word[i - 1] ||
                        typed.back() != observed[j - 1]) {
                        continue;
                    }
                    if (EndsWith(word, i, meant) && EndsWith(observed, j, typed)) {
                        best = std::min(best, at(i - meant.size(), j - typed.size()) + costs.sound);
                    }
                }
            }
            at(i, j) = best;
        }
    }
    return at(m, n);
}

}  // namespace orthcorrect
