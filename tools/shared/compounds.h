// Compounds: the languages that write a new noun as its words joined into
// one (German Haustür of Haus and Tür, Dutch fietsenmaker, Swedish
// arbetsdag) cannot list every such word. A word the session rejects is
// accepted as a compound when it splits into parts that the session
// accepts, each long enough, with one of the language's linking elements
// allowed after a part (the s of Arbeitszimmer). The rule lives above the
// engine: it asks the session about each part with ORTH_CheckWord, so the
// personal lexicon's words and exclusions count for the parts too.
//
// A lexicon's own compounds tell which words begin compounds, and with
// which linking element: Hand begins Handtasche, never Hands-; Arbeits
// begins Arbeitszimmer. The starts of the lexicon's compounds, and for some
// languages their ends, are listed at compression, in NAME.parts beside
// NAME.clx; with that list, a first part with its link must be one of the
// starts (and the last part one of the ends). A typing error that happens
// to split into words (Handstaschen) mostly fails there.
//
// Words and parts are in the engine's Windows-1252.
#ifndef ORTH_TOOLS_SHARED_COMPOUNDS_H
#define ORTH_TOOLS_SHARED_COMPOUNDS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace orthtool {

// The most parts a compound may be split into: more only let more typing
// errors pass, and a lexicon lists most compounds of two parts that a longer
// one is made of.
inline constexpr int kMostCompoundParts = 4;

// A linking element: letters a part may end in before the next part (the s
// of Arbeitszimmer), when the part ends in `after` (the n of Straßenbahn
// follows an e).
struct CompoundLink {
    std::string letters;
    std::string after;  // empty: any part
};

// The parts of a lexicon's compounds: the first parts with their links
// (Arbeits), and the last parts (zimmer), as written inside the word.
struct CompoundParts {
    std::unordered_set<std::string> starts;
    std::unordered_set<std::string> ends;
};

// A split of a word into two parts: the first with its link, and the last.
struct CompoundSplit {
    std::string start;
    std::string end;
};

// A language's compound rules, from its defaults file; a language without a
// `compound-min` line forms no compounds.
struct CompoundRules {
    // The fewest letters of a part; 0: the language forms no compounds.
    int minPart = 0;
    // The fewest letters of the last part, the word the compound is a kind
    // of (at least minPart).
    int minLast = 0;
    // The most parts, from 2 to kMostCompoundParts.
    int mostParts = 2;
    std::vector<CompoundLink> links;
    // Endings after which a part always takes a linking element (the s
    // after the ung of Zeitungsartikel).
    std::vector<std::string> linkedEndings;
    // Nouns are written capitalised: a noun inside a word takes lower case
    // (Haus + Tür is Haustür), and a capitalised compound ends in a noun.
    bool nounCase = false;
    // How many of the lexicon's words a start must begin, and an end end, to
    // be listed in NAME.parts: where every form of a word is listed, one
    // compound brings its start many times. No ends are listed or asked
    // for when endUses is 0.
    int startUses = 1;
    int endUses = 0;
    // The parts of the lexicon's compounds (NAME.parts); none: any parts
    // will do.
    std::shared_ptr<const CompoundParts> parts;

    bool Forms() const { return minPart > 0; }
};

// Whether a word, exactly as written, is accepted: the session's check, or a
// word list's at compression.
using WordAccepted = std::function<bool(const std::string&)>;

// Whether `word` is a compound under the rules, its parts accepted as
// `accepted` says. False for a word with anything but letters.
bool IsCompound(const std::string& word, const CompoundRules& rules, const WordAccepted& accepted);
// The same with the parts checked by a session (ORTH_CheckWord).
bool IsCompound(int16_t session, const std::string& word, const CompoundRules& rules);

// The splits of a listed word into two parts: what NAME.parts is made of.
std::vector<CompoundSplit> CompoundSplitsOf(const std::string& word, const CompoundRules& rules,
                                            const WordAccepted& accepted);

// The file of the parts of the compounds of the lexicon at `lexiconPath`
// (its name with the extension .parts): one part a line, in UTF-8, a start
// with a hyphen after it (Arbeits-), an end with one before it (-zimmer).
std::string CompoundPartsFileOf(const std::string& lexiconPath);
// Reads a parts file: none when there is no file; nothing, with the reason
// in *error, when it cannot be read or holds a line that is no part.
std::optional<std::shared_ptr<const CompoundParts>> ReadCompoundParts(const std::string& path,
                                                                      std::string* error);

}  // namespace orthtool

#endif
