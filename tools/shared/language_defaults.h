// The defaults a bundled lexicon brings to a session: NAME.defaults beside
// NAME.clx, a few lines of data (data/languages/README.md gives the form).
// The orth command and the Enchant provider open a language with them.
#ifndef ORTH_TOOLS_SHARED_LANGUAGE_DEFAULTS_H
#define ORTH_TOOLS_SHARED_LANGUAGE_DEFAULTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compounds.h"

namespace orthtool {

struct LanguageDefaults {
    std::string language;  // "French"; empty when the file does not say
    std::string source;
    std::string licence;
    uint32_t set = 0;    // option bits the language turns on
    uint32_t unset = 0;  // and off
    // Marks that join two letters inside a word (the Catalan middle dot of
    // col·lecció), in the engine's Windows-1252.
    std::string joiners;
    // How the language forms compounds (compound-min, compound-last-min,
    // compound-link, compound-noun-case), and whether a session checks them
    // without being asked (compounds on).
    CompoundRules compounds;
    bool compoundsOn = false;
};

// The defaults file of the lexicon at `lexiconPath` (its name with the
// extension .defaults).
std::string DefaultsFileOf(const std::string& lexiconPath);

// Reads the defaults of the lexicon at `lexiconPath`: none when it has no
// defaults file; nothing, with the file, line and fault in *error, for a line
// that is not one of the known forms or names an unknown option.
std::optional<LanguageDefaults> ReadLanguageDefaults(const std::string& lexiconPath,
                                                     std::string* error);

// Reads the parts of the compounds of the lexicon at `lexiconPath`, beside
// it, into the defaults of a language that forms compounds: only a session
// that checks compounds needs them. False, with the file, line and fault in
// *error, when they cannot be read; no file leaves the parts unbounded.
bool ReadCompoundPartsOf(const std::string& lexiconPath, LanguageDefaults* defaults,
                         std::string* error);

// The option bits to set and to clear for a session that opened lexicons
// with these defaults: an option one of them sets is set, whatever another
// one unsets.
struct OptionChanges {
    uint32_t set = 0;
    uint32_t unset = 0;
    std::string joiners;  // every language's, each once
    // The compound rules of every language that forms compounds, in order,
    // and whether one of them checks compounds by default.
    std::vector<CompoundRules> compounds;
    bool compoundsOn = false;
};
OptionChanges CombineLanguageDefaults(const std::vector<LanguageDefaults>& languages);

// Sets and clears the session's options as the changes say.
void ApplyOptionChanges(int16_t session, const OptionChanges& changes);

}  // namespace orthtool

#endif
