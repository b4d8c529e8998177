// What the commands share: the readable names of the option bits and the
// settings that choose a session's lexicons and options.
#ifndef ORTH_TOOLS_OPTIONS_H
#define ORTH_TOOLS_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "option_names.h"
#include "orth.h"

namespace orthtool {

// A language id given as two lower-case letters ("am": the first in the
// high byte) or as a decimal number up to 65535.
std::optional<uint16_t> ParseLanguage(const std::string& text);

// Suggestion depth: the edit and wildcard stages run, and the compressed
// lexicons are searched when nothing nearer was found.
inline constexpr int kDefaultDepth = 30;
inline constexpr int kMostSuggestions = KODA_MAX_SUGGESTIONS;

// The sources of text that --source names: read from print or typed. The
// commands that check text as it is written take it as typed, orth correct
// as read.
inline constexpr const char* kReadSource = "ocr";
inline constexpr const char* kTypedSource = "typing";
inline constexpr const char* kSourceNames[] = {kReadSource, kTypedSource};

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
    // --source: where the text comes from, for the correction layer's error
    // models: "ocr" (read from print) or "typing".
    std::string source = kTypedSource;
    std::string markup;  // --mode: a markup mode's name; empty: by each file's name
    // --compounds, --no-compounds: accept the compounds of the languages that
    // form them, or not even where a language's defaults say so.
    bool compounds = false;
    bool noCompounds = false;
};

}  // namespace orthtool

#endif
