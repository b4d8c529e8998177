// What the commands share: the readable names of the option bits and the
// settings that choose a session's lexicons and options.
#ifndef ORTH_TOOLS_OPTIONS_H
#define ORTH_TOOLS_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orth.h"

namespace orthtool {

struct OptionName {
    const char* name;
    uint32_t mask;
};

// Every option bit a user may set, named after its constant: KODA_OPT_X_Y
// is x-y. The single-word bit is left out: it is the engine's own marker
// for a one-word check, and a text walk under it would look at no further
// word.
inline constexpr OptionName kOptionNames[] = {
    {"ignore-capped-words", KODA_OPT_IGNORE_CAPPED_WORDS},
    {"ignore-mixed-case", KODA_OPT_IGNORE_MIXED_CASE},
    {"ignore-mixed-digits", KODA_OPT_IGNORE_MIXED_DIGITS},
    {"ignore-all-caps", KODA_OPT_IGNORE_ALL_CAPS},
    {"report-capitalization", KODA_OPT_REPORT_CAPITALIZATION},
    {"report-mixed-case", KODA_OPT_REPORT_MIXED_CASE},
    {"report-mixed-digits", KODA_OPT_REPORT_MIXED_DIGITS},
    {"spell-check", KODA_OPT_SPELL_CHECK},
    {"report-doubled-word", KODA_OPT_REPORT_DOUBLED_WORD},
    {"case-sensitive", KODA_OPT_CASE_SENSITIVE},
    {"split-hyphenated", KODA_OPT_SPLIT_HYPHENATED},
    {"split-contractions", KODA_OPT_SPLIT_CONTRACTIONS},
    {"run-together", KODA_OPT_RUN_TOGETHER},
    {"suggest-split-words", KODA_OPT_SUGGEST_SPLIT_WORDS},
    {"suggest-phonetic", KODA_OPT_SUGGEST_PHONETIC},
    {"suggest-typographical", KODA_OPT_SUGGEST_TYPOGRAPHICAL},
    {"strip-possessives", KODA_OPT_STRIP_POSSESSIVES},
    {"ignore-non-alpha", KODA_OPT_IGNORE_NON_ALPHA},
    {"ignore-domain-names", KODA_OPT_IGNORE_DOMAIN_NAMES},
    {"accented-capitals", KODA_OPT_ACCENTED_CAPITALS},
    {"html", KODA_OPT_HTML},
    {"backup-lexicons", KODA_OPT_BACKUP_LEXICONS},
};

// The mask of a readable option name, or 0 for an unknown one.
uint32_t OptionMask(const std::string& name);
std::vector<std::string> OptionNameList();

// A language id given as two lower-case letters ("am": the first in the
// high byte) or as a decimal number up to 65535.
std::optional<uint16_t> ParseLanguage(const std::string& text);

// Suggestion depth: the edit and wildcard stages run, and the compressed
// lexicons are searched when nothing nearer was found.
inline constexpr int kDefaultDepth = 30;
inline constexpr int kMostSuggestions = KODA_MAX_SUGGESTIONS;

struct SessionSettings {
    std::vector<std::string> lexicons;  // in the order given
    // -d NAME: bundled lexicons by name, in the order given, in the place of
    // the English one.
    std::vector<std::string> dictionaries;
    bool noDefaultLexicon = false;
    std::string userLexicon;  // empty: none
    // The user lexicon is the personal one, found by default: when it cannot
    // be read the command goes on without it, with a warning.
    bool userLexiconOptional = false;
    // Where a word added with no user lexicon open goes, when not the caller's
    // default: the personal lexicon of the one language named with -d.
    std::string personalLexicon;
    std::vector<std::string> setOptions;
    std::vector<std::string> unsetOptions;
    int depth = kDefaultDepth;
    int suggestions = -1;  // -1: the command's own default
    std::string encoding = "utf-8";
    bool engineOrder = false;  // suggestions in the engine's order, not the correction layer's
    std::string markup;        // --mode: a markup mode's name; empty: by each file's name
};

}  // namespace orthtool

#endif
